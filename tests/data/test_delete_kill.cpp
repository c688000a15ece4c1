// SPDX-License-Identifier: GPL-3.0-or-later
// A deletion that takes clean-up with it (a treatment noted in and cleared
// from its appointments, a specialist cleared from them, a client's
// appointments and card removed) is one transaction: killing the process at
// any moment leaves either all of the old state or all of the new one.
#include "dataadmin/DatabaseSchema.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

namespace {

// Must stay even. The clients take turns row by row, so 10000 gives each exactly 5000, and the
// checks compare with Appointments / 2; an odd number would give OtherClient one row more than
// that. Fewer rows also shorten the deletion and leave less time in which a kill can land inside
// it.
constexpr int Appointments = 10000;
constexpr int Treatment = 1;
// Specialist, Client and OtherClient are ids in the same table, person, so these three must
// differ. Treatment may share the value 1 because it lives in a table of its own.
constexpr int Specialist = 1;
constexpr int Client = 2;
constexpr int OtherClient = 3;
// Kills per kind of deletion; each restarts the driver on a fresh copy.
constexpr int Kills = 6;

// Runs statements on a database file through a connection of its own.
class TFile
{
public:
    // The counter gives each object its own connection name, because addDatabase() replaces an
    // existing connection of the same name.
    explicit TFile(const QString &path) : m_name(QStringLiteral("check-%1").arg(++s_next))
    {
        // The handle is local so that none is left when the destructor removes the connection; Qt
        // warns about a connection that is still in use. A failed open is noticed later, when
        // Value() returns an invalid QVariant or Run() returns false.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~TFile() { QSqlDatabase::removeDatabase(m_name); }

    // Gives the first column of the first row. A failed statement and an empty result both give an
    // invalid QVariant, whose empty text matches none of the expected states.
    QVariant Value(const QString &statement)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        if (!query.exec(statement) || !query.next())
            return {};
        return query.value(0);
    }
    bool Run(const QString &statement)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        return query.exec(statement);
    }

private:
    static inline int s_next = 0;
    QString m_name;
};

// What the deletion of one kind touches, as one line.
QString StateQuery(const QString &kind)
{
    // The three counts become one text, so a half-done deletion differs from both expected texts.
    // Before the treatment is deleted it reads "1 10000 0", afterwards "0 0 10000". One arg()
    // fills every %1, and the % of the LIKE pattern stays because no digit follows it.
    if (kind == QStringLiteral("treatment"))
        return QStringLiteral("SELECT (SELECT count(*) FROM treatment WHERE id = %1) || ' ' || "
                              "(SELECT count(*) FROM appointment WHERE treatment_id = %1) || ' ' || "
                              "(SELECT count(*) FROM appointment WHERE note LIKE '%\"Perm\" has been deleted.')")
            .arg(Treatment);
    if (kind == QStringLiteral("specialist"))
        return QStringLiteral("SELECT (SELECT count(*) FROM person WHERE id = %1) || ' ' || "
                              "(SELECT count(*) FROM EmployeeInfo WHERE employee_id = %1) || ' ' || "
                              "(SELECT count(*) FROM appointment WHERE employee_id = %1)")
            .arg(Specialist);
    return QStringLiteral("SELECT (SELECT count(*) FROM person WHERE id = %1) || ' ' || "
                          "(SELECT count(*) FROM clientcard WHERE person_id = %1) || ' ' || "
                          "(SELECT count(*) FROM appointment WHERE client_id = %1)")
        .arg(Client);
}

} // namespace

// Each data row first lets the driver finish once, to check the end state and measure the time,
// and then kills it Kills times at random moments. Every run works on a new copy of the database
// that initTestCase() builds once, so FreshCopy() has to come before StartDriver().
class TestDeleteKill : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    QString pristine;

    QString Work() const { return env.Folder() + QStringLiteral("/work.db"); }

    void FreshCopy()
    {
        // QFile::copy() does not overwrite, so the old file has to go first. If it could not be
        // removed, the copy fails and QVERIFY reports it.
        QFile::remove(Work());
        // SQLite rolls a leftover journal back into the database beside it, so one from a killed
        // run must not meet the new copy.
        QFile::remove(Work() + QStringLiteral("-journal"));
        QVERIFY(QFile::copy(pristine, Work()));
    }

    // Starts the driver and waits until it is about to delete.
    void StartDriver(QProcess &driver, const QString &kind, int id)
    {
        driver.start(QStringLiteral(VELTRANO_DELETE_DRIVER), {Work(), kind, QString::number(id)});
        QVERIFY(driver.waitForStarted());
        // Output can arrive in pieces, so this waits for a whole line. If the driver ends or stays
        // silent for 30 seconds, its error output becomes the failure message.
        while (!driver.canReadLine())
            QVERIFY2(driver.waitForReadyRead(30000), qPrintable(driver.readAllStandardError()));
        QCOMPARE(driver.readLine().trimmed(), QByteArray("ready"));
    }

    QString State(const QString &kind)
    {
        // The connection closes on return, so the check holds no lock on the file when the driver
        // starts.
        TFile file(Work());
        return file.Value(StateQuery(kind)).toString();
    }

private slots:
    void initTestCase()
    {
        pristine = env.Folder() + QStringLiteral("/pristine.db");
        QString error;
        QVERIFY2(CreateDatabase(pristine, &error), qPrintable(error));
        TFile file(pristine);
        QVERIFY(file.Run(QStringLiteral("INSERT INTO treatment (id, description_short, price, duration) "
                                        "VALUES (%1, 'Perm', 60, 90)").arg(Treatment)));
        QVERIFY(file.Run(QStringLiteral("INSERT INTO person (id, persontype_id, lastname) VALUES "
                                        "(%1, 1, 'Smit'), (%2, 2, 'Vries'), (%3, 2, 'Bakker')")
                             .arg(Specialist).arg(Client).arg(OtherClient)));
        QVERIFY(file.Run(QStringLiteral("INSERT INTO EmployeeInfo (employee_id, category) VALUES (%1, 3)").arg(Specialist)));
        QVERIFY(file.Run(QStringLiteral("INSERT INTO clientcard (person_id, points) VALUES (%1, 4), (%2, 1)")
                             .arg(Client).arg(OtherClient)));
        // Every appointment has the treatment and the specialist; the two
        // clients take turns; some carry a note already.
        QVERIFY(file.Run(QStringLiteral(
                             "INSERT INTO appointment (date, client_id, employee_id, treatment_id, duration, price, note, ResourceId) "
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "SELECT strftime('%Y-%m-%dT%H:%M:%f', '2016-01-01 09:00', '+' || i || ' hours'), "
                             "CASE i % 2 WHEN 0 THEN %2 ELSE %3 END, %4, %5, 90, 60, "
                             "CASE WHEN i % 3 = 0 THEN 'Bring photo' END, 1 FROM n")
                             .arg(Appointments).arg(Client).arg(OtherClient).arg(Specialist).arg(Treatment)));
    }

    void killedDeletionLeavesOldOrNewState_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString all = QString::number(Appointments);
        const QString half = QString::number(Appointments / 2);
        QTest::newRow("treatment: noted in and cleared from its appointments")
            << "treatment" << Treatment << QStringLiteral("1 %1 0").arg(all) << QStringLiteral("0 0 %1").arg(all);
        QTest::newRow("specialist: cleared from the appointments, colour gone")
            << "specialist" << Specialist << QStringLiteral("1 1 %1").arg(all) << QStringLiteral("0 0 0");
        QTest::newRow("client: appointments and card gone")
            << "client" << Client << QStringLiteral("1 1 %1").arg(half) << QStringLiteral("0 0 0");
    }
    void killedDeletionLeavesOldOrNewState()
    {
        QFETCH(QString, kind);
        QFETCH(int, id);
        QFETCH(QString, before);
        QFETCH(QString, after);

        // Unkilled, the deletion reaches the new state; its length bounds the kill moments.
        FreshCopy();
        // Checking the start state first shows that a later match with the new state is the
        // driver's work.
        QCOMPARE(State(kind), before);
        QProcess driver;
        StartDriver(driver, kind, id);
        // The clock starts after "ready", so the driver's start-up is not counted, but its exit
        // is. A late kill can therefore come after the commit, which is why both states are
        // accepted.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(driver.waitForFinished(60000));
        const int length = int(clock.elapsed());
        QCOMPARE(driver.exitCode(), 0);
        QCOMPARE(State(kind), after);

        // The seed goes into the failure message, so that the same delays can be drawn again.
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        for (int round = 0; round < Kills; ++round) {
            FreshCopy();
            QProcess killed;
            StartDriver(killed, kind, id);
            // The upper bound of bounded() is exclusive: a length of 40 gives delays from 0 to 40.
            // Adding 1 also keeps the range from being empty when the deletion took 0 ms.
            const int delay = int(random.bounded(length + 1));
            QThread::msleep(ulong(delay));
            killed.kill();
            // The process has to be gone before its files are examined, or it could still be
            // writing them.
            QVERIFY(killed.waitForFinished(30000));
            const QString where = QStringLiteral("seed %1, round %2, killed after %3 of %4 ms")
                                      .arg(seed).arg(round).arg(delay).arg(length);
            // A journal left behind: killed inside the transaction, which opening rolls back.
            const bool inside = QFileInfo(Work() + QStringLiteral("-journal")).size() > 0;
            // Opened only after the journal's size was taken, since the first read rolls a
            // leftover journal back and removes it.
            TFile file(Work());
            QCOMPARE(file.Value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            const QString state = file.Value(StateQuery(kind)).toString();
            QVERIFY2(state == before || state == after, qPrintable(where + QStringLiteral(": ") + state));
            // A journal with content means the commit was not completed, so the new state would be
            // wrong here. Without a journal the kill came either before the first write or after
            // the commit, and both states are possible.
            QVERIFY2(!inside || state == before, qPrintable(where));
            // The other client's 5000 appointments must survive in the old state and in the new
            // one.
            QCOMPARE(file.Value(QStringLiteral("SELECT count(*) FROM appointment WHERE client_id = %1").arg(OtherClient))
                         .toInt(),
                     Appointments / 2);
        }
    }
};

QTEST_GUILESS_MAIN(TestDeleteKill)
#include "test_delete_kill.moc"
