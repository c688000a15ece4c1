// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "planner/VpControlLink.h"
#include "planner/VpDataStore.h"
#include "planner/VpDayView.h"
#include "planner/VpMonthView.h"

#include <QMenu>
#include <QTest>

#include <memory>

// Drives a month view and a day view that hang on one control link and one data store, and checks
// that a date picked in one view reaches the other. Before a test runs, init builds the chain from
// store to link to views, with 16 December 2026 as the date; cleanup takes it down from the other
// end. Results are read back through the views' and the store's dates, the grabbed image and the
// popup menu's actions.
class TestMonthView : public QObject
{
    Q_OBJECT

    const QDate wednesday{2026, 12, 16};
    // The link gets a raw pointer to the store, and the views get one to the link. What is pointed
    // to is therefore declared first and released last, here and in cleanup.
    std::unique_ptr<TVpCustomDataStore> store;
    std::unique_ptr<TVpControlLink> link;
    std::unique_ptr<TVpMonthView> month;
    std::unique_ptr<TVpDayView> day;

private slots:
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        store = std::make_unique<TVpCustomDataStore>();
        store->SetDate(wednesday);
        store->SetResourceID(1);
        link = std::make_unique<TVpControlLink>();
        link->SetDataStore(store.get());
        month = std::make_unique<TVpMonthView>();
        // The size is fixed before showing, because the click and the pixel checks work inside day
        // cells of this window.
        month->resize(174, 197);
        month->SetControlLink(link.get());
        day = std::make_unique<TVpDayView>();
        day->SetControlLink(link.get());
        month->show();
        QVERIFY(QTest::qWaitForWindowExposed(month.get()));
    }
    void cleanup()
    {
        day.reset();
        month.reset();
        link.reset();
        store.reset();
        SetLanguageCode(QStringLiteral("E"));
    }

    void dayLettersWeekFromMonday_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("letters");
        QTest::newRow("English") << "E" << QStringList{"M", "T", "W", "T", "F", "S", "S"};
        QTest::newRow("Dutch") << "N" << QStringList{"M", "D", "W", "D", "V", "Z", "Z"};
    }
    void dayLettersWeekFromMonday()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, letters);
        SetLanguageCode(language);
        // The view was built while the language was English, so its texts are fetched again after
        // the switch.
        month->ApplyTexts();
        QCOMPARE(month->DayLetters(), letters);
    }

    void gridStartsOnMonday()
    {
        // 1 December 2026 is a Tuesday, so the first week has to open with one day of November.
        QCOMPARE(month->FirstShownDay(), QDate(2026, 11, 30));
        QCOMPARE(month->FirstShownDay().dayOfWeek(), int(Qt::Monday));
    }

    void clickingADayMovesTheDayView()
    {
        const QDate target(2026, 12, 23);
        QTest::mouseClick(month.get(), Qt::LeftButton, Qt::NoModifier, month->DayRect(target).center());
        QCOMPARE(month->Date(), target);
        QCOMPARE(day->Date(), target);
        QCOMPARE(store->Date(), target);
    }

    void dayViewMovesTheMonthView()
    {
        day->SetDate(QDate(2027, 1, 5));
        QCOMPARE(month->Date(), QDate(2027, 1, 5));
    }

    void selectedDayRedOtherMonthsSilver()
    {
        const QImage image = month->grab().toImage();
        const QRect selected = month->DayRect(wednesday);
        QCOMPARE(image.pixelColor(selected.topLeft() + QPoint(3, 3)), QColor(255, 0, 0));
        // A day of the next month: its digits are silver, never black.
        const QRect other = month->DayRect(QDate(2027, 1, 8));
        // 8 January is 39 days after the grid's first day, 30 November, which puts it in the sixth
        // week, on the Friday.
        bool silver = false;
        for (int x = other.left(); x <= other.right(); ++x) {
            for (int y = other.top(); y <= other.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                // Silver has a lightness of 192 and passes; black has 0 and fails. The silver flag
                // makes sure the cell is not simply blank.
                QVERIFY(c.lightness() >= 150);
                silver = silver || c == QColor(192, 192, 192);
            }
        }
        QVERIFY(silver);
    }

    void keyboardNavigation_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("left") << int(Qt::Key_Left) << wednesday.addDays(-1);
        QTest::newRow("right") << int(Qt::Key_Right) << wednesday.addDays(1);
        QTest::newRow("up") << int(Qt::Key_Up) << wednesday.addDays(-7);
        QTest::newRow("down") << int(Qt::Key_Down) << wednesday.addDays(7);
        // 16 January 2027 is expected here, so this step also crosses a year.
        QTest::newRow("page down") << int(Qt::Key_PageDown) << wednesday.addMonths(1);
    }
    void keyboardNavigation()
    {
        QFETCH(int, key);
        QFETCH(QDate, expected);
        QTest::keyClick(month.get(), Qt::Key(key));
        QCOMPARE(month->Date(), expected);
        QCOMPARE(day->Date(), expected);
    }

    void popupMenu_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("text");
        QTest::addColumn<QDate>("expected");
        // The index is the action's place in the menu, so these rows fix the order of the entries
        // as well as their effect.
        QTest::newRow("today") << 0 << Txt::Today << QDate::currentDate();
        QTest::newRow("next month") << 1 << Txt::NextMonth << wednesday.addMonths(1);
        QTest::newRow("previous month") << 2 << Txt::PreviousMonth << wednesday.addMonths(-1);
        QTest::newRow("next year") << 3 << Txt::NextYear << wednesday.addYears(1);
        QTest::newRow("previous year") << 4 << Txt::PreviousYear << wednesday.addYears(-1);
    }
    void popupMenu()
    {
        QFETCH(int, index);
        QFETCH(int, text);
        QFETCH(QDate, expected);
        QAction *action = month->PopupMenu()->actions().at(index);
        QCOMPARE(action->text(), GetText(text));
        // Triggering the action runs its handler without opening the menu on screen.
        action->trigger();
        QCOMPARE(month->Date(), expected);
    }
};

QTEST_MAIN(TestMonthView)
#include "test_monthview.moc"
