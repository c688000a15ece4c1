// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/PlannerSettings.h"

#include <QTest>

// Checks the functions that turn planner settings kept as text into usable numbers: font sizes,
// working hours, a granularity position and a day count. Each test takes its rows from the _data
// method of the same name and runs once per row. Several rows hold text that is out of range or no
// number at all, to pin down the fallback values.
class TestPlannerSettings : public QObject
{
    Q_OBJECT

private slots:
    void fontScales_data()
    {
        QTest::addColumn<QString>("headScale");
        QTest::addColumn<QString>("descScale");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("heading");
        QTest::addColumn<int>("text");
        // The rows fit an hour size of 1.8 times headScale and a heading of 1.1 times: 8 gives
        // 14.4, so 14, and 8.8, so 9. The minute size equals headScale, and text follows
        // descScale.
        QTest::newRow("defaults 8 and 8") << "8" << "8" << 14 << 8 << 9 << 8;
        // Rounding half up would give 17. The rows for 5 and 25 come out the same under both
        // rules, so this one tells them apart.
        QTest::newRow("15: 16.5 rounds to the even 16") << "15" << "15" << 27 << 15 << 16 << 15;
        QTest::newRow("5: 5.5 rounds to the even 6") << "5" << "5" << 9 << 5 << 6 << 5;
        QTest::newRow("25: 27.5 rounds to 28") << "25" << "3" << 45 << 25 << 28 << 3;
        QTest::newRow("not numbers give 10") << "big" << "" << 18 << 10 << 11 << 10;
        QTest::newRow("1: the smallest sizes") << "1" << "1" << 2 << 1 << 1 << 1;
        // These are valid numbers, so they are raised to 1 and do not fall back to 10.
        QTest::newRow("0 and below give one point") << "0" << "-4" << 1 << 1 << 1 << 1;
    }
    void fontScales()
    {
        QFETCH(QString, headScale);
        QFETCH(QString, descScale);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, heading);
        QFETCH(int, text);
        const TPlannerFontSizes sizes = PlannerFontSizes(headScale, descScale);
        QCOMPARE(sizes.hour, hour);
        QCOMPARE(sizes.minute, minute);
        QCOMPARE(sizes.heading, heading);
        QCOMPARE(sizes.text, text);
    }

    void workingRange_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("startHour");
        QTest::addColumn<int>("endHour");
        QTest::newRow("opening hours") << "9" << "18" << 9 << 18;
        // One bad value replaces the whole range: the valid 18 is dropped too, and 8 to 17 is
        // used.
        QTest::newRow("not a number") << "nine" << "18" << 8 << 17;
        QTest::newRow("half hour") << "9" << "17.5" << 8 << 17;
        QTest::newRow("not an hour of the day") << "9" << "25" << 8 << 17;
    }
    void workingRange()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, startHour);
        QFETCH(int, endHour);
        const TWorkingRange range = WorkingRange(start, end);
        QCOMPARE(range.startHour, startHour);
        QCOMPARE(range.endHour, endHour);
    }

    void storedGranularity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("6") << "6" << 6;
        QTest::newRow("7") << "7" << -1;
        // QString's own toInt skips leading blanks and would read 3 here, so the check has to be
        // stricter than a plain conversion.
        QTest::newRow("blank before") << " 3" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void storedGranularity()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QCOMPARE(StoredGranularity(text), position);
    }

    void storedDayCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("days");
        QTest::newRow("4") << "4" << 4;
        QTest::newRow("0 shows one day") << "0" << 1;
        QTest::newRow("12 shows seven") << "12" << 7;
        QTest::newRow("not a number shows one") << "x" << 1;
    }
    void storedDayCount()
    {
        QFETCH(QString, text);
        QFETCH(int, days);
        QCOMPARE(StoredDayCount(text), days);
    }
};

// The tested functions work on strings and numbers, so no application object is created.
QTEST_APPLESS_MAIN(TestPlannerSettings)
#include "test_plannersettings.moc"
