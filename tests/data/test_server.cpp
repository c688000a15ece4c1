// SPDX-License-Identifier: GPL-3.0-or-later
// A salon on a database server: the tool's create, check and copy, and the
// start-up refusals for a server that cannot be used.
#include "base/Catalogue.h"
#include "base/DatabaseAddress.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "startup/StartupChecks.h"
#include "support/SalonRows.h"
#include "support/ScriptedUiServices.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"
#include "support/ToolRun.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

#include <functional>
#include <utility>

namespace
{
TToolRun RunTool(const QStringList &arguments)
{
    return RunProgram(QStringLiteral(VELTRANO_DB_TOOL), arguments);
}

// Runs whileAsked (once) while the first question is open, as events go on
// while a user reads a question.
class TSlowUser : public TScriptedUiServices
{
public:
    std::function<void()> whileAsked;

protected:
    Answer ShowMessage(const Message &message) override
    {
        if (const auto during = std::exchange(whileAsked, {}))
            during();
        return TScriptedUiServices::ShowMessage(message);
    }
};

QString SocketAddress(const QString &database, const QString &user)
{
    return QStringLiteral("postgresql:///%1?host=%2&user=%3")
        .arg(database, QString::fromUtf8(QUrl::toPercentEncoding(qEnvironmentVariable("VELTRANO_TEST_PGHOST"))), user);
}
} // namespace

class TestServerSalon : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

    // Machine settings of a desk starting in English on address.
    void SetUpStart(const QString &address)
    {
        env.ClearMachineStore();
        WriteRegistryValue(QStringLiteral("Language"), QStringLiteral("E"));
        WriteRegistryValue(QStringLiteral("DBFILE"), address);
    }

    // A new salon on the server (its address with addressTail added) as
    // this desk's DBFILE; empty when it could not be made.
    QString UseFreshSalon(const QString &name, const QString &addressTail = {})
    {
        const QString address = TestServer::FreshDatabase(name) + addressTail;
        QString error;
        if (!CreateDatabase(address, &error)) {
            qWarning("%s", qPrintable(error));
            return {};
        }
        env.ClearMachineStore();
        WriteRegistryValue(QStringLiteral("DBFILE"), address);
        return address;
    }

private slots:
    void initTestCase()
    {
        VELTRANO_SKIP_WITHOUT_SERVER();
        QVERIFY2(TestServer::OnServer(), "runs on the test server only (see tests/CMakeLists.txt)");
        SetLanguageCode(QStringLiteral("E"));
    }

    void createCheckAndRefuseSecond()
    {
        const QString address = TestServer::FreshDatabase(QStringLiteral("create"));
        const TToolRun created = RunTool({QStringLiteral("create"), address, QStringLiteral("--demo")});
        QCOMPARE(created.ExitCode, 0);
        QVERIFY2(created.Out.contains(QStringLiteral("Veltrano database, schema version %1, intact.").arg(DatabaseSchemaVersion)), qPrintable(created.Out));

        const TToolRun checked = RunTool({QStringLiteral("check"), address});
        QCOMPARE(checked.ExitCode, 0);
        QVERIFY2(checked.Out.contains(QStringLiteral("4 specialists, 40 clients")), qPrintable(checked.Out));

        const TToolRun again = RunTool({QStringLiteral("create"), address});
        QCOMPARE(again.ExitCode, 6);
        QVERIFY2(again.Err.contains(QStringLiteral("already holds tables")), qPrintable(again.Err));
        QCOMPARE(RunTool({QStringLiteral("check"), address}).Out, checked.Out);
    }

    void copyThereAndBackKeepsEveryRow()
    {
        const QString file = env.Folder() + QStringLiteral("/demo.db");
        QCOMPARE(RunTool({QStringLiteral("create"), file, QStringLiteral("--demo")}).ExitCode, 0);
        const QString address = TestServer::FreshDatabase(QStringLiteral("copy"));
        const TToolRun there = RunTool({QStringLiteral("copy"), file, address});
        QCOMPARE(there.ExitCode, 0);
        QVERIFY2(there.Out.contains(QStringLiteral("appointment: ")), qPrintable(there.Out));
        const QString back = env.Folder() + QStringLiteral("/back.db");
        QCOMPARE(RunTool({QStringLiteral("copy"), address, back}).ExitCode, 0);

        for (const auto &[table, key] : SalonTables()) {
            const QStringList original = Rows(file, table, key);
            QVERIFY2(!original.isEmpty(), qPrintable(table));
            QCOMPARE(Rows(back, table, key), original);
        }

        // The server hands out ids after the copied ones.
        TDatabaseFile server(address);
        QSqlQuery insert(server.Db());
        QVERIFY(insert.exec(QStringLiteral("INSERT INTO appointment (duration) VALUES (30) RETURNING id")));
        QVERIFY(insert.next());
        QSqlQuery highest(server.Db());
        QVERIFY(highest.exec(QStringLiteral("SELECT max(id) FROM appointment WHERE duration IS DISTINCT FROM 30 "
                                            "OR id <> ") + insert.value(0).toString()));
        QVERIFY(highest.next());
        QVERIFY(insert.value(0).toInt() > highest.value(0).toInt());
    }

    void copyNeverOverwrites()
    {
        const QString file = env.Folder() + QStringLiteral("/small.db");
        QCOMPARE(RunTool({QStringLiteral("create"), file, QStringLiteral("--demo")}).ExitCode, 0);
        const QString address = TestServer::FreshDatabase(QStringLiteral("full"));
        QCOMPARE(RunTool({QStringLiteral("create"), address}).ExitCode, 0);
        const QString before = RunTool({QStringLiteral("check"), address}).Out;

        const TToolRun onServer = RunTool({QStringLiteral("copy"), file, address});
        QCOMPARE(onServer.ExitCode, 6);
        QVERIFY2(onServer.Err.contains(QStringLiteral("already holds tables")), qPrintable(onServer.Err));
        QCOMPARE(RunTool({QStringLiteral("check"), address}).Out, before);

        const TToolRun onFile = RunTool({QStringLiteral("copy"), address, file});
        QCOMPARE(onFile.ExitCode, 3);
        QCOMPARE(RunTool({QStringLiteral("check"), file}).ExitCode, 0);
    }

    // A server database of structure version 1 (today's server schema
    // before the guards and the references), holding an appointment whose
    // specialist is gone: the start refuses it untouched and names the
    // tool; the tool upgrades it in one go, every row kept, and names the
    // appointment, as the check does.
    void olderServerDatabaseIsUpgradedByHand()
    {
        const QString file = env.Folder() + QStringLiteral("/older.db");
        QCOMPARE(RunTool({QStringLiteral("create"), file, QStringLiteral("--demo")}).ExitCode, 0);
        const QString address = TestServer::FreshDatabase(QStringLiteral("older"));
        QCOMPARE(RunTool({QStringLiteral("copy"), file, address}).ExitCode, 0);
        {
            TDatabaseFile server(address);
            QString error;
            QVERIFY2(ExecuteSqlScript(server.Db(),
                                      QStringLiteral("DROP FUNCTION guard_treatment, guard_appointment, guard_appointment_references, "
                                                     "guard_person_references, guard_treatment_references CASCADE;\n"
                                                     "ALTER TABLE person DROP CONSTRAINT person_email_check;\n"
                                                     "ALTER TABLE person ADD CONSTRAINT person_email_check CHECK (char_length(email) <= 50);\n"
                                                     "UPDATE veltrano_schema SET version = 1;\n"
                                                     "UPDATE treatment SET price = 250000 WHERE id = 1;\n"
                                                     "UPDATE appointment SET employee_id = 99999 WHERE id = 3;\n"),
                                      &error),
                     qPrintable(error));
        }
        const QStringList before = SalonRows(address);
        SetUpStart(address);
        TScriptedUiServices ui;

        QVERIFY(!StartupChecks());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).text,
                 GetText(Txt::ServerStructureOlder).arg(DatabaseDisplayName(address), QStringLiteral("1"),
                                   QString::number(DatabaseSchemaVersion), address));
        QCOMPARE(RunTool({QStringLiteral("check"), address}).ExitCode, 5);

        const TToolRun upgraded = RunTool({QStringLiteral("upgrade"), address});
        QCOMPARE(upgraded.ExitCode, 0);
        QVERIFY2(upgraded.Out.contains(QStringLiteral("upgraded from structure version 1 to %1.\n").arg(DatabaseSchemaVersion)),
                 qPrintable(upgraded.Out));
        const QString unlinked = QStringLiteral("appointment 3 names specialist 99999, which is not in the database");
        QVERIFY2(upgraded.Out.contains(unlinked), qPrintable(upgraded.Out));
        QVERIFY2(RunTool({QStringLiteral("check"), address}).Out.contains(unlinked), "check names it too");
        QCOMPARE(SalonRows(address), before);
        QVERIFY(StartupChecks());
        QCOMPARE(ui.messages.size(), 1);

        // The value stored before the guards stays and does not block an
        // edit of another column; a new one is refused.
        TDatabaseFile server(address);
        QSqlQuery edit(server.Db());
        QVERIFY2(edit.exec(QStringLiteral("UPDATE treatment SET description_short = 'Kept' WHERE id = 1")),
                 qPrintable(edit.lastError().text()));
        QVERIFY(!edit.exec(QStringLiteral("UPDATE treatment SET price = 250000 WHERE id = 2")));
        QVERIFY2(edit.lastError().databaseText().contains(QStringLiteral("treatment.price")), qPrintable(edit.lastError().databaseText()));
        // Likewise the appointment naming a gone specialist; a new one is refused.
        QVERIFY2(edit.exec(QStringLiteral("UPDATE appointment SET note = 'kept' WHERE id = 3")),
                 qPrintable(edit.lastError().text()));
        QVERIFY(!edit.exec(QStringLiteral("UPDATE appointment SET employee_id = 99999 WHERE id = 4")));
        QVERIFY2(edit.lastError().databaseText().contains(QStringLiteral("appointment.employee_id")),
                 qPrintable(edit.lastError().databaseText()));
        QVERIFY2(edit.exec(QStringLiteral("UPDATE person SET email = '%1' WHERE id = 1")
                               .arg(QString(242, QLatin1Char('m')) + QStringLiteral("@example.com"))),
                 qPrintable(edit.lastError().text()));
    }

    void unusableServerStopsTheStart_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("name");
        const QString socket = qEnvironmentVariable("VELTRANO_TEST_PGHOST");
        QTest::newRow("unreachable") << QStringLiteral("postgresql:///salon?host=%2Fno%2Fsuch%2Ffolder&user=veltrano")
                                     << Txt::DatabaseServerCannotReached << "salon on /no/such/folder:5432";
        QTest::newRow("unknown user") << SocketAddress(QStringLiteral("postgres"), QStringLiteral("nobody"))
                                      << Txt::DatabaseServerRefusedLogin
                                      << QStringLiteral("postgres on %1:5432").arg(socket);
        QTest::newRow("no such database")
            << SocketAddress(QStringLiteral("nosuchsalon"), QStringLiteral("veltrano")) << Txt::DatabaseHoldsNoVeltrano
            << QStringLiteral("nosuchsalon on %1:5432").arg(socket);
        QTest::newRow("empty database") << TestServer::FreshDatabase(QStringLiteral("empty"))
                                        << Txt::DatabaseHoldsNoVeltrano
                                        << QStringLiteral("%1_%2_empty on %3:5432")
                                               .arg(QCoreApplication::applicationName())
                                               .arg(QCoreApplication::applicationPid())
                                               .arg(socket);
        QTest::newRow("password in the address")
            << QStringLiteral("postgresql://anna:secret@db.salon.example/salon") << Txt::DatabaseAddressCannotUsed
            << "postgresql://anna@db.salon.example/salon";
        QTest::newRow("password as an option")
            << QStringLiteral("postgresql://anna@db.salon.example/salon?password=secret")
            << Txt::DatabaseAddressCannotUsed << "postgresql://anna@db.salon.example/salon";
    }
    void unusableServerStopsTheStart()
    {
        QFETCH(QString, address);
        QFETCH(int, text);
        QFETCH(QString, name);
        SetUpStart(address);
        TScriptedUiServices ui;

        QVERIFY(!StartupChecks());

        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Error);
        // The catalogue text names the server; the server's own words follow.
        const QStringList around = GetText(text).arg(name, QStringLiteral("\x01")).split(QLatin1Char('\x01'));
        const QString shown = ui.messages.at(0).text;
        QVERIFY2(shown.startsWith(around.at(0)) && shown.endsWith(around.at(1)) && shown.size() > around.join(QString()).size(),
                 qPrintable(shown));
        QVERIFY(!shown.contains(QStringLiteral("secret")));
        QCOMPARE(ReadRegistryValue(QStringLiteral("version")), QString());
    }

    void otherDesksChangesAreReadHere()
    {
        QVERIFY(!UseFreshSalon(QStringLiteral("live")).isEmpty());
        TScriptedUiServices ui;
        TDataModule1 here;
        TDataModule1 there;
        QVERIFY(here.Open() && there.Open());
        QVERIFY(here.Appointments.Open() && there.Appointments.Open());
        QSignalSpy read(&here, &TDataModule1::OtherDesksChangesRead);
        QSignalSpy reload(&here, &TDataModule1::PlannerReloadRequested);
        QSignalSpy readThere(&there, &TDataModule1::OtherDesksChangesRead);

        there.Appointments.Append();
        there.Appointments.SetValue(QStringLiteral("date"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        there.Appointments.SetValue(QStringLiteral("duration"), 30);
        QVERIFY(there.Appointments.Post());
        const int id = there.Appointments.Value(QStringLiteral("id")).toInt();

        QTRY_COMPARE(read.count(), 1);
        QCOMPARE(reload.count(), 1);
        QVERIFY(here.Appointments.Locate(QStringLiteral("id"), id));

        // An edit under way here stays as it is while the other desk's
        // change is read.
        QVERIFY(here.Appointments.Edit());
        here.Appointments.SetValue(QStringLiteral("note"), QStringLiteral("typing"));
        QVERIFY(there.Appointments.Locate(QStringLiteral("id"), id) && there.Appointments.Edit());
        there.Appointments.SetValue(QStringLiteral("duration"), 45);
        QVERIFY(there.Appointments.Post());
        QTRY_COMPARE(read.count(), 2);
        QCOMPARE(here.Appointments.State(), TDataSetState::Edit);
        QCOMPARE(here.Appointments.Value(QStringLiteral("note")).toString(), QStringLiteral("typing"));
        // Its own changes are not announced back to the desk that made them.
        QCOMPARE(readThere.count(), 0);
        QVERIFY(ui.messages.isEmpty());
    }

    // A change under way that waits for the user's answer works on the rows
    // as they were; the other desk's change is read once it is over.
    void otherDesksChangesWaitForAnOperation()
    {
        QVERIFY(!UseFreshSalon(QStringLiteral("waiting")).isEmpty());
        TSlowUser ui;
        TDataModule1 here;
        TDataModule1 there;
        QVERIFY(here.Open() && there.Open() && there.Appointments.Open());
        there.Treatments.Append();
        there.Treatments.SetValue(QStringLiteral("description_short"), QStringLiteral("Cut"));
        QVERIFY(there.Treatments.Post());
        const int cut = there.Treatments.Value(QStringLiteral("id")).toInt();
        there.Appointments.Append();
        there.Appointments.SetValue(QStringLiteral("date"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        there.Appointments.SetValue(QStringLiteral("duration"), 30);
        there.Appointments.SetValue(QStringLiteral("treatment_id"), cut);
        QVERIFY(there.Appointments.Post());
        QSignalSpy read(&here, &TDataModule1::OtherDesksChangesRead);
        QTRY_VERIFY(read.count() > 0 && here.Treatments.Locate(QStringLiteral("id"), cut));
        read.clear();

        int readWhileAsked = -1;
        ui.whileAsked = [&] {
            there.Treatments.Append();
            there.Treatments.SetValue(QStringLiteral("description_short"), QStringLiteral("Colour"));
            QVERIFY(there.Treatments.Post());
            QTest::qWait(3 * TDataModule1::OtherDesksDelayMs);
            readWhileAsked = int(read.count());
        };
        QVERIFY(here.Treatments.Delete());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(readWhileAsked, 0);
        QTRY_COMPARE(read.count(), 1);
        QVERIFY(!here.Treatments.Locate(QStringLiteral("id"), cut));
        QVERIFY(here.Treatments.Locate(QStringLiteral("description_short"), QStringLiteral("Colour")));
    }

    // A network that stops answering is noticed: a desk's connection
    // carries libpq's keepalive probes and a time limit on unanswered data,
    // and an address's own values of them win.
    void connectionWatchesTheNetwork_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::newRow("probes on") << QString() << QStringLiteral("keepalives") << QStringLiteral("1");
        QTest::newRow("first probe") << QString() << QStringLiteral("keepalives_idle") << QStringLiteral("10");
        QTest::newRow("probe interval") << QString() << QStringLiteral("keepalives_interval") << QStringLiteral("5");
        QTest::newRow("probes") << QString() << QStringLiteral("keepalives_count") << QStringLiteral("3");
        QTest::newRow("unanswered data") << QString() << QStringLiteral("tcp_user_timeout") << QStringLiteral("20000");
        QTest::newRow("address's first probe") << QStringLiteral("&keepalives_idle=60") << QStringLiteral("keepalives_idle")
                                               << QStringLiteral("60");
        QTest::newRow("address's probes off") << QStringLiteral("&keepalives=0") << QStringLiteral("keepalives")
                                              << QStringLiteral("0");
    }
    void connectionWatchesTheNetwork()
    {
        QFETCH(QString, given);
        QFETCH(QString, option);
        QFETCH(QString, value);
        QVERIFY(!UseFreshSalon(QStringLiteral("network"), given).isEmpty());
        TScriptedUiServices ui;
        TDataModule1 desk;
        QVERIFY(desk.Open());
        QCOMPARE(TestServer::ConnectionOption(desk.Session().Database(), option), value);
    }

    void usableServerStarts()
    {
        const QString address = TestServer::FreshDatabase(QStringLiteral("usable"));
        QString error;
        QVERIFY2(CreateDatabase(address, &error), qPrintable(error));
        SetUpStart(address);
        TScriptedUiServices ui;

        QVERIFY(StartupChecks());

        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(ReadRegistryValue(QStringLiteral("version")), QString::fromLatin1(ProgramVersion));
    }
};

QTEST_MAIN(TestServerSalon)
#include "test_server.moc"
