// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpClock.h"
#include "planner/VpNavBar.h"

#include <QSignalSpy>
#include <QTest>

// Drives a navigation bar with simulated mouse input and compares what it reports through its
// click signal, its selection and its open folder, then checks a clock's hand angles and its
// ticking. Each bar test makes its own bar and fills it with the same two folders. Tests that use
// the mouse show the bar at a fixed size and wait for exposure before they ask for rectangles,
// since clicks are aimed at the centre of a computed rectangle. The signal spy is attached after
// the set-up, so it counts just the clicks of the test itself.
class TestNavBar : public QObject
{
    Q_OBJECT

    // Two folders like the main window's: five items, then two.
    static void Fill(TVpNavBar &bar)
    {
        // AddFolder returns the index that AddItem needs, so a folder has to exist before its
        // items.
        const int main = bar.AddFolder(QStringLiteral("Main view"));
        for (const char *caption : {"Appointments", "Customers", "Treatments", "Specialists",
                                    "History"})
            bar.AddItem(main, QString::fromLatin1(caption), 0);
        const int admin = bar.AddFolder(QStringLiteral("Administration"));
        // Icons 7 and 8 differ from the 0 of the first folder, so a mix-up of folders shows in the
        // icon check.
        bar.AddItem(admin, QStringLiteral("Settings"), 7);
        bar.AddItem(admin, QStringLiteral("Global Tasks"), 8);
    }

private slots:
    void clickingAnItemSelectsAndReportsIt()
    {
        TVpNavBar bar;
        Fill(bar);
        bar.resize(89, 500);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy clicks(&bar, &TVpNavBar::ItemClick);

        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ItemRect(3).center());
        // One click gives one signal, whose first argument is the item's index in the open folder.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 3);
        QCOMPARE(bar.SelectedItem(), 3);

        // Clicking the selected item again reports it again.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ItemRect(3).center());
        QCOMPARE(clicks.count(), 2);
    }

    void pressThenReleaseElsewhereIsNoClick()
    {
        TVpNavBar bar;
        Fill(bar);
        bar.resize(89, 500);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy clicks(&bar, &TVpNavBar::ItemClick);
        // Press and release hit different items, so neither is reported and the selection stays at
        // -1, which means none.
        QTest::mousePress(&bar, Qt::LeftButton, {}, bar.ItemRect(1).center());
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.ItemRect(2).center());
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(bar.SelectedItem(), -1);
    }

    void folderButtonsSwitchFoldersWithoutClickingItems()
    {
        TVpNavBar bar;
        Fill(bar);
        bar.resize(89, 500);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Selected from code before the spy exists, so that the folder switch has a selection to
        // drop.
        bar.SetSelectedItem(4);
        QSignalSpy clicks(&bar, &TVpNavBar::ItemClick);

        // The second folder's button lies at the bottom while the first is open.
        QVERIFY(bar.FolderButtonRect(1).bottom() == bar.height() - 1);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.FolderButtonRect(1).center());
        QCOMPARE(bar.ActiveFolder(), 1);
        QCOMPARE(bar.SelectedItem(), -1);
        QCOMPARE(clicks.count(), 0);
        // With the second folder open, its button has moved up and its items lie below it.
        // ItemRect(1) now means the second item of that folder.
        QVERIFY(bar.ItemRect(1).top() > bar.FolderButtonRect(1).bottom());

        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ItemRect(1).center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(bar.SelectedItem(), 1);

        // The selection belongs to its folder: back in the first, nothing is selected.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.FolderButtonRect(0).center());
        // Item 4 was selected here before the first switch, yet returning does not bring it back.
        QCOMPARE(bar.ActiveFolder(), 0);
        QCOMPARE(bar.SelectedItem(), -1);
    }

    void captionsAndIconsAsGiven()
    {
        TVpNavBar bar;
        Fill(bar);
        QCOMPARE(bar.FolderCount(), 2);
        QCOMPARE(bar.ItemCount(0), 5);
        QCOMPARE(bar.ItemCaption(1, 1), QStringLiteral("Global Tasks"));
        QCOMPARE(bar.ItemIcon(1, 0), 7);
        // There is no folder 2: an index out of range gives an empty caption.
        QCOMPARE(bar.ItemCaption(2, 0), QString());
        bar.ClearFolders();
        QCOMPARE(bar.FolderCount(), 0);
        QCOMPARE(bar.ActiveFolder(), -1);
    }

    void clockHandAngles_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<double>("hour");
        QTest::addColumn<double>("minute");
        QTest::addColumn<double>("second");
        QTest::newRow("midnight") << QTime(0, 0, 0) << 0.0 << 0.0 << 0.0;
        // On a twelve-hour dial 15:15 is 3.25 hours, times 30 degrees is 97.5; 15 minutes times 6
        // is 90.
        QTest::newRow("quarter past three") << QTime(15, 15, 0) << 97.5 << 90.0 << 0.0;
        // The minute hand counts the seconds, 30.5 * 6 = 183, but the hour hand does not: 9.5 * 30
        // = 285.
        QTest::newRow("half past nine and 30 s") << QTime(9, 30, 30) << 285.0 << 183.0 << 180.0;
    }
    void clockHandAngles()
    {
        QFETCH(QTime, time);
        QFETCH(double, hour);
        QFETCH(double, minute);
        QFETCH(double, second);
        QCOMPARE(TVpClock::HourAngle(time), hour);
        QCOMPARE(TVpClock::MinuteAngle(time), minute);
        QCOMPARE(TVpClock::SecondAngle(time), second);
    }

    void clockFollowsTheSystemTime()
    {
        TVpClock clock;
        const QTime before = clock.DisplayedTime();
        // The clock moves on without any call from here; the loop runs events until the shown
        // second changes or 3 s are over.
        QTRY_VERIFY_WITH_TIMEOUT(clock.DisplayedTime() != before, 3000);
        clock.SetTime(QTime(10, 9, 8));
        // Longer than a second, so a clock that still followed the system would have moved off the
        // time it was given.
        QTest::qWait(1100);
        QCOMPARE(clock.DisplayedTime(), QTime(10, 9, 8));
    }
};

QTEST_MAIN(TestNavBar)
#include "test_navbar.moc"
