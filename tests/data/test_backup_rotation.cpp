// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/AutoBackup.h"
#include "dataadmin/BackupRotation.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

namespace
{
// Checks how automatic backups are named, which of them are removed as time passes and when a new
// one is needed. The moment of a backup is kept in its file name, and the rule works from those
// moments. The rule is tried first on lists without any files, then on a folder through a whole
// year of real backups. The date is handed in by the caller, which is how a year can pass within
// one test; the test for later changes uses the real clock and therefore has to wait.
QDateTime At(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Sorts the bare file names, so a comparison does not depend on the order in which the backups are
// returned or on their folder.
QStringList NamesOf(const QList<TBackupEntry> &backups)
{
    QStringList names;
    for (const TBackupEntry &backup : backups)
        names << QFileInfo(backup.Path).fileName();
    names.sort();
    return names;
}

// Builds the names with the same function the program uses and sorts them like NamesOf, so the two
// lists can be compared directly.
QStringList Expected(std::initializer_list<const char *> moments)
{
    QStringList names;
    for (const char *moment : moments)
        names << AutomaticBackupName(At(moment));
    names.sort();
    return names;
}
} // namespace

class TestBackupRotation : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

private slots:
    void namesCarryTheMoment()
    {
        const QDateTime taken = At("2025-03-01 09:30");
        QCOMPARE(AutomaticBackupName(taken), QStringLiteral("veltrano-2025-03-01-093000.db"));
        QCOMPARE(AutomaticBackupTime(AutomaticBackupName(taken)), taken);
        // Close relatives of a backup name must give no time: one without the time of day, a
        // journal, a hidden work name and a month 13.
        for (const char *other : {"dbvt.db", "veltrano-2025-03-01.db", "veltrano-2025-03-01-093000.db-journal",
                                  ".veltrano-2025-03-01-093000.db-x1y2z3", "veltrano-2025-13-01-093000.db"})
            QVERIFY2(!AutomaticBackupTime(QLatin1String(other)).isValid(), other);
    }

    void rule_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QStringList>("backups");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("the newest of a day stays")
            << "2025-06-11" << QStringList{"2025-06-11 09:00", "2025-06-11 12:00", "2025-06-11 18:00"}
            << QStringList{"2025-06-11 09:00", "2025-06-11 12:00"};
        // The seven days run from 5 to 11 June. The 4th lies outside them but is the newest of its
        // week, Monday 2 to Sunday 8 June, so it stays while the 2nd and 3rd go. 28 May is the
        // newest of the week before.
        QTest::newRow("seven days, then the week's newest")
            << "2025-06-11"
            << QStringList{"2025-06-11 09:00", "2025-06-04 09:00", "2025-06-03 09:00", "2025-06-02 09:00",
                           "2025-05-28 09:00"}
            << QStringList{"2025-06-02 09:00", "2025-06-03 09:00"};
        // The three days fall in the week of 15 to 21 December, seen from a Friday in the next
        // year. The 20th is its newest, so the other two go.
        QTest::newRow("a week across the new year")
            << "2026-01-02" << QStringList{"2025-12-20 10:00", "2025-12-19 10:00", "2025-12-15 10:00"}
            << QStringList{"2025-12-15 10:00", "2025-12-19 10:00"};
        // Twelve months counted back from June 2025, that month included, end at July 2024. June
        // 2024 is the thirteenth, and even its newest backup goes.
        QTest::newRow("twelve months, the thirteenth goes")
            << "2025-06-11" << QStringList{"2024-07-31 10:00", "2024-06-30 10:00", "2024-06-15 10:00"}
            << QStringList{"2024-06-15 10:00", "2024-06-30 10:00"};
        // The backup of 1 July lies after today, and it does not push out the one of today either.
        QTest::newRow("a clock set back keeps what lies ahead")
            << "2025-06-11" << QStringList{"2025-07-01 10:00", "2025-06-11 10:00"} << QStringList{};
    }

    void rule()
    {
        QFETCH(QString, today);
        QFETCH(QStringList, backups);
        QFETCH(QStringList, removed);
        QList<TBackupEntry> entries;
        // The bare name serves as the path: the rule is asked about a list, and no file has to
        // exist.
        for (const QString &moment : backups)
            entries.append({AutomaticBackupName(At(qPrintable(moment))), At(qPrintable(moment))});
        QStringList expected;
        for (const QString &moment : removed)
            expected << AutomaticBackupName(At(qPrintable(moment)));
        expected.sort();
        QCOMPARE(NamesOf(BackupsToRemove(entries, QDate::fromString(today, Qt::ISODate))), expected);
    }

    // A year at a salon closed on Sundays and for two weeks in August: a
    // backup at the first start of each day and at each evening's close.
    void aSimulatedYearKeepsTheRightSet()
    {
        const QString folder = QDir(env.Folder()).filePath(QStringLiteral("year"));
        const QString salon = QDir(env.Folder()).filePath(QStringLiteral("year.db"));
        QVERIFY(CreateDatabase(salon, nullptr));
        const QDate holidayStart(2025, 8, 4);
        const QDate holidayEnd(2025, 8, 17);
        for (QDate day(2025, 1, 1); day <= QDate(2025, 12, 31); day = day.addDays(1)) {
            // Skips Sundays and the holiday from Monday 4 to Sunday 17 August, so the rule meets
            // days and whole weeks without a backup.
            if (day.dayOfWeek() == Qt::Sunday || (day >= holidayStart && day <= holidayEnd))
                continue;
            // Asked before the first backup of the day; on 1 January the test has not made the
            // folder, and a backup must still count as due.
            QVERIFY(DailyBackupDue(folder, day));
            // The evening backup replaces the morning one of the same day, which is why the
            // expected names below all end at 18:00.
            for (const QTime time : {QTime(9, 0), QTime(18, 0)}) {
                const TAutoBackupResult result = TakeAutomaticBackup(salon, folder, QDateTime(day, time));
                QVERIFY2(result.Error.isEmpty(), qPrintable(result.Error));
                QVERIFY(QFileInfo::exists(result.File));
            }
            QVERIFY(!DailyBackupDue(folder, day));
            if (day == QDate(2025, 8, 2)) {
                // Saturday 2 August: six open days from 28 July, then 26, 19 and 12 July as the
                // newest of the three weeks before, then the last backup of each month from June
                // back to January.
                QCOMPARE(NamesOf(ListAutomaticBackups(folder)),
                         Expected({"2025-07-28 18:00", "2025-07-29 18:00", "2025-07-30 18:00", "2025-07-31 18:00",
                                   "2025-08-01 18:00", "2025-08-02 18:00", "2025-07-26 18:00", "2025-07-19 18:00", "2025-07-12 18:00",
                                   "2025-06-30 18:00", "2025-05-31 18:00", "2025-04-30 18:00", "2025-03-31 18:00",
                                   "2025-02-28 18:00", "2025-01-31 18:00"}));
            }
            if (day == QDate(2025, 8, 18)) {
                // The first day back: the days and weeks of the holiday hold nothing.
                QCOMPARE(NamesOf(ListAutomaticBackups(folder)),
                         Expected({"2025-08-18 18:00", "2025-08-02 18:00", "2025-07-31 18:00", "2025-06-30 18:00",
                                   "2025-05-31 18:00", "2025-04-30 18:00", "2025-03-31 18:00", "2025-02-28 18:00",
                                   "2025-01-31 18:00"}));
            }
        }
        // Six days, two more Saturdays and eleven earlier months make 19. A month that ends on a
        // Sunday is kept by its Saturday, as with 30 August and 29 November.
        QCOMPARE(NamesOf(ListAutomaticBackups(folder)),
                 Expected({"2025-12-25 18:00", "2025-12-26 18:00", "2025-12-27 18:00", "2025-12-29 18:00",
                           "2025-12-30 18:00", "2025-12-31 18:00", "2025-12-20 18:00", "2025-12-13 18:00",
                           "2025-11-29 18:00", "2025-10-31 18:00", "2025-09-30 18:00", "2025-08-30 18:00",
                           "2025-07-31 18:00", "2025-06-30 18:00", "2025-05-31 18:00", "2025-04-30 18:00",
                           "2025-03-31 18:00", "2025-02-28 18:00", "2025-01-31 18:00"}));
        // Nothing but the backups: no work folders or half files left.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 19);
        // Masks out the other bits and expects none left: neither the group nor others may read
        // the folder.
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void aChangeAfterTheBackupIsSeen()
    {
        const QString folder = QDir(env.Folder()).filePath(QStringLiteral("changes"));
        const QString salon = QDir(env.Folder()).filePath(QStringLiteral("changes.db"));
        QVERIFY(CreateDatabase(salon, nullptr));
        // With no backup taken yet, the database counts as changed.
        QVERIFY(ChangedSinceLastBackup(salon, folder));
        // The name keeps whole seconds: wait for the next one.
        QTest::qSleep(1100);
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(TakeAutomaticBackup(salon, folder, now).Error.isEmpty());
        // The milliseconds are lost in the file name, so the expected moment is cut to whole
        // seconds as well.
        QCOMPARE(LastAutomaticBackup(folder), QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(),
                                                                          now.time().second())));
        // Puts the insert below in a later second than the backup, as the name cannot tell moments
        // within one second apart.
        QTest::qSleep(1100);
        QVERIFY(!ChangedSinceLastBackup(salon, folder));
        {
            // The inner block closes the database before the question is asked again.
            TDatabaseFile file(salon);
            QSqlQuery query(file.Db());
            QVERIFY(query.exec(QStringLiteral("INSERT INTO Tasks (Description) VALUES ('new')")));
        }
        QVERIFY(ChangedSinceLastBackup(salon, folder));
    }

    void aFailedBackupSaysWhy()
    {
        // An ordinary file stands where a parent folder is needed, so the backup folder cannot be
        // created beneath it.
        const QString blocker = QDir(env.Folder()).filePath(QStringLiteral("a-file"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString salon = QDir(env.Folder()).filePath(QStringLiteral("fails.db"));
        QVERIFY(CreateDatabase(salon, nullptr));
        const TAutoBackupResult result =
            TakeAutomaticBackup(salon, blocker + QStringLiteral("/backups"), QDateTime::currentDateTime());
        QVERIFY(result.File.isEmpty());
        // The message has to contain the path, so the user can tell which place failed.
        QVERIFY2(result.Error.contains(blocker), qPrintable(result.Error));
    }
};

QTEST_GUILESS_MAIN(TestBackupRotation)
#include "test_backup_rotation.moc"
