// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-db report writing where a script could lose data: over the
// database, over other files, on a full disk, and with asked-for rows that
// are not there.
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "support/FullDisk.h"
#include "support/TestEnvironment.h"
#include "support/TestSql.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace
{
// Missing and empty files both give empty bytes; fullDiskIsAnError therefore compares the folder
// listing as well.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tool runs as a process of its own, so these tests judge it by its exit code, its two output
// streams and the files it leaves. Its path comes from the build as a string literal.
TToolRun RunTool(const QStringList &arguments)
{
    return RunProgram(QStringLiteral(VELTRANO_DB_TOOL), arguments);
}

// The clients are passed as one argument with commas between the ids, such as "31,32".
QStringList History(const QString &database, const QString &clients, const QString &pdf)
{
    return {QStringLiteral("report"), QStringLiteral("history"), database, QStringLiteral("--clients"), clients,
            QStringLiteral("--pdf"), pdf, QStringLiteral("--language"), QStringLiteral("E")};
}

// Both dates belong to the range, and "daily" stands in the list once, which
// scheduleRefusesMoreThanAYear relies on to swap it for "weekly".
QStringList Schedule(const QString &database, const QString &from, const QString &to, const QString &pdf)
{
    return {QStringLiteral("report"), QStringLiteral("schedule"), database, QStringLiteral("--format"),
            QStringLiteral("daily"), QStringLiteral("--from"), from, QStringLiteral("--to"), to,
            QStringLiteral("--pdf"), pdf, QStringLiteral("--language"), QStringLiteral("E")};
}
} // namespace

// The slots share one database, filled once in initTestCase and from then on only read by the
// tool, so a row can rely on the ids and the appointment put there. The exit codes tell the
// failures apart: 1 for a refused range, 2 for ids that are no client, 6 for a PDF that could not
// be stored.
class TestReportOutput : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    QString m_database;

    QString PathOf(const QString &name) const { return QDir(env.Folder()).filePath(name); }

private slots:
    void initTestCase()
    {
        m_database = PathOf(QStringLiteral("salon.db"));
        QVERIFY(CreateDatabase(m_database, nullptr));
        // A local object, so the connection is gone when the slot ends and no tool run meets a
        // database that this process still holds open.
        TDatabaseFile file(m_database);
        // Other slots count on these ids: 21 is a specialist (type 1), 31 and 32 are clients (type
        // 2), and 77 and 99 stay unused.
        RunSql(file.Db(), QStringLiteral("INSERT INTO person (id, persontype_id, lastname, firstname) VALUES "
                                         "(21, 1, 'Jansen', 'Eva'), (31, 2, 'Vries', 'Anna'), (32, 2, 'Bakker', 'Bob')"));
        // The appointment on 2 March belongs to client 31 and lies inside the range 1 to 3 March
        // that the schedule rows print, so both reports have something to show.
        RunSql(file.Db(), QStringLiteral("INSERT INTO appointment (date, client_id, employee_id, duration, note, ResourceId) "
                                         "VALUES ('2026-03-02T10:00:00.000', 31, 21, 45, 'allergic to ammonia', 1)"));
    }

    // Runs after each row, so damage to the database is reported against the tool run that caused
    // it and not against a later one.
    void cleanup()
    {
        const TDatabaseCheck check = CheckDatabase(m_database);
        QVERIFY2(check.IsOk(), qPrintable(check.Message));
    }

    // The printout never replaces the database, however it is named, nor a
    // file that is no PDF, nor anything that is not a regular file; the
    // error names the file and nothing changes.
    void refusesToReplaceWhatIsNoPdf_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<QString>("reason");
        QTest::newRow("history over the database") << "salon.db" << false << "salon's database";
        QTest::newRow("schedule over the database") << "salon.db" << true << "salon's database";
        QTest::newRow("through ./") << "./salon.db" << false << "salon's database";
        QTest::newRow("through a folder") << "sub/../salon.db" << true << "salon's database";
        QTest::newRow("through a link") << "link.pdf" << false << "salon's database";
        QTest::newRow("its journal") << "salon.db-journal" << false << "salon's database";
        QTest::newRow("a text file") << "notes.txt" << false << "is not a PDF file";
        QTest::newRow("a folder") << "sub" << true << "not a regular file";
        QTest::newRow("a device") << "/dev/null" << false << "not a regular file";
    }
    void refusesToReplaceWhatIsNoPdf()
    {
        QFETCH(QString, target);
        QFETCH(bool, schedule);
        QFETCH(QString, reason);
        QDir().mkpath(PathOf(QStringLiteral("sub")));
        // The slot runs once for each row, and a link can't be made under a name that exists.
        QFile::remove(PathOf(QStringLiteral("link.pdf")));
        QVERIFY(QFile::link(m_database, PathOf(QStringLiteral("link.pdf"))));
        QFile notes(PathOf(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("Anna: no ammonia\n");
        // Closing writes the buffered text to disk; until then the tool, being another process,
        // might find the file empty.
        notes.close();
        // The parts are simply joined, so "./" and "sub/../" reach the tool unresolved, as in
        // "/./salon.db" at the end of the path. The error is expected to name the file in that
        // same form.
        const QString pdf = target.startsWith(QLatin1Char('/')) ? target : env.Folder() + QLatin1Char('/') + target;
        const QByteArray before = Contents(m_database);
        const QStringList entries = QDir(env.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const TToolRun run = RunTool(schedule ? Schedule(m_database, QStringLiteral("2026-03-01"),
                                                         QStringLiteral("2026-03-03"), pdf)
                                              : History(m_database, QStringLiteral("31"), pdf));

        QCOMPARE(run.ExitCode, 6);
        QVERIFY2(run.Err.contains(pdf) && run.Err.contains(reason), qPrintable(run.Err));
        // No line about pages may appear on standard output, since a script could take it for
        // success.
        QVERIFY(!run.Out.contains(QLatin1String("page(s)")));
        QCOMPARE(Contents(m_database), before);
        QCOMPARE(Contents(PathOf(QStringLiteral("notes.txt"))), QByteArray("Anna: no ammonia\n"));
        QCOMPARE(QDir(env.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    }

    // A PDF that does not fit on the disk is an error naming it, and no
    // cut-off file is left under its name; an earlier PDF stays whole.
    void fullDiskIsAnError_data()
    {
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<bool>("earlier");
        QTest::newRow("history") << false << false;
        QTest::newRow("history over an earlier one") << false << true;
        QTest::newRow("schedule") << true << false;
    }
    void fullDiskIsAnError()
    {
        QFETCH(bool, schedule);
        QFETCH(bool, earlier);
        TFullDisk disk(8);
        if (!disk.Mounted())
            QSKIP("mounting a small tmpfs needs root");
        const QString pdf = disk.PathOf(QStringLiteral("out.pdf"));
        const QByteArray earlierPdf("%PDF-1.4 earlier");
        // The file object ends with this block, which writes the earlier PDF out and closes it
        // before the tool starts.
        if (earlier) {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlierPdf);
        }

        const TToolRun run = RunTool(schedule ? Schedule(m_database, QStringLiteral("2026-03-01"),
                                                         QStringLiteral("2026-03-03"), pdf)
                                              : History(m_database, QStringLiteral("31,32"), pdf));

        QCOMPARE(run.ExitCode, 6);
        QVERIFY2(run.Err.contains(pdf + QStringLiteral(": No space left on device")), qPrintable(run.Err));
        QVERIFY(!run.Out.contains(QLatin1String("page(s)")));
        QCOMPARE(Contents(pdf), earlier ? earlierPdf : QByteArray());
        // Contents alone can't tell a missing file from an empty one. The listing can, and it also
        // shows a cut-off file left under some other name.
        QCOMPARE(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 earlier ? QStringList{QStringLiteral("out.pdf")} : QStringList());

        // The same printout where there is room, so it was the disk.
        const QString roomy = PathOf(QStringLiteral("roomy.pdf"));
        // Removed first, so the size checked below is that of this run and not of the row before.
        QFile::remove(roomy);
        const TToolRun again = RunTool(schedule ? Schedule(m_database, QStringLiteral("2026-03-01"),
                                                           QStringLiteral("2026-03-03"), roomy)
                                                : History(m_database, QStringLiteral("31,32"), roomy));
        QVERIFY2(again.ExitCode == 0, qPrintable(again.Err));
        // Had the printout been a small one, the failure above could not be put down to the lack
        // of room.
        QVERIFY(QFileInfo(roomy).size() > 8192);
    }

    // Ids that are no client make no smaller report: each is named, no PDF
    // is written and the exit code says so.
    void historyNamesEveryIdThatIsNoClient_data()
    {
        QTest::addColumn<QString>("clients");
        QTest::addColumn<QStringList>("named");
        // Client 31 is valid, yet one unknown id stops the whole report: a PDF without 99 might be
        // taken for complete.
        QTest::newRow("unknown") << "31,99" << QStringList{"no client has the id 99."};
        QTest::newRow("a specialist") << "21,32" << QStringList{"21 is a specialist's id, not a client's."};
        // Two different mistakes in one run must both be named, with the valid 31 between them, so
        // the tool may not stop at the first.
        QTest::newRow("both") << "77,31,21"
                              << QStringList{"no client has the id 77.", "21 is a specialist's id, not a client's."};
    }
    void historyNamesEveryIdThatIsNoClient()
    {
        QFETCH(QString, clients);
        QFETCH(QStringList, named);
        const QString pdf = PathOf(QStringLiteral("history.pdf"));
        // A PDF left by an earlier run would make the check that none was written fail.
        QFile::remove(pdf);

        const TToolRun run = RunTool(History(m_database, clients, pdf));

        QCOMPARE(run.ExitCode, 2);
        for (const QString &line : named)
            QVERIFY2(run.Err.contains(QStringLiteral("veltrano-db: ") + line), qPrintable(run.Err));
        QVERIFY2(run.Err.contains(pdf + QStringLiteral(" was not written")), qPrintable(run.Err));
        QVERIFY(!QFile::exists(pdf));
    }

    // Longer ranges would run for minutes and fill the disk.
    void scheduleRefusesMoreThanAYear_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("refused");
        QTest::newRow("all of time") << "0001-01-01" << "9999-12-31" << true;
        // Both ends count, so this is 366 days, one more than the 365 of the accepted row up to 28
        // February. A fixed limit of 366 days would let it pass, so the limit has to follow the
        // calendar.
        QTest::newRow("a year and a day") << "2026-03-01" << "2027-03-01" << true;
        // 2028 has 366 days, so with 1 January 2029 the range holds 367.
        QTest::newRow("a leap year's year and a day") << "2028-01-01" << "2029-01-01" << true;
        QTest::newRow("one year") << "2026-03-01" << "2027-02-28" << false;
    }
    void scheduleRefusesMoreThanAYear()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, refused);
        const QString pdf = PathOf(QStringLiteral("schedule.pdf"));
        QFile::remove(pdf);
        // The format is found by its value and replaced in place, so Schedule has to go on passing
        // "daily"; without it the index would be -1.
        QStringList arguments = Schedule(m_database, from, to, pdf);
        // A weekly page a week keeps the accepted year quick.
        arguments[arguments.indexOf(QStringLiteral("daily"))] = QStringLiteral("weekly");

        const TToolRun run = RunTool(arguments);

        if (refused) {
            // A refused range has its own exit code and must leave no PDF, so the check has to
            // come before the output is stored.
            QCOMPARE(run.ExitCode, 1);
            QVERIFY2(run.Err.contains(QLatin1String("more than one year")), qPrintable(run.Err));
            QVERIFY(!QFile::exists(pdf));
        } else {
            QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
            QVERIFY(QFile::exists(pdf));
        }
    }
};

QTEST_GUILESS_MAIN(TestReportOutput)
#include "test_reportoutput.moc"
