// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "support/PdfText.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace
{
// What one run of the tool left behind. An ExitCode of -1 means the run never came to a normal
// end; the codes the tests expect lie between 0 and 5, so such a run can't pass for an expected
// result.
struct TRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs the tool as a separate process and blocks until it ends. VELTRANO_DB_TOOL has to be a
// string literal defined by the build, since QStringLiteral takes nothing else. The child inherits
// the environment of the test process, which speaksOnlyItsOwnWords relies on.
TRun RunTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(VELTRANO_DB_TOOL), arguments);
    TRun run;
    // waitForFinished also returns false when the program could not be started. After a crash the
    // exit code means nothing, so exitStatus is asked first. In all these cases Out and Err stay
    // empty.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// ANDed with a file's permissions, this leaves an empty set exactly when neither the group nor
// others hold a right.
constexpr QFileDevice::Permissions OthersRights = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// A file that is missing or can't be opened gives the same empty array as an empty file, so
// callers can compare contents without asking first whether the file exists.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// First column of the first row. A failing statement or a result without rows gives an invalid
// QVariant, which toInt() turns into 0 and toString() into empty text.
QVariant Value(TDatabaseFile &file, const QString &statement)
{
    QSqlQuery query(file.Db());
    return query.exec(statement) && query.next() ? query.value(0) : QVariant();
}

// Every row of a query, one line each, for comparing two databases.
QStringList Rows(TDatabaseFile &file, const QString &statement)
{
    QStringList rows;
    QSqlQuery query(file.Db());
    // A failing statement yields one telling row instead of an empty list, so it can't be mistaken
    // for a query that found nothing.
    if (!query.exec(statement))
        return {QStringLiteral("failed: ") + statement};
    while (query.next()) {
        QStringList values;
        // NULL becomes empty text, so a person without a client card still gives a line with the
        // same number of separators as the others.
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// A new database at path holding what statements insert; the failing
// statement, or empty text.
QString CreateFilled(const QString &path, const QList<const char *> &statements)
{
    if (!CreateDatabase(path, nullptr))
        return QStringLiteral("no database at ") + path;
    TDatabaseFile file(path);
    QSqlQuery query(file.Db());
    // Statements run one by one in the order given, and the first failure ends the loop. Callers
    // therefore list persons and treatments before the appointments that name their ids. An empty
    // list leaves the database as CreateDatabase made it.
    for (const char *statement : statements) {
        if (!query.exec(QLatin1String(statement)))
            return QLatin1String(statement);
    }
    return {};
}
} // namespace

// Runs the command line tool as a user would and then examines its exit code, output and files
// from outside. Qt Test calls the private slots as tests; a slot ending in _data fills the table
// for the slot of the same name, which then runs once per row. All tests share one folder, so they
// depend on init to start without databases.
class TestDbTool : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

    QString PathOf(const QString &name) const { return QDir(env.Folder()).filePath(name); }

private slots:
    // Qt Test calls this before each test and also before each data row. Several tests reuse
    // salon.db and target.db, and create without --force refuses an existing file with exit code
    // 3, so a database left by an earlier row would spoil the next one. PDF files stay.
    void init()
    {
        // entryList returns a finished list of bare names: deleting files doesn't disturb the
        // loop, and each name needs its folder put back by PathOf.
        for (const QString &name : QDir(env.Folder()).entryList({QStringLiteral("*.db")}, QDir::Files))
            QFile::remove(PathOf(name));
    }

    // Help that was asked for is a success: exit code 0 and text on standard output, whereas the
    // failures tested below write to standard error.
    void helpNamesTheCommands()
    {
        const TRun run = RunTool({QStringLiteral("--help")});
        QCOMPARE(run.ExitCode, 0);
        for (const char *text : {"create PATH", "--demo", "check PATH", "--force", "Exit codes"})
            QVERIFY2(run.Out.contains(QLatin1String(text)), qPrintable(run.Out));
    }

    void createMakesAnEmptyDatabase()
    {
        const QString path = PathOf(QStringLiteral("empty.db"));
        const TRun run = RunTool({QStringLiteral("create"), path});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.contains(QLatin1String("intact")), qPrintable(run.Out));
        // The word "intact" is only what the tool says about its own work, so the file is checked
        // again here, inside the test process.
        QVERIFY(CheckDatabase(path).IsOk());
        // Salon data is for its owner only, whatever the umask.
        QCOMPARE(QFileInfo(path).permissions() & OthersRights, QFileDevice::Permissions());
        // A file without any rights would pass the mask check above as well, so the owner's right
        // to write is checked on its own.
        QVERIFY(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
        TDatabaseFile file(path);
        // An empty database still holds the resource with id 1. The appointments inserted by the
        // report tests refer to it through ResourceId.
        QCOMPARE(Value(file, QStringLiteral("SELECT count(*) FROM Resources WHERE ResourceID = 1")).toInt(), 1);
        QCOMPARE(Value(file, QStringLiteral("SELECT (SELECT count(*) FROM person) + (SELECT count(*) FROM appointment)"
                                            " + (SELECT count(*) FROM treatment) + (SELECT count(*) FROM Settings)"
                                            " + (SELECT count(*) FROM Tasks)"))
                     .toInt(),
                 0);
    }

    // Most amounts are checked as ranges or lower limits, so the demo data may change within them
    // without breaking this test.
    void demoIsABelievableSalon()
    {
        const QString path = PathOf(QStringLiteral("demo.db"));
        QCOMPARE(RunTool({QStringLiteral("create"), path, QStringLiteral("--demo")}).ExitCode, 0);
        QCOMPARE(QFileInfo(path).permissions() & OthersRights, QFileDevice::Permissions());
        TDatabaseFile file(path);
        const int specialists = Value(file, QStringLiteral("SELECT count(*) FROM Hairdressers")).toInt();
        QVERIFY(specialists >= 3 && specialists <= 5);
        // Equal counts mean that every specialist has a category and no two share one. The join
        // drops specialists without an EmployeeInfo row and DISTINCT merges equal categories: four
        // specialists of whom two share a category would give 3, not 4.
        QCOMPARE(Value(file, QStringLiteral("SELECT count(DISTINCT category) FROM EmployeeInfo "
                                            "JOIN Hairdressers ON id = employee_id")).toInt(),
                 specialists);
        const int clients = Value(file, QStringLiteral("SELECT count(*) FROM Clients")).toInt();
        QVERIFY(clients >= 30 && clients <= 50);
        QVERIFY(Value(file, QStringLiteral("SELECT count(*) FROM clientcard WHERE points > 0")).toInt() > 10);
        QVERIFY(Value(file, QStringLiteral("SELECT count(*) FROM treatment WHERE price > 0 AND duration > 0 "
                                           "AND length(description_short) > 0")).toInt() >= 10);
        QVERIFY(Value(file, QStringLiteral("SELECT count(*) FROM Tasks")).toInt() > 0);
        QCOMPARE(Value(file, QStringLiteral("SELECT count(*) FROM Settings WHERE Setting = 'TRADENAME'")).toInt(), 1);

        // Appointments: around today, within opening hours, each naming a
        // client, a specialist and a treatment that exist.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY(Value(file, QStringLiteral("SELECT count(*) FROM appointment WHERE date < '%1'").arg(today)).toInt() > 50);
        QVERIFY(Value(file, QStringLiteral("SELECT count(*) FROM appointment WHERE date > '%1'").arg(today)).toInt() > 50);
        // By the same text order the window is not symmetrical: an appointment 35 days ago is
        // accepted, but one 35 days ahead sorts after the bare date and is counted, so the last
        // accepted day is 34 days ahead.
        QCOMPARE(Value(file, QStringLiteral("SELECT count(*) FROM appointment WHERE date < '%1' OR date > '%2'")
                                 .arg(QDate::currentDate().addDays(-35).toString(Qt::ISODate),
                                      QDate::currentDate().addDays(35).toString(Qt::ISODate)))
                     .toInt(),
                 0);
        // SQLite counts characters from 1, so position 12 is the first after the 'T' and five
        // characters give '10:00'. The second part computes the end: 17:15 plus 45 minutes is
        // '18:00:00' and passes, 17:30 plus 45 minutes is '18:15:00' and is counted.
        QCOMPARE(Value(file, QStringLiteral("SELECT count(*) FROM appointment WHERE substr(date, 12, 5) < '09:00' "
                                            "OR time(date, '+' || duration || ' minutes') > '18:00:00'"))
                     .toInt(),
                 0);
        QCOMPARE(Value(file, QStringLiteral("SELECT count(*) FROM appointment a WHERE "
                                            "a.client_id NOT IN (SELECT id FROM Clients) "
                                            "OR a.employee_id NOT IN (SELECT id FROM Hairdressers) "
                                            "OR a.treatment_id NOT IN (SELECT id FROM treatment)"))
                     .toInt(),
                 0);
        // Counts pairs of appointments of one specialist that overlap; a.id < b.id takes each pair
        // once and keeps a row from matching itself. Starting at 10:00 and 10:30 for 45 minutes
        // each, a pair counts, as 10:30 < 10:45 and 10:00 < 11:15. Starting at 10:00 and 10:45 it
        // doesn't, as the comparison is strict. The strftime format must match the stored text:
        // datetime() would put a space where the 'T' stands, and the text order would go wrong.
        const int overlapping = Value(file, QStringLiteral(
            "SELECT count(*) FROM appointment a JOIN appointment b ON a.employee_id = b.employee_id AND a.id < b.id "
            "AND b.date < strftime('%Y-%m-%dT%H:%M:%S.000', a.date, '+' || a.duration || ' minutes') "
            "AND a.date < strftime('%Y-%m-%dT%H:%M:%S.000', b.date, '+' || b.duration || ' minutes')")).toInt();
        // The demo has to contain some double bookings, though fewer than 100 pairs.
        QVERIFY2(overlapping > 0 && overlapping < 100, qPrintable(QString::number(overlapping)));
    }

    // Two separate runs must produce the same persons and treatments. Appointments are not
    // compared; they are placed around the current day.
    void demoIsTheSameEveryTime()
    {
        const QString first = PathOf(QStringLiteral("first.db"));
        const QString second = PathOf(QStringLiteral("second.db"));
        QCOMPARE(RunTool({QStringLiteral("create"), first, QStringLiteral("--demo")}).ExitCode, 0);
        QCOMPARE(RunTool({QStringLiteral("create"), second, QStringLiteral("--demo")}).ExitCode, 0);
        // The LEFT JOINs keep persons who have no client card or no employee data. The order is
        // fixed because the lists are compared line by line.
        const QString people = QStringLiteral(
            "SELECT p.id, persontype_id, lastname, firstname, prefix, birthday, mobile, city, points, category "
            "FROM person p LEFT JOIN clientcard ON person_id = p.id LEFT JOIN EmployeeInfo ON employee_id = p.id "
            "ORDER BY p.id");
        const QString treatments = QStringLiteral("SELECT id, description_short, price, duration FROM treatment");
        TDatabaseFile a(first);
        TDatabaseFile b(second);
        // Rows turns a failing query into one line that would be equal for both databases, so the
        // size is checked first. It also shows that the joins give exactly one line per person.
        QCOMPARE(Rows(a, people).size(), Value(a, QStringLiteral("SELECT count(*) FROM person")).toInt());
        QCOMPARE(Rows(a, people), Rows(b, people));
        QCOMPARE(Rows(a, treatments), Rows(b, treatments));
    }

    // The 3000 appointments are asked for on the command line, while the 20000 clients come with
    // --busy itself.
    void busySalonSpansTheYears()
    {
        const QString path = PathOf(QStringLiteral("busy.db"));
        const TRun run = RunTool({QStringLiteral("create"), path, QStringLiteral("--busy"),
                                  QStringLiteral("--appointments"), QStringLiteral("3000")});
        QCOMPARE(run.ExitCode, 0);
        TDatabaseFile file(path);
        QCOMPARE(Value(file, QStringLiteral("SELECT count(*) FROM appointment")).toInt(), 3000);
        QCOMPARE(Value(file, QStringLiteral("SELECT count(*) FROM person WHERE persontype_id = 2")).toInt(), 20000);
        // The smallest ISO text is also the earliest date. The first ten characters are the day,
        // without the time.
        const QDate earliest = QDate::fromString(
            Value(file, QStringLiteral("SELECT min(date) FROM appointment")).toString().left(10), Qt::ISODate);
        const QDate latest = QDate::fromString(
            Value(file, QStringLiteral("SELECT max(date) FROM appointment")).toString().left(10), Qt::ISODate);
        // The history must begin about ten years back, with a week of leeway, and end within the
        // past year but not in the future. If today were 2026-03-15, the first appointment could
        // be no later than 2016-03-22 and the last would lie between 2025-03-15 and 2026-03-15.
        QVERIFY(earliest <= QDate::currentDate().addYears(-10).addDays(7));
        QVERIFY(latest >= QDate::currentDate().addYears(-1));
        QVERIFY(latest <= QDate::currentDate());
    }

    // The old file is a demo with persons in it, so a count of 0 at the end shows that its
    // contents were replaced and not kept.
    void forceReplacesAnExistingFile()
    {
        const QString path = PathOf(QStringLiteral("salon.db"));
        QCOMPARE(RunTool({QStringLiteral("create"), path, QStringLiteral("--demo")}).ExitCode, 0);
        QCOMPARE(QFileInfo(path).permissions() & OthersRights, QFileDevice::Permissions());
        // A journal left beside the old file must not be played into the new one.
        QFile journal(path + QStringLiteral("-journal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write("left over");
        journal.close();
        QCOMPARE(RunTool({QStringLiteral("create"), path, QStringLiteral("--force")}).ExitCode, 0);
        // Looked at before the database is opened below, because SQLite deals with a journal of
        // this name itself when it opens the file, which would hide what the tool did.
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        TDatabaseFile file(path);
        QCOMPARE(Value(file, QStringLiteral("SELECT count(*) FROM person")).toInt(), 0);
    }

    // Each '@' in the arguments stands for the path of the target file, and prepare names the
    // state that file is put in first; empty means there is no file. The exit codes are 1 for
    // wrong usage, 2 for something named that doesn't exist, 3 for a file already there, 4 for a
    // file that isn't a sound database and 5 for one from a newer program. An empty message
    // matches any error text.
    void failuresHaveTheirOwnExitCode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no arguments") << QStringList() << "" << 1 << "expected a command";
        QTest::newRow("unknown command") << QStringList{"erase", "@"} << "" << 1 << "unknown command erase";
        QTest::newRow("unknown option") << QStringList{"create", "@", "--colour"} << "" << 1 << "colour";
        QTest::newRow("missing folder") << QStringList{"create", "@/no/such/folder/dbvt.db"} << "" << 2
                                        << "does not exist";
        QTest::newRow("existing file") << QStringList{"create", "@"} << "database" << 3 << "already exists";
        QTest::newRow("check missing file") << QStringList{"check", "@"} << "" << 2 << "does not exist";
        QTest::newRow("check text file") << QStringList{"check", "@"} << "text" << 4 << "not a database";
        QTest::newRow("check damaged file") << QStringList{"check", "@"} << "damaged" << 4 << "";
        QTest::newRow("check newer version") << QStringList{"check", "@"} << "newer" << 5 << "newer program";
        // Common start of the history rows, complete except for --clients. Its '@.pdf' becomes
        // target.db.pdf, beside the database.
        const QStringList history{"report", "history", "@", "--pdf", "@.pdf"};
        QTest::newRow("report: clients not numbers") << history + QStringList{"--clients", "3,x"} << "database" << 1
                                                     << "--clients";
        QTest::newRow("report: client 0") << history + QStringList{"--clients", "0"} << "database" << 1 << "--clients";
        QTest::newRow("report: no clients") << history << "database" << 1 << "needs --clients";
        // Written out in full because the common start already contains --pdf.
        QTest::newRow("report: no file") << QStringList{"report", "history", "@", "--clients", "3"} << "database" << 1
                                         << "needs --pdf";
        QTest::newRow("report: unknown kind") << QStringList{"report", "invoice", "@"} << "database" << 1
                                              << "unknown report invoice";
        QTest::newRow("report: other language") << history + QStringList{"--clients", "3", "--language", "D"}
                                                << "database" << 1 << "--language";
        QTest::newRow("report: missing database") << history + QStringList{"--clients", "3"} << "" << 2
                                                  << "does not exist";
        QTest::newRow("report: damaged database") << history + QStringList{"--clients", "3"} << "damaged" << 4 << "";
        QTest::newRow("report: text file") << history + QStringList{"--clients", "3"} << "text" << 4
                                           << "not a database";
        // Common start of the schedule rows; each row adds the rest with one thing missing or
        // wrong, so that only that can cause the failure.
        const QStringList schedule{"report", "schedule", "@", "--pdf", "@.pdf", "--from", "2026-03-01"};
        QTest::newRow("schedule: no format") << schedule + QStringList{"--to", "2026-03-02"} << "database" << 1
                                             << "needs --format";
        QTest::newRow("schedule: monthly") << schedule + QStringList{"--to", "2026-03-02", "--format", "monthly"}
                                           << "database" << 1 << "--format takes daily or weekly";
        // 30 February has the right form but is no day of the calendar, so checking the form alone
        // would not be enough.
        QTest::newRow("schedule: no date") << schedule + QStringList{"--to", "2026-02-30", "--format", "daily"}
                                           << "database" << 1 << "dates like 2026-03-01";
        QTest::newRow("schedule: end before start") << schedule + QStringList{"--to", "2026-02-28", "--format", "daily"}
                                                    << "database" << 1 << "--to lies before --from";
        QTest::newRow("schedule: 8 days") << schedule + QStringList{"--to", "2026-03-02", "--format", "daily", "--days", "8"}
                                          << "database" << 1 << "--days";
        QTest::newRow("schedule: 7 minutes") << schedule + QStringList{"--to", "2026-03-02", "--format", "daily", "--step", "7"}
                                             << "database" << 1 << "--step";
        QTest::newRow("schedule: specialist x")
            << schedule + QStringList{"--to", "2026-03-02", "--format", "daily", "--specialist", "x"} << "database" << 1
            << "--specialist";
        // 99 is a well-formed id, unlike the x above, but the freshly created database has no such
        // specialist. That makes it exit code 2 rather than 1.
        QTest::newRow("schedule: nobody") << schedule + QStringList{"--to", "2026-03-02", "--format", "daily", "--specialist", "99"}
                                          << "database" << 2 << "no specialist has the id 99";
    }
    void failuresHaveTheirOwnExitCode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, prepare);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString path = PathOf(QStringLiteral("target.db"));
        // Replaces inside longer arguments too, such as '@.pdf'. QFETCH made a local copy, so the
        // data table keeps its '@'.
        for (QString &argument : arguments)
            argument.replace(QLatin1Char('@'), path);
        // "database", "newer" and "damaged" all start from a real database; only "text" writes its
        // file from nothing.
        if (!prepare.isEmpty() && prepare != QLatin1String("text"))
            QVERIFY(CreateDatabase(path, nullptr));
        if (prepare == QLatin1String("newer")) {
            TDatabaseFile file(path);
            QSqlQuery query(file.Db());
            QVERIFY(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(DatabaseSchemaVersion + 1)));
        }
        QFile file(path);
        if (prepare == QLatin1String("text")) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 22 bytes repeated 300 times make 6600, well beyond the 100-byte header of a SQLite
            // file, so the file is refused for its contents and not for being too short.
            file.write(QByteArray("Monday 9:00 Anna, cut\n").repeated(300));
        }
        // ReadWrite keeps the existing contents, where WriteOnly would empty the file. The first
        // 4096 bytes with the SQLite header stay as they are and the rest is overwritten up to the
        // old size, so the file still looks like a database from its start. This needs a database
        // larger than 4096 bytes.
        if (prepare == QLatin1String("damaged")) {
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 size = file.size();
            QVERIFY(file.seek(4096));
            file.write(QByteArray(size - 4096, '\x33'));
        }
        // Writes out what is still buffered, so that Contents and the tool see the whole file. For
        // the rows that never opened the file this does nothing.
        file.close();
        const QByteArray before = Contents(path);

        const TRun run = RunTool(arguments);
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY2(run.Err.startsWith(QLatin1String("veltrano-db: ")) && run.Err.contains(message), qPrintable(run.Err));
        // A failing command must leave the target byte for byte as it was. Where there was no
        // file, both sides are empty, so nothing may have been written there either.
        QCOMPARE(Contents(path), before);
    }

    // The client history as the preview shows it, in the language asked
    // for, with the salon's name and terms from the database.
    void reportHistoryWritesPdf_data()
    {
        // Both rows expect the salon's own words, Guest for client and Service for treatment,
        // inside the translated texts. They come from the CUST and TREAT settings the test
        // inserts.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("English") << "E"
                                 << QStringList{"Printed on:", "Page 1", "Guest's appointments history", "Guest Name",
                                                "Date", "Service", "Duration", "Price", "Total", "Appointments",
                                                "Anna Vries", "Bob Bakker", "1,234.50", "45 min."};
        QTest::newRow("Dutch") << "N"
                               << QStringList{"Afgedrukt op:", "Pagina 1", "Afsprakenhistorie Guest", "Guest naam",
                                              "Datum", "Service", "Duur", "Prijs", "Totaal", "Afspraken",
                                              "Anna Vries", "Bob Bakker", "45 min."};
    }
    void reportHistoryWritesPdf()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        const QString path = PathOf(QStringLiteral("salon.db"));
        // Anna's appointment costs 1234.5 while its treatment costs 50, so finding "1,234.50"
        // shows that the report prints the price of the appointment and not that of the treatment.
        const QString failed = CreateFilled(
            path, {"INSERT INTO person (id, persontype_id, lastname, firstname) VALUES (31, 2, 'Vries', 'Anna'), "
                   "(32, 2, 'Bakker', 'Bob'), (33, 2, 'Smit', 'Cleo')",
                   "INSERT INTO treatment (id, description_short, price, duration) VALUES (7, 'Colour', 50, 45)",
                   "INSERT INTO appointment (date, client_id, treatment_id, duration, price, ResourceId) VALUES "
                   "('2026-03-02T10:00:00.000', 31, 7, 45, 1234.5, 1), ('2026-03-03T10:00:00.000', 32, 7, 45, 50, 1)",
                   "INSERT INTO Settings (Setting, Value) VALUES ('TRADENAME', 'Salon Bella'), ('CUST', 'Guest'), "
                   "('TREAT', 'Service')"});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString pdf = PathOf(QStringLiteral("history.pdf"));
        const TRun run = RunTool({QStringLiteral("report"), QStringLiteral("history"), path, QStringLiteral("--clients"),
                                  QStringLiteral("32,31"), QStringLiteral("--pdf"), pdf, QStringLiteral("--language"),
                                  language});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QVERIFY(run.Out.contains(QStringLiteral("1 page(s)")));
        const QString text = PdfText(pdf);
        QVERIFY2(!text.isEmpty(), "pdftotext (poppler-utils) is needed");
        QVERIFY2(text.contains(QStringLiteral("Salon Bella")), qPrintable(text));
        for (const QString &word : expected)
            QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" missing from:\n") + text));
        // Cleo is in the database but not among the clients asked for.
        QVERIFY(!text.contains(QStringLiteral("Cleo")));
        // The clients were given as 32,31, yet Anna, number 31, must come first: the report
        // doesn't follow the order of the argument. Both names were found above, so neither index
        // can be -1.
        QVERIFY(text.indexOf(QStringLiteral("Anna Vries")) < text.indexOf(QStringLiteral("Bob Bakker")));
    }

    // Scripts read what the tool says: on a machine without a runtime folder
    // (a service, a cron job) Qt's own notes stay out of standard error.
    void speaksOnlyItsOwnWords_data()
    {
        // File names stand here without a folder; the test recognises them by their .db or .pdf
        // ending and completes them with PathOf.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::newRow("create") << QStringList{"create", "salon.db", "--demo"} << "salon.db";
        QTest::newRow("check") << QStringList{"check", "salon.db"} << "intact";
        QTest::newRow("report") << QStringList{"report", "schedule", "salon.db", "--format", "weekly", "--from",
                                               "2026-03-02", "--to", "2026-03-08", "--pdf", "week.pdf"}
                                << "page(s)";
    }
    void speaksOnlyItsOwnWords()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        // create has to make its own file and would fail on an existing one. The other commands
        // need a database, and one without added rows will do.
        if (arguments.first() != QLatin1String("create"))
            QVERIFY(CreateFilled(PathOf(QStringLiteral("salon.db")), {}).isEmpty());
        for (QString &argument : arguments) {
            if (argument.endsWith(QLatin1String(".db")) || argument.endsWith(QLatin1String(".pdf")))
                argument = PathOf(argument);
        }
        // A null array means the variable was not set at all, which differs from set but empty.
        // Testing isNull below restores either state exactly.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const TRun run = RunTool(arguments);
        // Restored before the first check, because a failing QCOMPARE or QVERIFY leaves the
        // function at once and later tests would then run without the variable.
        if (!runtime.isNull())
            qputenv("XDG_RUNTIME_DIR", runtime);
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.contains(out), qPrintable(run.Out));
        // The whole of standard error is compared, so even a single warning line from Qt fails the
        // test.
        QCOMPARE(run.Err, QString());
    }

    // The schedule as the Appointments page's preview shows it: pages by
    // format, days and dates, the salon, page numbers, the description line,
    // and one specialist's appointments when asked for.
    void reportScheduleWritesPdf_data()
    {
        // pageStarts has one entry per expected page, a text that must appear on it, so its length
        // is also the expected page count. In heading, %1 and %2 are filled with the first and
        // last date in the test.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("pageStarts");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // From 1 to 11 March at three days a page gives 1-3, 4-6, 7-9 and 10-11: four pages, the
        // last one not full.
        QTest::newRow("daily, 3 days") << QStringList{"--format", "daily", "--to", "2026-03-11", "--days", "3"}
                                       << QStringList{"01-Mar-2026", "04-Mar-2026", "07-Mar-2026", "10-Mar-2026"}
                                       << "Daily appointments schedule from %1 to %2"
                                       << QStringList{"Anna", "Bob"} << QStringList{};
        // Specialist 21 is Eva Jansen, who has Anna's appointment. Bob is booked with number 22
        // and must be absent.
        QTest::newRow("daily, one specialist")
            << QStringList{"--format", "daily", "--to", "2026-03-02", "--days", "1", "--step", "30", "--specialist", "21"}
            << QStringList{"01-Mar-2026", "02-Mar-2026"}
            << "Daily appointments schedule from %1 to %2 for Eva Jansen" << QStringList{"Anna"}
            << QStringList{"Bob"};
        // Three whole weeks: the heading names the last day printed.
        QTest::newRow("weekly") << QStringList{"--format", "weekly", "--to", "2026-03-20"}
                                << QStringList{"Page 1", "Page 2", "Page 3"}
                                << "Weekly appointments overview from %1 to %2" << QStringList{"Anna", "Bob"}
                                << QStringList{};
    }
    void reportScheduleWritesPdf()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, pageStarts);
        QFETCH(QString, heading);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // The tool writes dates in the workstation's short format, as the window does.
        const auto shortDate = [](const QString &iso) {
            return QLocale().toString(QDate::fromString(iso, Qt::ISODate), QLocale::ShortFormat);
        };
        // Daily schedules end on the day given with --to. Weekly ones fill whole weeks: from 1
        // March they run 1-7, 8-14 and 15-21, so --to 2026-03-20 still prints the 21st. Every row
        // must contain --to followed by its value.
        const QString lastShown = options.contains(QStringLiteral("weekly")) ? QStringLiteral("2026-03-21")
                                                                              : options.at(options.indexOf("--to") + 1);
        heading = heading.arg(shortDate(QStringLiteral("2026-03-01")), shortDate(lastShown));
        const QString path = PathOf(QStringLiteral("salon.db"));
        const QString failed = CreateFilled(
            path, {"INSERT INTO person (id, persontype_id, lastname, firstname) VALUES (21, 1, 'Jansen', 'Eva'), "
                   "(22, 1, 'Bos', 'Ruud'), (31, 2, 'Vries', 'Anna'), (32, 2, 'Bakker', 'Bob')",
                   "INSERT INTO treatment (id, description_short, price, duration) VALUES (7, 'Colour', 50, 45)",
                   "INSERT INTO appointment (date, client_id, employee_id, treatment_id, duration, ResourceId) VALUES "
                   "('2026-03-02T10:00:00.000', 31, 21, 7, 45, 1), ('2026-03-02T11:00:00.000', 32, 22, 7, 45, 1)",
                   "INSERT INTO Settings (Setting, Value) VALUES ('TRADENAME', 'Salon Bella'), ('GRANUL', '3')"});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString pdf = PathOf(QStringLiteral("schedule.pdf"));
        const TRun run = RunTool(QStringList{QStringLiteral("report"), QStringLiteral("schedule"), path,
                                             QStringLiteral("--from"), QStringLiteral("2026-03-01"), QStringLiteral("--pdf"),
                                             pdf, QStringLiteral("--language"), QStringLiteral("E")}
                                 + options);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QVERIFY(run.Out.contains(QStringLiteral("%1 page(s)").arg(pageStarts.size())));
        // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the
        // last page. SkipEmptyParts drops it, which the page count below needs.
        const QStringList pages = PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY2(!pages.isEmpty(), "pdftotext (poppler-utils) is needed");
        QCOMPARE(pages.size(), pageStarts.size());
        for (int page = 0; page < pages.size(); ++page) {
            // Turns line breaks and runs of spaces into single spaces, so a heading that the PDF
            // text spreads over several lines is still found.
            const QString text = QString(pages.at(page)).simplified();
            QVERIFY2(text.contains(pageStarts.at(page)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Page %1").arg(page + 1)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Salon Bella")), qPrintable(text));
            QVERIFY2(text.contains(heading), qPrintable(text));
        }
        // Names are looked for in all pages together, since both appointments fall on 2 March and
        // the other pages don't show them.
        const QString all = pages.join(QLatin1Char(' '));
        for (const QString &word : present)
            QVERIFY2(all.contains(word), qPrintable(word + QStringLiteral(" missing from:\n") + all));
        for (const QString &word : absent)
            QVERIFY2(!all.contains(word), qPrintable(word + QStringLiteral(" found in:\n") + all));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the class with Q_OBJECT is declared in a .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestDbTool)
#include "test_dbtool.moc"
