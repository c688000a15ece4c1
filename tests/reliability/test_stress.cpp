// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-db stress: a run stores what it logs, and the check finds every
// way a database can differ from its log.
#include "dataadmin/DatabaseFile.h"
#include "support/TestEnvironment.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace
{
// The tool's path is compiled in through VELTRANO_DB_TOOL; callers judge a run by its exit code
// and its two outputs.
TToolRun RunTool(const QStringList &arguments)
{
    return RunProgram(QStringLiteral(VELTRANO_DB_TOOL), arguments);
}

// Runs one statement, as the SQLite driver refuses several in one exec. The connection ends with
// the function, so none from here is open when the tool runs next.
bool Execute(const QString &path, const QString &statement)
{
    TDatabaseFile file(path);
    QSqlQuery query(file.Db());
    return query.exec(statement);
}

// The first column of the first row; an invalid QVariant when the query fails or finds nothing,
// which turns into an empty string in the caller.
QVariant Value(const QString &path, const QString &statement)
{
    TDatabaseFile file(path);
    QSqlQuery query(file.Db());
    return query.exec(statement) && query.next() ? query.value(0) : QVariant();
}

// Adds the bytes as they are, without a line end, so a caller can leave a line unfinished on
// purpose.
bool Append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

// The run's first client still stored, by its key, and its id.
const char *FirstClient = "SELECT id FROM person WHERE lastname LIKE 'Stress %' ORDER BY id LIMIT 1";
// The same filter and order as FirstClient, so both speak of the same row. substr from 2 drops the
// first character of the first name and leaves the key that the log writes after "client=".
const char *FirstClientKey = "SELECT substr(firstname, 2) FROM person WHERE lastname LIKE 'Stress %' ORDER BY id LIMIT 1";
} // namespace

// One short run of the tool makes a database and its log, once for all tests. Each test gets its
// own copy of the pair, changes one of the two or neither, and judges the check by its exit code.
class TestStress : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // The base pair is written in initTestCase and only copied afterwards; the tests change the
    // case pair below.
    QString m_baseDb;
    QString m_baseLog;
    QString m_db;
    QString m_log;

    QString PathOf(const QString &name) const { return QDir(env.Folder()).filePath(name); }
    TToolRun Check() const { return RunTool({QStringLiteral("stress"), m_db, QStringLiteral("--check"), QStringLiteral("--log"), m_log}); }

private slots:
    void initTestCase()
    {
        m_baseDb = PathOf(QStringLiteral("base.db"));
        m_baseLog = PathOf(QStringLiteral("base.log"));
        QCOMPARE(RunTool({QStringLiteral("create"), m_baseDb, QStringLiteral("--demo")}).ExitCode, 0);
        const TToolRun run = RunTool({QStringLiteral("stress"), m_baseDb, QStringLiteral("--seconds"), QStringLiteral("2"),
                                      QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--log"), m_baseLog});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QVERIFY2(run.Out.contains(QLatin1String("0 refused")), qPrintable(run.Out));
    }

    void init()
    {
        m_db = PathOf(QStringLiteral("case.db"));
        m_log = PathOf(QStringLiteral("case.log"));
        // QFile::copy does not overwrite, so the pair of the previous test has to go first.
        QFile::remove(m_db);
        QFile::remove(m_log);
        QVERIFY(QFile::copy(m_baseDb, m_db));
        QVERIFY(QFile::copy(m_baseLog, m_log));
        // A copy takes over the permissions of its source, and the tests must be able to write to
        // this one.
        QFile::setPermissions(m_db, QFile::ReadOwner | QFile::WriteOwner);
    }

    void runStoredEveryChangeItLogged()
    {
        // Appointments were booked, changed and deleted, clients added.
        QFile log(m_log);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // The spaces and the line end make each operation match as a word: " client\n" finds an
        // added client but not the "client=" of a booking.
        for (const char *op : {" book ", " move ", " change ", " delete ", " client\n"})
            QVERIFY2(text.contains(op), op);
        QVERIFY(!text.contains("\nfail "));
        const TToolRun run = Check();
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        QVERIFY2(run.Out.contains(QLatin1String("all present")), qPrintable(run.Out));
    }

    void checkFindsTheFault_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("exitCode");
        // The exit code tells the kind of fault: 7 for a logged change that is gone or differs, 8
        // for one stored twice, 9 for card points that do not add up.
        QTest::newRow("appointment lost") << "DELETE FROM appointment WHERE id = (SELECT max(id) FROM appointment)" << 7;
        QTest::newRow("appointment moved back")
            << "UPDATE appointment SET date = '2030-06-01T10:00:00.000' WHERE id = (SELECT max(id) FROM appointment)" << 7;
        // One cent is the smallest difference the log can show, as it holds prices in whole cents.
        QTest::newRow("price changed")
            << "UPDATE appointment SET price = price + 0.01 WHERE id = (SELECT max(id) FROM appointment)" << 7;
        // The copy gets a new id but keeps every other listed value, the note included.
        QTest::newRow("appointment stored twice")
            << "INSERT INTO appointment (date, client_id, employee_id, treatment_id, duration, price, note, ResourceId)"
               " SELECT date, client_id, employee_id, treatment_id, duration, price, note, ResourceId FROM appointment"
               " WHERE id = (SELECT max(id) FROM appointment)"
            << 8;
        QTest::newRow("client stored twice")
            << "INSERT INTO person (persontype_id, lastname, firstname) SELECT persontype_id, lastname, firstname"
               " FROM person WHERE id = (" + QString::fromLatin1(FirstClient) + ")"
            << 8;
        // The appointments stay as they are while an existing card gains a point, so 4 points
        // become 5.
        QTest::newRow("card points off by one")
            << "INSERT INTO clientcard (person_id, points) VALUES ((" + QString::fromLatin1(FirstClient) + "), 0)"
               " ON CONFLICT (person_id) DO UPDATE SET points = points + 1"
            << 9;
    }

    void checkFindsTheFault()
    {
        QFETCH(QString, statement);
        QFETCH(int, exitCode);
        QVERIFY(Execute(m_db, statement));
        const TToolRun run = Check();
        QVERIFY2(run.ExitCode == exitCode, qPrintable(run.Err));
        QVERIFY(!run.Err.isEmpty());
    }

    // A change under way when the run was killed may be stored or not, but
    // never half: a booking without its card point is a fault.
    void changeUnderWayIsStoredWholeOrNotAtAll_data()
    {
        // The statements hold %1 for the run's tag and a semicolon between two changes; the test
        // fills in the one and splits at the other. The % in LIKE 'Stress %' is followed by a
        // quote, so arg leaves it alone.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("not stored") << QString() << 0;
        // The row agrees with the announced booking: 12.5 is cents=1250, the note ends in the same
        // number 999999, and the employee and treatment left out are empty in the log too.
        QTest::newRow("stored with its point")
            << "INSERT INTO appointment (date, client_id, duration, price, note) VALUES"
               " ('2031-02-03T10:00:00.000', (" + QString::fromLatin1(FirstClient) + "), 30, 12.5, '%1:999999');"
               "UPDATE clientcard SET points = points + 1 WHERE person_id = (" + QString::fromLatin1(FirstClient) + ")"
            << 0;
        QTest::newRow("stored without its point")
            << "INSERT INTO appointment (date, client_id, duration, price, note) VALUES"
               " ('2031-02-03T10:00:00.000', (" + QString::fromLatin1(FirstClient) + "), 30, 12.5, '%1:999999')"
            << 9;
    }

    void changeUnderWayIsStoredWholeOrNotAtAll()
    {
        QFETCH(QString, statement);
        QFETCH(int, exitCode);
        // "Stress " has seven characters, so substr from 8 gives what follows it: "Stress ab"
        // gives "ab", and the note becomes "ab:999999".
        const QString tag = Value(m_db, QString::fromLatin1(FirstClient).replace(QLatin1String("SELECT id"),
                                                                                  QLatin1String("SELECT substr(lastname, 8)")))
                                .toString();
        const QString key = Value(m_db, QString::fromLatin1(FirstClientKey)).toString();
        QVERIFY(!tag.isEmpty() && !key.isEmpty());
        // Every appointment on the first client: the card exists and holds its points.
        QVERIFY(Execute(m_db, "INSERT OR IGNORE INTO clientcard (person_id, points) VALUES ((" + QString::fromLatin1(FirstClient) + "), 0)"));
        // The run was killed after announcing one more booking.
        QVERIFY(Append(m_log, QStringLiteral("try 999999 book cents=1250 client=%1 date=2031-02-03T10:00:00.000"
                                             " duration=30 employee= treatment=\n")
                                  .arg(key).toUtf8()));
        // The empty statement of "not stored" gives no parts, so the database stays as it was.
        for (const QString &part : statement.arg(tag).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY2(Execute(m_db, part), qPrintable(part));
        const TToolRun run = Check();
        QVERIFY2(run.ExitCode == exitCode, qPrintable(run.Err + run.Out));
    }

    void lineCutShortByAKillIsIgnored()
    {
        // No line end follows, which is what tells a line cut short from a damaged one.
        QVERIFY(Append(m_log, "ok 1"));
        const TToolRun run = Check();
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    }

    void damagedLogIsRefused()
    {
        // This line is complete, so it cannot pass for one cut short and the whole log is refused.
        QVERIFY(Append(m_log, "ok not-a-number\n"));
        const TToolRun run = Check();
        QCOMPARE(run.ExitCode, 6);
        QVERIFY2(run.Err.contains(QLatin1String("damaged at line")), qPrintable(run.Err));
    }

    void wrongUseIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no seconds") << QStringList{QStringLiteral("stress"), QStringLiteral("x.db")};
        QTest::newRow("zero seconds") << QStringList{QStringLiteral("stress"), QStringLiteral("x.db"), QStringLiteral("--seconds"), QStringLiteral("0")};
        QTest::newRow("check without log") << QStringList{QStringLiteral("stress"), QStringLiteral("x.db"), QStringLiteral("--check")};
        // The seconds are valid here, which leaves the seed as the one wrong argument.
        QTest::newRow("seed not a number") << QStringList{QStringLiteral("stress"), QStringLiteral("x.db"), QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("x")};
    }

    void wrongUseIsRefused()
    {
        QFETCH(QStringList, arguments);
        QCOMPARE(RunTool(arguments).ExitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TestStress)
#include "test_stress.moc"
