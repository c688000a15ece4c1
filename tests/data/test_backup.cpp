// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/DatabaseBackup.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "dataadmin/DemoData.h"
#include "support/TableChecksums.h"
#include "support/TestEnvironment.h"
#include "support/ToolRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

#include <csignal>

namespace
{
// Checks backup and restore, both as functions and through the command-line tool, on copies of one
// demo database that is built once at the start. A test works in a folder of its own, takes its
// measurements before the step under test and compares them afterwards. Table checksums tell
// whether the contents are the same, while the file hash tells whether a file was left untouched
// byte for byte. The last two tests bring in a second process, one that writes during the backups
// and one that is killed part way through its own.
QByteArray FileHash(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty hash, which differs from the hash of a file
    // that could be read.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

// Opens the file afresh for each question and closes it on return, so no connection of the test
// stays open during a backup. A statement that fails or finds no row gives an invalid QVariant,
// which toInt() turns into 0.
QVariant Value(const QString &path, const QString &statement)
{
    TDatabaseFile file(path, TDatabaseFile::TMode::ReadOnly);
    QSqlQuery query(file.Db());
    return query.exec(statement) && query.next() ? query.value(0) : QVariant();
}

// A failed QVERIFY2 returns from this helper only: the test is marked as failed, but its caller
// carries on with the next line.
void Exec(const QString &path, const QStringList &statements)
{
    TDatabaseFile file(path);
    for (const QString &statement : statements) {
        QSqlQuery query(file.Db());
        QVERIFY2(query.exec(statement), qPrintable(statement));
    }
}

// Compares the whole set of permissions, so one extra bit for group, others or execution makes it
// false. Qt reports the rights of the owner and of the current user separately, hence both pairs.
bool OwnerOnly(const QString &path)
{
    return QFileInfo(path).permissions() == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                             | QFileDevice::WriteUser);
}

// The folder's entries that are not hidden work folders.
QStringList Names(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Path of the filled template. Tests copy it and never change it, since later tests start from
    // the same file.
    QString demo;

    QString PathOf(const QString &name) const { return QDir(env.Folder()).filePath(name); }

    // Clears what an earlier run of the test left. The refusal test needs this, as its five rows
    // use the same folder and file names and QFile::copy does not overwrite.
    QString FreshFolder(const QString &name) const
    {
        QDir(PathOf(name)).removeRecursively();
        QDir(env.Folder()).mkdir(name);
        return PathOf(name);
    }

private slots:
    void initTestCase()
    {
        demo = PathOf(QStringLiteral("demo-template.db"));
        QString error;
        QVERIFY2(CreateDatabase(demo, &error), qPrintable(error));
        QVERIFY2(FillDemoData(demo, &error), qPrintable(error));
    }

    // Restored, every table is as it was when the backup was taken, and the
    // file as it was before the restore is kept beside it.
    void restoreRoundTripsEveryTable()
    {
        const QString folder = FreshFolder(QStringLiteral("roundtrip"));
        const QString salon = folder + QStringLiteral("/dbvt.db");
        QVERIFY(QFile::copy(demo, salon));
        const QMap<QString, QString> before = TableChecksums(salon);
        // Guards the comparisons below: two empty maps would also be equal.
        QVERIFY(before.size() >= 8);
        // The text kept for a table starts with a number followed by a blank; for appointments it
        // has to be above 50, so that the round trip covers real rows.
        QVERIFY(before.value(QStringLiteral("appointment")).split(QLatin1Char(' ')).first().toInt() > 50);

        const QString backup = folder + QStringLiteral("/monday.db");
        QString error;
        QVERIFY2(BackupDatabase(salon, backup, &error), qPrintable(error));
        QVERIFY(OwnerOnly(backup));
        QCOMPARE(TableChecksums(backup), before);

        // Deletes, changes and adds rows in several tables, so the restore has to undo each kind
        // of change.
        Exec(salon, {QStringLiteral("DELETE FROM person WHERE id IN (SELECT id FROM Clients LIMIT 5)"),
                     QStringLiteral("UPDATE appointment SET note = 'changed' WHERE id % 3 = 0"),
                     QStringLiteral("INSERT INTO Tasks (Description) VALUES ('after the backup')"),
                     QStringLiteral("UPDATE Settings SET Value = 'Other' WHERE Setting = 'TRADENAME'")});
        const QMap<QString, QString> changed = TableChecksums(salon);
        // Without a real difference here, a restore that did nothing would pass.
        QVERIFY(changed != before);

        const TRestoreResult result = RestoreDatabase(backup, salon);
        QVERIFY2(result.IsOk(), qPrintable(result.Error));
        QCOMPARE(TableChecksums(salon), before);
        QVERIFY(OwnerOnly(salon));
        QVERIFY(CheckDatabase(salon).IsOk());
        QVERIFY(result.KeptCopy.startsWith(salon + QStringLiteral(".before-restore-")));
        // The kept copy must hold the changed state from just before the restore, not the state of
        // the backup.
        QCOMPARE(TableChecksums(result.KeptCopy), changed);
        QVERIFY(OwnerOnly(result.KeptCopy));
        // The backup itself is only read.
        QCOMPARE(TableChecksums(backup), before);
    }

    void restoreRefuses_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("refusal");
        // The refusal tells the reasons apart inside the program, the exit code does so for
        // callers of the tool. A foreign database shares both with a damaged one.
        QTest::addColumn<int>("exitCode");
        using TRefusal = TRestoreResult::TRefusal;
        QTest::newRow("damaged page") << "page" << int(TRefusal::Damaged) << 4;
        QTest::newRow("cut short") << "truncate" << int(TRefusal::Damaged) << 4;
        QTest::newRow("newer structure") << "newer" << int(TRefusal::NewerVersion) << 5;
        QTest::newRow("another program's database") << "foreign" << int(TRefusal::Damaged) << 4;
        QTest::newRow("no such file") << "missing" << int(TRefusal::Failed) << 2;
    }

    // A refused backup changes nothing: the target keeps its bytes and no
    // copy is made, by the function and by the tool.
    void restoreRefuses()
    {
        QFETCH(QString, damage);
        QFETCH(int, refusal);
        QFETCH(int, exitCode);
        const QString folder = FreshFolder(QStringLiteral("refuse"));
        const QString salon = folder + QStringLiteral("/dbvt.db");
        QVERIFY(QFile::copy(demo, salon));
        const QString backup = folder + QStringLiteral("/backup.db");
        QString error;
        // Starts from a good backup, so the damage done next is the one thing that can cause the
        // refusal.
        QVERIFY2(BackupDatabase(salon, backup, &error), qPrintable(error));
        if (damage == QLatin1String("page") || damage == QLatin1String("truncate")) {
            QFile file(backup);
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (damage == QLatin1String("page")) {
                // The pages of the tables, past the header and the schema.
                for (qint64 at = 4096 * 2; at < file.size(); at += 4096 * 3) {
                    // Offsets run 8192, 20480, 32768 and so on, one in three blocks of 4096 bytes.
                    // In the first of them bytes 8200 to 8799 are overwritten, and its first 8
                    // bytes stay as they were.
                    file.seek(at + 8);
                    file.write(QByteArray(600, '\x5a'));
                }
            } else {
                file.resize(file.size() / 2);
            }
        } else if (damage == QLatin1String("newer")) {
            // One above the version this program knows, the smallest step that counts as newer.
            Exec(backup, {QStringLiteral("PRAGMA user_version = %1").arg(DatabaseSchemaVersion + 1)});
        } else if (damage == QLatin1String("foreign")) {
            Exec(backup, {QStringLiteral("PRAGMA application_id = 7")});
        } else {
            QFile::remove(backup);
        }
        // Measured after the damage and right before the restore, so any later difference comes
        // from the restore itself.
        const QByteArray salonBytes = FileHash(salon);
        const QStringList names = Names(folder);

        const TRestoreResult result = RestoreDatabase(backup, salon);
        QCOMPARE(int(result.Refusal), refusal);
        QVERIFY(!result.Error.isEmpty());
        QVERIFY(result.KeptCopy.isEmpty());
        QCOMPARE(FileHash(salon), salonBytes);
        QCOMPARE(Names(folder), names);

        // The tool gets the same files again. This works because the refused call above has left
        // them as they were.
        const TToolRun run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {QStringLiteral("restore"), backup, salon});
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY2(run.Err.contains(backup) || run.Err.contains(QLatin1String("backup")), qPrintable(run.Err));
        QCOMPARE(FileHash(salon), salonBytes);
        QCOMPARE(Names(folder), names);
    }

    void toolBacksUpAndRestores()
    {
        const QString folder = FreshFolder(QStringLiteral("tool"));
        const QString salon = folder + QStringLiteral("/dbvt.db");
        QVERIFY(QFile::copy(demo, salon));
        const QMap<QString, QString> before = TableChecksums(salon);
        const QString backup = folder + QStringLiteral("/copy.db");
        TToolRun run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {QStringLiteral("backup"), salon, backup});
        QCOMPARE(run.ExitCode, 0);
        // The demo data holds 40 clients, and the tool reports what it copied.
        QVERIFY2(run.Out.contains(QLatin1String("40 clients")), qPrintable(run.Out));
        QVERIFY(OwnerOnly(backup));
        QCOMPARE(TableChecksums(backup), before);

        // A backup never lands on an existing file, the database least of all.
        const QByteArray backupBytes = FileHash(backup);
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {QStringLiteral("backup"), salon, backup});
        QCOMPARE(run.ExitCode, 3);
        QCOMPARE(FileHash(backup), backupBytes);
        // The two paths are swapped here, as in a mistyped command: the live database is now the
        // destination and has to survive.
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {QStringLiteral("backup"), backup, salon});
        QCOMPARE(run.ExitCode, 3);
        QCOMPARE(TableChecksums(salon), before);

        // Empties a table first, so the restore has something to bring back.
        Exec(salon, {QStringLiteral("DELETE FROM appointment")});
        run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL), {QStringLiteral("restore"), backup, salon});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.contains(QLatin1String("kept as")), qPrintable(run.Out));
        QCOMPARE(TableChecksums(salon), before);
    }

    // Another process commits pairs of tasks while backups are taken: every
    // backup holds whole pairs only, passes its check and holds at least
    // what was committed before it started.
    void backupWhileAnotherProcessWrites()
    {
        const QString folder = FreshFolder(QStringLiteral("concurrent"));
        const QString salon = folder + QStringLiteral("/dbvt.db");
        QVERIFY(QFile::copy(demo, salon));
        const int pairs = 1500;
        // Lets the sqlite3 shell wait up to 60 seconds for a lock. Without it a statement that
        // meets a running backup would fail at once and its pair would be missing from the final
        // count.
        QByteArray script = ".timeout 60000\n";
        for (int n = 0; n < pairs; ++n)
            script += QStringLiteral("BEGIN IMMEDIATE;\n"
                                     "INSERT INTO Tasks (Description, Details) VALUES ('first', 'pair %1');\n"
                                     "UPDATE Settings SET Value = 'x' WHERE Setting = 'TRADENAME';\n"
                                     "INSERT INTO Tasks (Description, Details) VALUES ('second', 'pair %1');\n"
                                     "COMMIT;\n")
                          .arg(n)
                          .toUtf8();
        QProcess writer;
        // Needs the sqlite3 command-line shell on the search path.
        writer.start(QStringLiteral("sqlite3"), {salon});
        QVERIFY(writer.waitForStarted());
        writer.write(script);
        // The end of input makes the shell exit after the last statement; otherwise the loop below
        // would never see it stop.
        writer.closeWriteChannel();

        const QString pairCount = QStringLiteral("SELECT count(*) FROM Tasks WHERE Details LIKE 'pair %'");
        int backups = 0;
        int inBetween = 0;
        // The second condition gives at least one backup even if the writer has already finished.
        while (writer.state() != QProcess::NotRunning || backups == 0) {
            // Counted before the backup starts, so it is a lower bound: the writer may commit more
            // pairs before the copy is made.
            const int committed = Value(salon, pairCount).toInt();
            const QString backup = folder + QStringLiteral("/backup-%1.db").arg(backups++);
            QString error;
            QVERIFY2(BackupDatabase(salon, backup, &error), qPrintable(error));
            const int copied = Value(backup, pairCount).toInt();
            QVERIFY2(copied >= committed, qPrintable(QStringLiteral("%1 < %2").arg(copied).arg(committed)));
            // Both rows of a pair are committed together, so an odd number means that half a
            // transaction was copied.
            QCOMPARE(copied % 2, 0);
            // Counts the pairs that do not have exactly two rows. The even total alone would miss
            // one row of pair 3 together with one row of pair 5.
            QCOMPARE(Value(backup, QStringLiteral("SELECT count(*) FROM (SELECT Details FROM Tasks WHERE Details "
                                                  "LIKE 'pair %' GROUP BY Details HAVING count(*) <> 2)"))
                         .toInt(),
                     0);
            QVERIFY(CheckDatabase(backup).IsOk());
            // With 1500 pairs the full count is 3000; anything strictly between 0 and 3000 was
            // copied while the writer was at work.
            if (copied > 0 && copied < 2 * pairs)
                ++inBetween;
            // No event loop runs here, so this short wait is what sends the script to the shell
            // and brings state() up to date.
            writer.waitForFinished(10);
        }
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(Value(salon, pairCount).toInt(), 2 * pairs);
        QVERIFY2(inBetween >= 2, "no backup was taken while the other process wrote");
    }

    // kill -9 at random moments of a backup: the earlier backup keeps its
    // bytes and the new name holds nothing or the whole, checked copy.
    void killedBackupLeavesNoHalfFile()
    {
        const QString folder = FreshFolder(QStringLiteral("killed"));
        const QString salon = folder + QStringLiteral("/busy.db");
        QString error;
        QVERIFY2(CreateDatabase(salon, &error), qPrintable(error));
        // Fills a much busier database than the demo, so the copying lasts long enough to be
        // interrupted.
        QVERIFY2(FillBusySalon(salon, &error, QDate(2024, 6, 1), 60000, 2), qPrintable(error));
        const QString earlier = folder + QStringLiteral("/earlier.db");
        QVERIFY2(BackupDatabase(salon, earlier, &error), qPrintable(error));
        const QByteArray earlierBytes = FileHash(earlier);
        const QMap<QString, QString> sums = TableChecksums(salon);

        QElapsedTimer clock;
        clock.start();
        TToolRun run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL),
                                  {QStringLiteral("backup"), salon, folder + QStringLiteral("/timed.db")});
        QCOMPARE(run.ExitCode, 0);
        // Time of one complete run, the measure for the random delays. The floor of 20 ms keeps
        // their range from shrinking to nothing on a fast machine.
        const qint64 whole = qMax<qint64>(clock.elapsed(), 20);

        int cut = 0;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const QString dest = folder + QStringLiteral("/killed-%1.db").arg(attempt);
            QProcess tool;
            tool.start(QStringLiteral(VELTRANO_DB_TOOL), {QStringLiteral("backup"), salon, dest});
            QVERIFY(tool.waitForStarted());
            // Waits between a tenth and eight tenths of a full run: with 500 ms measured, from 50
            // to 400 ms.
            QTest::qSleep(int(QRandomGenerator::global()->bounded(whole / 10, whole * 8 / 10 + 1)));
            ::kill(pid_t(tool.processId()), SIGKILL);
            // The files are looked at once the process is really gone.
            tool.waitForFinished();
            QCOMPARE(FileHash(earlier), earlierBytes);
            // No file under the new name is a proper outcome of a kill. If there is one, it must
            // pass the checks below as a complete copy.
            if (!QFileInfo::exists(dest)) {
                ++cut;
                continue;
            }
            QVERIFY(CheckDatabase(dest).IsOk());
            QCOMPARE(TableChecksums(dest), sums);
        }
        // If no run was cut short, the loop has shown nothing about interrupted backups.
        QVERIFY2(cut > 0, "every backup finished before it was killed");
        // Looks for leftovers that a user would see, such as a journal or a half copy under
        // another name. Names leaves out hidden entries, so a work folder starting with a dot does
        // not count here.
        for (const QString &name : Names(folder))
            QVERIFY2(name.endsWith(QLatin1String(".db")), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
