// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/WallClock.h"

#include <QTest>

#include <ctime>

// Wall-clock moments: read from the stored text without the time zone,
// computed with across the two days a year the clock changes, and turned
// into local moments only on request. Runs in a zone with summer time.
class TestWallClock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Amsterdam");
        tzset();
    }

    void readsTheStoredForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("milliseconds") << "2026-12-14T09:05:07.250" << QDate(2026, 12, 14) << QTime(9, 5, 7, 250);
        QTest::newRow("seconds") << "2026-12-14T09:05:07" << QDate(2026, 12, 14) << QTime(9, 5, 7);
        QTest::newRow("minutes") << "2026-12-14T09:05" << QDate(2026, 12, 14) << QTime(9, 5);
        QTest::newRow("blank for T") << "2026-12-14 23:59:59" << QDate(2026, 12, 14) << QTime(23, 59, 59);
        QTest::newRow("date only") << "2026-12-14" << QDate(2026, 12, 14) << QTime(0, 0);
        // A moment with an offset is read as the local clock shows it.
        QTest::newRow("UTC in winter") << "2026-12-14T08:00:00Z" << QDate(2026, 12, 14) << QTime(9, 0);
        QTest::newRow("UTC in summer") << "2026-07-01T08:00:00Z" << QDate(2026, 7, 1) << QTime(10, 0);
        // The hour the clock skips in spring is still the stored wall time.
        QTest::newRow("skipped hour") << "2026-03-29T02:30:00.000" << QDate(2026, 3, 29) << QTime(2, 30);
    }

    void readsTheStoredForms()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        const TWallClock moment = TWallClock::FromStored(text);
        QVERIFY(moment.IsValid());
        QCOMPARE(moment.Date(), date);
        QCOMPARE(moment.Time(), time);
        QCOMPARE(moment, TWallClock(date, time));
    }

    void rejectsWhatIsNoDateTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "next Tuesday";
        QTest::newRow("month 13") << "2026-13-01T10:00:00.000";
        QTest::newRow("30 February") << "2026-02-30T10:00:00";
        QTest::newRow("hour 25") << "2026-12-14T25:00";
        QTest::newRow("letters for digits") << "2026-12-1xT10:00:00";
    }

    void rejectsWhatIsNoDateTime()
    {
        QFETCH(QString, text);
        QVERIFY(!TWallClock::FromStored(text).IsValid());
        QVERIFY(!TWallClock::FromStored(text).ToLocal().isValid());
    }

    void writesWhatALocalMomentWrites_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::newRow("winter") << QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7, 25));
        QTest::newRow("summer") << QDateTime(QDate(2026, 7, 1), QTime(0, 0));
        QTest::newRow("last moment") << QDateTime(QDate(2026, 10, 25), QTime(23, 59, 59, 999));
    }

    void writesWhatALocalMomentWrites()
    {
        QFETCH(QDateTime, local);
        const TWallClock moment = TWallClock::FromLocal(local);
        QCOMPARE(moment.ToStored(), local.toString(Qt::ISODateWithMs));
        QCOMPARE(moment.ToLocal(), local);
        QCOMPARE(TWallClock::FromStored(moment.ToStored()), moment);
    }

    // On the two days the clock changes, lengths are those of the clock on
    // the wall: 1:30 plus an hour is 2:30.
    void computesByTheClockOnTheWall_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::newRow("spring") << QDate(2026, 3, 29);
        QTest::newRow("autumn") << QDate(2026, 10, 25);
    }

    void computesByTheClockOnTheWall()
    {
        QFETCH(QDate, day);
        const TWallClock start(day, QTime(1, 30));
        const TWallClock end = start.AddSecs(60 * 60);
        QCOMPARE(end.Time(), QTime(2, 30));
        QCOMPARE(start.SecsTo(end), 3600);
        QCOMPARE(end.SecsTo(start), -3600);
        QCOMPARE(TWallClock(day, QTime(9, 0)).MinuteOfDay(), 9 * 60);
        QVERIFY(start < end);
        QCOMPARE(TWallClock(day, QTime(23, 0)).AddSecs(2 * 3600), TWallClock(day.addDays(1), QTime(1, 0)));
    }

    void invalidStaysInvalid()
    {
        const TWallClock none;
        QVERIFY(!none.IsValid());
        QVERIFY(!none.AddSecs(60).IsValid());
        QVERIFY(!none.Date().isValid());
        QCOMPARE(none.SecsTo(TWallClock(QDate(2026, 1, 1), QTime(0, 0))), 0);
        QVERIFY(!TWallClock::FromLocal(QDateTime()).IsValid());
        QVERIFY(!TWallClock(QDate(), QTime(9, 0)).IsValid());
    }
};

QTEST_GUILESS_MAIN(TestWallClock)
#include "test_wallclock.moc"
