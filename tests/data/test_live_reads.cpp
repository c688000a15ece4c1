// SPDX-License-Identifier: GPL-3.0-or-later
// Another desk's change on a server is read again here only by the data sets
// that show its table, through their lookups too, and the planner is asked to
// load again only when its blocks show it.
#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "data/DataModule.h"
#include "data/TableReach.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "support/ScriptedUiServices.h"
#include "support/StatementLog.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace
{
// The salon both desks start on.
struct TSalon {
    // Ids the database handed out in MakeSalon(); they stay 0 until its INSERTs have run.
    int client = 0;
    int specialist = 0;
    int treatment = 0;
    int appointment = 0;
};

// One change made at the other desk, and how this desk shows it.
struct TChange {
    // Also the name of the data row in changeIsReadWhereItShows().
    const char *name;
    // Returns false when the change could not be made, which fails the test before it waits for
    // any news of it.
    std::function<bool(TDataModule1 &there, const TSalon &salon)> make;
    // Takes the desk as non-const because some checks use Locate(), which moves the current row.
    std::function<bool(TDataModule1 &here, const TSalon &salon)> shown;
};

// The time of the appointment MakeSalon() inserts, where it is written out as text. OpenAsShown()
// filters from a day before to a day after it, so these places have to change together.
const QDateTime Morning(QDate(2026, 3, 2), QTime(10, 0));

// Changes one field of the row with this id and saves it. If the row is not found, no edit is
// begun and the result is false.
bool Rename(TDataSet &dataSet, int id, const QString &field, const QString &value)
{
    if (!dataSet.Locate(QStringLiteral("id"), id) || !dataSet.Edit())
        return false;
    dataSet.SetValue(field, value);
    return dataSet.Post();
}

// Reads a field of the salon's appointment by its id, so the answer does not depend on the current
// row. Through the const reference only const members can be called.
QVariant AppointmentValue(TDataModule1 &here, const TSalon &salon, const QString &field)
{
    const TDataSet &appointments = here.Appointments;
    return appointments.Lookup(QStringLiteral("id"), salon.appointment, field);
}

// The order counts: changeIsReadWhereItShows_data() pairs each entry with its expectation by
// position, so a new change needs its expectation at the same place. The list is static, so
// references into it stay valid for the whole run.
const QList<TChange> &Changes()
{
    static const QList<TChange> changes{
        {"appointment booked",
         [](TDataModule1 &there, const TSalon &salon) {
             // Resource 1 and 11:00 on the same day fall within the planner filter of
             // OpenAsShown(), and the client is the one whose history is open. Both data sets
             // therefore go from one row to two.
             TDataSet &appointments = there.Appointments;
             appointments.Append();
             appointments.SetValue(QStringLiteral("client_id"), salon.client);
             appointments.SetValue(QStringLiteral("date"), Morning.addSecs(3600));
             appointments.SetValue(QStringLiteral("duration"), 30);
             appointments.SetValue(QStringLiteral("ResourceId"), 1);
             return appointments.Post();
         },
         [](TDataModule1 &here, const TSalon &) {
             return here.Appointments.RecordCount() == 2 && here.ClientHistory.RecordCount() == 2;
         }},
        {"client renamed",
         [](TDataModule1 &there, const TSalon &salon) {
             return Rename(there.Clients, salon.client, QStringLiteral("lastname"), QStringLiteral("Renamed"));
         },
         [](TDataModule1 &here, const TSalon &salon) {
             // The client's name shows in three places: the client list, the list of all persons
             // and the description built for the appointment. Each must have the new name.
             return here.Clients.Lookup(QStringLiteral("id"), salon.client, QStringLiteral("lastname")) == QStringLiteral("Renamed")
                    && here.Persons.Lookup(QStringLiteral("id"), salon.client, QStringLiteral("lastname")) == QStringLiteral("Renamed")
                    && AppointmentValue(here, salon, QStringLiteral("Description")).toString().contains(QStringLiteral("Renamed"));
         }},
        {"specialist renamed",
         [](TDataModule1 &there, const TSalon &salon) {
             return Rename(there.Hairdressers, salon.specialist, QStringLiteral("lastname"), QStringLiteral("Renamed"));
         },
         [](TDataModule1 &here, const TSalon &salon) {
             // Value() reads the current row of the history, which OpenAsShown() placed on the
             // client's appointment. The check therefore also needs that row to remain current
             // when the data is read again.
             return AppointmentValue(here, salon, QStringLiteral("Hairdresser")).toString().contains(QStringLiteral("Renamed"))
                    && here.ClientHistory.Value(QStringLiteral("Hairdresser")) == QStringLiteral("Renamed");
         }},
        {"specialist's colour",
         [](TDataModule1 &there, const TSalon &salon) { return there.SetEmployeeCategory(salon.specialist, 7); },
         [](TDataModule1 &here, const TSalon &salon) {
             return AppointmentValue(here, salon, QStringLiteral("EmployeeCategory")) == 7;
         }},
        {"treatment renamed",
         [](TDataModule1 &there, const TSalon &salon) {
             return Rename(there.Treatments, salon.treatment, QStringLiteral("description_short"), QStringLiteral("Perm"));
         },
         [](TDataModule1 &here, const TSalon &salon) {
             return AppointmentValue(here, salon, QStringLiteral("Treatment")) == QStringLiteral("Perm")
                    && here.ClientHistory.Value(QStringLiteral("Treatment")) == QStringLiteral("Perm");
         }},
        {"task added",
         [](TDataModule1 &there, const TSalon &) {
             there.Tasks.Append();
             there.Tasks.SetValue(QStringLiteral("ResourceID"), 1);
             there.Tasks.SetValue(QStringLiteral("Description"), QStringLiteral("Order dye"));
             return there.Tasks.Post();
         },
         [](TDataModule1 &here, const TSalon &) {
             return here.Tasks.Locate(QStringLiteral("Description"), QStringLiteral("Order dye"));
         }},
        {"card points",
         [](TDataModule1 &there, const TSalon &salon) { return there.AddCardPoints(salon.client, 3); },
         [](TDataModule1 &here, const TSalon &salon) {
             // The card starts with 5 points in MakeSalon(), and 5 + 3 = 8.
             return here.ClientCards.Lookup(QStringLiteral("person_id"), salon.client, QStringLiteral("points")) == 8;
         }},
        {"setting",
         [](TDataModule1 &there, const TSalon &) { return there.SetSetting(QStringLiteral("DAY_START"), QStringLiteral("8")); },
         [](TDataModule1 &here, const TSalon &) { return here.GetSetting(QStringLiteral("DAY_START")) == QStringLiteral("8"); }},
        {"client deleted",
         [](TDataModule1 &there, const TSalon &salon) {
             return there.Clients.Locate(QStringLiteral("id"), salon.client) && there.Clients.Delete();
         },
         [](TDataModule1 &here, const TSalon &salon) {
             // Deleting the client takes the appointment and the card along, so four data sets
             // must have lost their rows, not just the client list.
             return here.Appointments.IsEmpty() && here.ClientHistory.IsEmpty()
                    && !here.Clients.Locate(QStringLiteral("id"), salon.client)
                    && !here.ClientCards.Locate(QStringLiteral("person_id"), salon.client);
         }},
        {"treatment deleted",
         [](TDataModule1 &there, const TSalon &salon) {
             return there.Treatments.Locate(QStringLiteral("id"), salon.treatment) && there.Treatments.Delete();
         },
         [](TDataModule1 &here, const TSalon &salon) {
             // The appointment outlives its treatment: the reference becomes null and the note
             // keeps the old name, "Cut". The salon has one treatment, so the list must be empty.
             return AppointmentValue(here, salon, QStringLiteral("treatment_id")).isNull()
                    && AppointmentValue(here, salon, QStringLiteral("note")).toString().contains(QStringLiteral("Cut"))
                    && here.Treatments.IsEmpty();
         }},
    };
    return changes;
}

// Every table or view the data sets of a desk read.
const QStringList ShownSources{
    QStringLiteral("employeeinfo"), QStringLiteral("clientcard"), QStringLiteral("hairdressers"),
    QStringLiteral("clients"), QStringLiteral("tasks"), QStringLiteral("treatment"),
    QStringLiteral("resources"), QStringLiteral("appointment"), QStringLiteral("settings")};

// Gives the first column of all rows as text. A failed query returns its error message as the only
// item, so it shows up in the comparison instead of passing for an empty result.
QStringList Column(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    QStringList values;
    if (!query.exec(sql))
        return {query.lastError().text()};
    while (query.next())
        values.append(query.value(0).toString());
    return values;
}
} // namespace

// Two data modules in one process play two desks on the same server database: there makes a
// change, and here must show it after hearing of it. The statement log of here tells which tables
// were read again, and a signal tells whether the planner has to reload. The last test compares
// the declared links between tables with the server's catalogue, because a link missing there
// would leave old data on the screen.
class TestLiveReads : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

    // A fresh database with one of everything, its address the DBFILE.
    TSalon MakeSalon(const QString &name)
    {
        const QString address = TestServer::FreshDatabase(name);
        QString error;
        // Ends the run with qFatal() because QVERIFY returns without a value and cannot be used in
        // a function that returns one.
        if (!CreateDatabase(address, &error))
            qFatal("%s", qPrintable(error));
        // Clearing comes first, or it would wipe the DBFILE written next.
        env.ClearMachineStore();
        WriteRegistryValue(QStringLiteral("DBFILE"), address);
        TDatabaseFile file(address);
        QSqlDatabase &db = file.Db();
        // Runs a statement that must yield a row and returns its first column. Every INSERT below
        // therefore needs a RETURNING clause, even where the result is not used; without one
        // next() fails and the run ends.
        auto id = [&db](const QString &sql) {
            QSqlQuery query(db);
            if (!query.exec(sql) || !query.next())
                qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
            return query.value(0).toInt();
        };
        TSalon salon;
        salon.client = id(QStringLiteral("INSERT INTO person (persontype_id, firstname, lastname) VALUES (2, 'Anna', 'Vries') RETURNING id"));
        salon.specialist = id(QStringLiteral("INSERT INTO person (persontype_id, firstname, lastname) VALUES (1, 'Eva', 'Smit') RETURNING id"));
        salon.treatment = id(QStringLiteral("INSERT INTO treatment (description_short, duration) VALUES ('Cut', 30) RETURNING id"));
        // Comes after the client, the specialist and the treatment because it needs their ids.
        salon.appointment = id(QStringLiteral("INSERT INTO appointment (date, client_id, employee_id, treatment_id, duration, resourceid) "
                                              "VALUES ('2026-03-02 10:00', %1, %2, %3, 30, 1) RETURNING id")
                                   .arg(salon.client).arg(salon.specialist).arg(salon.treatment));
        id(QStringLiteral("INSERT INTO clientcard (person_id, points) VALUES (%1, 5) RETURNING person_id").arg(salon.client));
        id(QStringLiteral("INSERT INTO employeeinfo (employee_id, category) VALUES (%1, 2) RETURNING employee_id").arg(salon.specialist));
        id(QStringLiteral("INSERT INTO tasks (resourceid, description) VALUES (1, 'Sweep') RETURNING recordid"));
        return salon;
    }

    // Opens what a desk's window shows: the planner's day, the client's
    // history and the tasks besides what opens with the data module.
    static bool OpenAsShown(TDataModule1 &desk, const TSalon &salon)
    {
        // The filters are set before the data sets open, so only the rows to be shown are loaded:
        // the planner from 10:00 on 1 March to 10:00 on 3 March. Locate() gives the history a
        // current row, which some of the checks in Changes() read. The chain stops at the first
        // step that fails.
        return desk.Open()
               && desk.Appointments.SetFilter(QStringLiteral("resourceid = ? AND date >= ? AND date <= ?"),
                                              {1, Morning.addDays(-1), Morning.addDays(1)})
               && desk.Appointments.Open()
               && desk.ClientHistory.SetFilter(QStringLiteral("client_id = ?"), {salon.client})
               && desk.ClientHistory.Open() && desk.ClientHistory.Locate(QStringLiteral("client_id"), salon.client)
               && desk.Tasks.Open();
    }

private slots:
    void initTestCase()
    {
        VELTRANO_SKIP_WITHOUT_SERVER();
        QVERIFY2(TestServer::OnServer(), "runs on the test server only (see tests/CMakeLists.txt)");
        SetLanguageCode(QStringLiteral("E"));
    }

    void changeIsReadWhereItShows_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<bool>("planner");
        // Either kind of person being renamed is expected to cause a new read of both lists and of
        // the appointments that show the name.
        const QStringList persons{QStringLiteral("clients"), QStringLiteral("hairdressers"), QStringLiteral("appointment")};
        // One entry for each change, in the order of Changes(): the sources that must be read
        // again, and whether the planner must reload. Sources left out must not be read at all. A
        // deleted client also brings in the card and colour tables, even though this client has no
        // colour.
        const QList<std::tuple<QStringList, bool>> expected{
            {{QStringLiteral("appointment")}, true},
            {persons, true},
            {persons, true},
            // The persons show the specialists' colours too.
            {{QStringLiteral("employeeinfo"), QStringLiteral("appointment"), QStringLiteral("clients")}, true},
            {{QStringLiteral("treatment"), QStringLiteral("appointment")}, true},
            {{QStringLiteral("tasks")}, false},
            {{QStringLiteral("clientcard")}, false},
            {{QStringLiteral("settings")}, false},
            {persons + QStringList{QStringLiteral("clientcard"), QStringLiteral("employeeinfo")}, true},
            {{QStringLiteral("treatment"), QStringLiteral("appointment")}, true},
        };
        // Catches a change added without its expectation, which would otherwise pair entries
        // wrongly or run past the end of the list.
        QCOMPARE(expected.size(), Changes().size());
        // The row carries the position of the change rather than the change itself, and the test
        // looks it up in Changes() again.
        for (int i = 0; i < Changes().size(); ++i)
            QTest::newRow(Changes().at(i).name) << i << std::get<0>(expected.at(i)) << std::get<1>(expected.at(i));
    }
    void changeIsReadWhereItShows()
    {
        QFETCH(int, change);
        QFETCH(QStringList, read);
        QFETCH(bool, planner);
        const TChange &what = Changes().at(change);
        const TSalon salon = MakeSalon(QStringLiteral("reach%1").arg(change));
        // Declared before the desks, so it is destroyed after them and outlives whatever they do
        // while closing.
        TScriptedUiServices ui;
        TDataModule1 here;
        TDataModule1 there;
        QVERIFY(OpenAsShown(here, salon) && OpenAsShown(there, salon));
        QVERIFY(here.Appointments.Locate(QStringLiteral("id"), salon.appointment));
        TStatementLog log;
        // Watching begins after both desks have opened, so that their first loading is not counted
        // as reading again. Only the connection of here is watched.
        log.Watch(here.Session().Database());
        QSignalSpy arrived(&here, &TDataModule1::OtherDesksChangesRead);
        QSignalSpy reload(&here, &TDataModule1::PlannerReloadRequested);

        QVERIFY(what.make(there, salon));
        // Keeps the event loop running while it waits, which the news from the other desk needs in
        // order to arrive.
        QTRY_COMPARE(arrived.count(), 1);

        // Runs before the reads are counted, so a statement that a shown function ran on this
        // desk's connection would land in the log too. These functions should keep to data that is
        // already loaded.
        QVERIFY(what.shown(here, salon));
        // Checks both directions: a source missing from the log would leave old data on the
        // screen, and one that is there without need is wasted reading.
        for (const QString &source : ShownSources) {
            if (read.contains(source))
                QVERIFY2(log.Reads(source) > 0, qPrintable(source));
            else
                QVERIFY2(log.Reads(source) == 0, qPrintable(source + QStringLiteral(" read again")));
        }
        // Only whether a reload was asked for matters, not how many times.
        QCOMPARE(reload.count() > 0, planner);
        QVERIFY2(ui.messages.size() <= 1, "at most the other desk's delete question");
    }

    // The current row and an edit under way stay as they were while another
    // desk's change to their table is read.
    void currentRowAndEditKept()
    {
        const TSalon salon = MakeSalon(QStringLiteral("reachkept"));
        TScriptedUiServices ui;
        TDataModule1 here;
        TDataModule1 there;
        QVERIFY(OpenAsShown(here, salon) && OpenAsShown(there, salon));
        QVERIFY(here.Hairdressers.Locate(QStringLiteral("id"), salon.specialist));
        QVERIFY(here.Clients.Locate(QStringLiteral("id"), salon.client) && here.Clients.Edit());
        // Not posted, so the text exists only in this desk's edit and would be lost if the row
        // were simply loaded again.
        here.Clients.SetValue(QStringLiteral("firstname"), QStringLiteral("typing"));
        QSignalSpy arrived(&here, &TDataModule1::OtherDesksChangesRead);

        there.Clients.Append();
        // The name comes before "Smit" and "Vries" in the alphabet, so in a list sorted by name
        // the new row lands in front and a row remembered by its position would become a different
        // one.
        there.Clients.SetValue(QStringLiteral("lastname"), QStringLiteral("Aalders"));
        QVERIFY(there.Clients.Post());
        QTRY_COMPARE(arrived.count(), 1);

        QCOMPARE(here.Clients.State(), TDataSetState::Edit);
        QCOMPARE(here.Clients.Value(QStringLiteral("firstname")).toString(), QStringLiteral("typing"));
        QCOMPARE(here.Hairdressers.Value(QStringLiteral("id")).toInt(), salon.specialist);
        // Shows that the change was really read here; without this the checks above would also
        // pass if nothing had happened.
        QVERIFY(here.Persons.Locate(QStringLiteral("lastname"), QStringLiteral("Aalders")));
        QVERIFY(ui.messages.isEmpty());
    }

    // The tables behind each view and what the database changes by itself
    // are what the server's catalogue says.
    void reachMatchesTheSchema()
    {
        const QString address = TestServer::FreshDatabase(QStringLiteral("reachschema"));
        QString error;
        QVERIFY2(CreateDatabase(address, &error), qPrintable(error));
        TDatabaseFile file(address);
        QSqlDatabase &db = file.Db();
        // The kind 'v' selects views, and the schema condition leaves out the server's own.
        const QStringList views = Column(db, QStringLiteral(
            "SELECT relname FROM pg_class WHERE relkind = 'v' AND relnamespace = current_schema()::regnamespace"));
        // With no views the loop below would check nothing and still pass.
        QVERIFY(!views.isEmpty());
        for (const QString &view : views) {
            // PostgreSQL stores a view's query as a rewrite rule and records in pg_depend what
            // that rule uses. Following those entries to pg_class gives the relations the view
            // reads. DISTINCT is needed because a relation can be recorded once per column, and
            // the last condition drops the view itself, on which its rule depends as well.
            QStringList read = Column(db, QStringLiteral(
                "SELECT DISTINCT t.relname FROM pg_rewrite r JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass "
                "AND d.objid = r.oid AND d.refclassid = 'pg_class'::regclass JOIN pg_class t ON t.oid = d.refobjid "
                "WHERE r.ev_class = '%1'::regclass AND t.oid <> r.ev_class").arg(view));
            QStringList declared = TablesBehind(view);
            // Both lists are sorted because QCOMPARE also compares the order, and neither side
            // promises one.
            read.sort();
            declared.sort();
            QCOMPARE(declared, read);
        }
        // Rows removed or changed with a deleted row of another table; no
        // key is changed along with another's.
        QVERIFY(Column(db, QStringLiteral("SELECT conname FROM pg_constraint WHERE contype = 'f' "
                                          "AND confupdtype IN ('c', 'n', 'd')")).isEmpty());
        // Each text names the table referred to first and the table holding the key second. A key
        // in clientcard that cascades from person, for example, would give "person clientcard".
        const QStringList along = Column(db, QStringLiteral(
            "SELECT confrelid::regclass::text || ' ' || conrelid::regclass::text FROM pg_constraint "
            "WHERE contype = 'f' AND confdeltype IN ('c', 'n', 'd')"));
        for (const QString &pair : along) {
            const QStringList tables = pair.split(QLatin1Char(' '));
            // Checks one direction only: the declared list may name more tables than the keys do,
            // since triggers can change others.
            QVERIFY2(TablesChangedWithDeletion(tables.at(0)).contains(tables.at(1)), qPrintable(pair));
        }
        // Triggers run after a change may change other tables: only after
        // a deletion, of a table that says what it changes (those run
        // before only check the row).
        const QStringList triggered = Column(db, QStringLiteral(
            "SELECT tgrelid::regclass::text || ' ' || (tgtype & 28)::text FROM pg_trigger "
            "WHERE NOT tgisinternal AND (tgtype & 2) = 0"));
        QVERIFY(!triggered.isEmpty());
        for (const QString &trigger : triggered) {
            const QStringList parts = trigger.split(QLatin1Char(' '));
            // An 8 means the trigger runs on deletion alone; one that also ran on update would
            // give 8 + 16 = 24 and fail here.
            QCOMPARE(parts.at(1), QStringLiteral("8"));
            // Only asks that some table is declared, because the catalogue does not say what a
            // trigger's function changes. Whether the declared list is complete has to be checked
            // by hand when such a function is altered.
            QVERIFY2(!TablesChangedWithDeletion(parts.at(0)).isEmpty(), qPrintable(trigger));
        }
    }
};

QTEST_MAIN(TestLiveReads)
#include "test_live_reads.moc"
