// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpControlLink.h"
#include "planner/VpPrintFormatComboBox.h"
#include "planner/VpPrinter.h"

#include <QTest>

// The format list shows the engine's formats sorted and sets its current one.
class TestVpPrintFormatComboBox : public QObject
{
    Q_OBJECT

    static void AddFormats(TVpPrinter &printer, const QStringList &names)
    {
        // The order of the names is kept, because a format's position in this list is the index
        // that SetCurrentFormat takes.
        for (const QString &name : names) {
            TVpPrintFormat format;
            format.FormatName = name;
            printer.PrintFormats().append(format);
        }
    }

    // Reads the entries in the order the user sees them.
    static QStringList Items(const QComboBox &box)
    {
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items.append(box.itemText(i));
        return items;
    }

private slots:
    void sortedWithTheCurrentFormatSelected_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("selected");
        QTest::newRow("english") << QStringList{"Daily view", "Weekly view"} << 1
                                 << QStringList{"Daily view", "Weekly view"} << "Weekly view";
        QTest::newRow("dutch") << QStringList{"Dagoverzicht", "Weekoverzicht"} << 0
                               << QStringList{"Dagoverzicht", "Weekoverzicht"} << "Dagoverzicht";
        // The current format is number 0 in the engine but the last row in the box, so a mix-up of
        // row and index would show.
        QTest::newRow("out of order") << QStringList{"zeta", "Alpha", "beta"} << 0
                                      << QStringList{"Alpha", "beta", "zeta"} << "zeta";
        // With -1 no entry is selected and the text is empty, although the list is filled.
        QTest::newRow("none chosen") << QStringList{"b", "a"} << -1 << QStringList{"a", "b"} << "";
    }

    void sortedWithTheCurrentFormatSelected()
    {
        QFETCH(QStringList, names);
        QFETCH(int, current);
        QFETCH(QStringList, shown);
        QFETCH(QString, selected);
        TVpControlLink link;
        AddFormats(*link.Printer(), names);
        link.Printer()->SetCurrentFormat(current);
        TVpPrintFormatComboBox box;
        box.SetPrinter(link.Printer());
        QCOMPARE(Items(box), shown);
        QCOMPARE(box.currentText(), selected);
        // SelectedFormat gives the engine's index, not the row in the sorted list.
        QCOMPARE(box.SelectedFormat(), current);
        // A QComboBox selects its first entry when it is filled, and that must not reach the
        // engine as a choice.
        QCOMPARE(link.Printer()->CurrentFormat(), current);
    }

    void choosingAnEntrySetsTheCurrentFormat()
    {
        TVpControlLink link;
        AddFormats(*link.Printer(), {QStringLiteral("Weekly view"), QStringLiteral("Daily view")});
        // Index 1 is "Daily view", which sorting puts in the top row, so Down has a row to go to.
        link.Printer()->SetCurrentFormat(1);
        TVpPrintFormatComboBox box;
        box.SetPrinter(link.Printer());
        box.show();
        // The keys need a window that is really on screen before the box can take the focus.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(box.currentText(), QStringLiteral("Weekly view"));
        // Row 1 of the box is "Weekly view", which was added first and so has index 0 in the
        // engine.
        QCOMPARE(link.Printer()->CurrentFormat(), 0);
        QCOMPARE(box.SelectedFormat(), 0);
        QTest::keyClick(&box, Qt::Key_Up);
        // Going back up must set the engine again, so the link works for more than the first
        // choice.
        QCOMPARE(link.Printer()->CurrentFormat(), 1);
    }
};

// Also creates the application object, without which no widget can be made.
QTEST_MAIN(TestVpPrintFormatComboBox)
#include "test_vpprintformatcombobox.moc"
