// SPDX-License-Identifier: GPL-3.0-or-later
// The record rules on a real database file: derived columns, time stamps,
// card points, colours and the guarded deletions.
#include "support/DataModuleFixture.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"

#include <QSignalSpy>

using Answer = TUiServices::Answer;

class TestDataModuleRules : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    TDataModuleFixture f{env};

    // Looked up through f.dm at each call, because init() and cleanup() start and stop the data
    // module around every test row.
    TDataSet &Appointments() { return f.dm->Appointments; }

    // Books through the data set, so the rules for new records run. The new row stays the current
    // one, and several tests edit or delete it straight afterwards without locating it. The client
    // may be null or 0 for a booking without a client.
    bool NewAppointment(const QVariant &client)
    {
        TDataSet &a = Appointments();
        a.Append();
        a.SetValue(QStringLiteral("date"), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        a.SetValue(QStringLiteral("client_id"), client);
        a.SetValue(QStringLiteral("duration"), 45);
        a.SetValue(QStringLiteral("ResourceId"), 1);
        return a.Post();
    }

    // Counts rows rather than points, to show that a client has one card at most and that none is
    // made without need.
    int CardRows(int client) { return f.Count(QStringLiteral("clientcard"), QStringLiteral("person_id = ?"), {client}); }

    // Makes ClearEmp also log each run, so a test can count runs.
    void LogClearEmpRuns()
    {
        // On the server the function is replaced as a whole, so its new body has to repeat the
        // clearing of the appointments. On SQLite the logging is added as a second step and the
        // existing first step stays as it is.
        f.Sql(QStringLiteral("CREATE TABLE ActionLog (emp INTEGER)"));
        if (TestServer::OnServer())
            f.Sql(QStringLiteral("CREATE OR REPLACE FUNCTION clearemp(emp_id integer) RETURNS void LANGUAGE sql AS $$ "
                                 "UPDATE appointment SET employee_id = NULL WHERE employee_id = clearemp.emp_id; "
                                 "INSERT INTO ActionLog (emp) VALUES (clearemp.emp_id); $$"));
        else
            f.Sql(QStringLiteral("INSERT INTO StoredAction (Name, Step, Statement) VALUES "
                                 "('ClearEmp', 2, 'INSERT INTO ActionLog (emp) VALUES (:emp_id)')"));
    }

private slots:
    void initTestCase()
    {
        SetLanguageCode(QStringLiteral("E"));
        // As the main window does at start.
        for (int term = 0; term < TermKeys().size(); ++term)
            SetTerm(Term(term), TDataModule1::SettingDefault(TermKeys().at(term)));
    }
    void init()
    {
        VELTRANO_SKIP_WITHOUT_SERVER();
        // The counts in the tests rely on starting without persons, appointments, treatments or
        // cards.
        QVERIFY(f.Start());
    }
    void cleanup() { f.Stop(); }

    void fullName_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first and last") << "Anna" << "" << "Vries" << "Anna Vries";
        QTest::newRow("with prefix") << "Anna" << "de" << "Vries" << "Anna de Vries";
        // With no first name and no prefix, no space is left in front of the last name.
        QTest::newRow("last alone") << "" << "" << "Vries" << "Vries";
        // Spaces that belong to the stored names are kept; only the one between the parts is
        // added.
        QTest::newRow("no trimming") << " Anna" << "" << "Vries " << " Anna Vries ";
        // 20 letters, the prefix with a space on either side (9) and 30 letters make 59. The cut
        // at 42 leaves 42 - 20 - 9 = 13 letters of the last name.
        QTest::newRow("cut to 42") << QString(20, QLatin1Char('f')) << "van der" << QString(30, QLatin1Char('l'))
                                   << (QString(20, QLatin1Char('f')) + " van der " + QString(13, QLatin1Char('l')));
    }
    void fullName()
    {
        QFETCH(QString, first);
        QFETCH(QString, prefix);
        QFETCH(QString, last);
        QFETCH(QString, expected);
        // The same name is stored once as a client and once as a specialist, because each of the
        // two data sets has to build the full name.
        const int client = f.AddPerson(2, last, first, prefix);
        const int specialist = f.AddPerson(1, last, first, prefix);
        QVERIFY(f.dm->RefreshAll());
        QCOMPARE(f.dm->Clients.Lookup(QStringLiteral("id"), client, QStringLiteral("full_name")).toString(), expected);
        QCOMPARE(f.dm->Hairdressers.Lookup(QStringLiteral("id"), specialist, QStringLiteral("full_name")).toString(), expected);
        // A specialist's id finds nothing among the clients, although both are rows of the person
        // table.
        QVERIFY(f.dm->Clients.Lookup(QStringLiteral("id"), specialist, QStringLiteral("full_name")).isNull());
    }

    void description_data()
    {
        QTest::addColumn<bool>("withClient");
        QTest::addColumn<bool>("withTreatment");
        QTest::addColumn<bool>("withSpecialist");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << true << true << true << "Anna de Vries for Cut (by Bo Smit)";
        QTest::newRow("client alone") << true << false << false << "Anna de Vries";
        // The word for comes with its own leading space, so without a client the text begins with
        // that space.
        QTest::newRow("no client") << false << true << true << " for Cut (by Bo Smit)";
        QTest::newRow("no treatment") << true << false << true << "Anna de Vries (by Bo Smit)";
    }
    void description()
    {
        QFETCH(bool, withClient);
        QFETCH(bool, withTreatment);
        QFETCH(bool, withSpecialist);
        QFETCH(QString, expected);
        const int client = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"), QStringLiteral("de"));
        const int specialist = f.AddPerson(1, QStringLiteral("Smit"), QStringLiteral("Bo"));
        const int treatment = f.AddTreatment(QStringLiteral("Cut"));
        // A null in place of an id leaves that part out of the description altogether, with its
        // joining word or brackets.
        const int id = f.AddAppointment(withClient ? QVariant(client) : QVariant(),
                                        withSpecialist ? QVariant(specialist) : QVariant(),
                                        withTreatment ? QVariant(treatment) : QVariant());
        QVERIFY(f.dm->RefreshAll());
        QVERIFY(Appointments().Locate(QStringLiteral("id"), id));
        QCOMPARE(Appointments().Value(QStringLiteral("Description")).toString(), expected);
        QCOMPARE(Appointments().Value(QStringLiteral("Hairdresser")).toString(),
                 withSpecialist ? QStringLiteral("Bo Smit") : QString());
    }

    void descriptionFollowsRenamedClient()
    {
        const int client = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        const int id = f.AddAppointment(client);
        QVERIFY(f.dm->RefreshAll());
        TDataSet &persons = f.dm->Persons;
        QVERIFY(persons.Locate(QStringLiteral("id"), client));
        QVERIFY(persons.Edit());
        persons.SetValue(QStringLiteral("lastname"), QStringLiteral("Jansen"));
        QVERIFY(persons.Post());
        // Appointments is not refreshed after the rename. The client was changed through Persons,
        // and the new name must still reach the description, which looks it up among the clients.
        QVERIFY(Appointments().Locate(QStringLiteral("id"), id));
        QCOMPARE(Appointments().Value(QStringLiteral("Description")).toString(), QStringLiteral("Anna Jansen"));
    }

    void endTime_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("same day") << QDateTime(QDate(2026, 3, 2), QTime(10, 0)) << 45
                                  << QDateTime(QDate(2026, 3, 2), QTime(10, 45));
        // 23:30 plus 60 minutes is 0:30 on the next day, so the date has to move along with the
        // time.
        QTest::newRow("past midnight") << QDateTime(QDate(2026, 3, 2), QTime(23, 30)) << 60
                                       << QDateTime(QDate(2026, 3, 3), QTime(0, 30));
    }
    void endTime()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, duration);
        QFETCH(QDateTime, end);
        const int id = f.AddAppointment(QVariant(), QVariant(), QVariant(), start, duration);
        QVERIFY(f.dm->RefreshAll());
        QVERIFY(Appointments().Locate(QStringLiteral("id"), id));
        QCOMPARE(Appointments().Value(QStringLiteral("date")).toDateTime(), start);
        QCOMPARE(Appointments().Value(QStringLiteral("end_time")).toDateTime(), end);
    }

    // Date-times are read as the salon's clock shows them and written back
    // as they were read when another column of the row changes.
    void dateKeptAsReadThroughAnEdit()
    {
        // Seconds and milliseconds are set as well, so that a loss of precision on the way would
        // show.
        const QDateTime start(QDate(2026, 3, 2), QTime(10, 15, 30, 250));
        const int id = f.AddAppointment(QVariant(), QVariant(), QVariant(), start, 45);
        const QString stored = f.SqlValue(QStringLiteral("SELECT date FROM appointment WHERE id = ?"), {id}).toString();
        QVERIFY(f.dm->RefreshAll());
        TDataSet &a = Appointments();
        QVERIFY(a.Locate(QStringLiteral("id"), id));
        const int date = a.FieldIndex(QStringLiteral("date"));
        QCOMPARE(a.WallClock(a.RecNo(), date), TWallClock(start.date(), start.time()));
        // 10:15:30.250 plus 45 minutes is 11:00:30.250.
        QCOMPARE(a.WallClock(a.RecNo(), a.FieldIndex(QStringLiteral("end_time"))),
                 TWallClock(start.date(), QTime(11, 0, 30, 250)));
        QVERIFY(a.Edit());
        // Only the note is changed, so the stored date has to come through the post exactly as it
        // was, compared below as text.
        a.SetValue(QStringLiteral("note"), QStringLiteral("changed"));
        QVERIFY(a.Post());
        QCOMPARE(f.SqlValue(QStringLiteral("SELECT date FROM appointment WHERE id = ?"), {id}).toString(), stored);
        QCOMPARE(a.Value(QStringLiteral("date")).toDateTime(), start);
    }

    // A key finds its row however the driver or the caller gives the number.
    void lookupKeyInAnyNumberForm_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("found");
        QTest::newRow("int") << "int" << true;
        QTest::newRow("long long") << "long long" << true;
        QTest::newRow("whole double") << "double" << true;
        QTest::newRow("digits") << "digits" << true;
        // For id 7 this is 07: the same number but not the same digits, and text is matched as it
        // is written.
        QTest::newRow("digits with a leading zero") << "leading zero" << false;
        // For id 7 this is 7.5, which must not be cut down to 7 and find the client after all.
        QTest::newRow("fraction") << "fraction" << false;
        QTest::newRow("null") << "null" << false;
    }
    void lookupKeyInAnyNumberForm()
    {
        QFETCH(QString, form);
        QFETCH(bool, found);
        const int client = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        QVERIFY(f.dm->RefreshAll());
        const QHash<QString, QVariant> keys{
            {QStringLiteral("int"), client},
            {QStringLiteral("long long"), qint64(client)},
            {QStringLiteral("double"), double(client)},
            {QStringLiteral("digits"), QString::number(client)},
            {QStringLiteral("leading zero"), QStringLiteral("0%1").arg(client)},
            {QStringLiteral("fraction"), client + 0.5},
            {QStringLiteral("null"), QVariant()}};
        const QVariant name = f.dm->Clients.Lookup(QStringLiteral("id"), keys.value(form), QStringLiteral("full_name"));
        // A key that is not found gives a null value, which reads as an empty string here.
        QCOMPARE(name.toString(), found ? QStringLiteral("Anna Vries") : QString());
    }

    // Derived columns follow their own row and the data sets their lookups
    // read, and are not computed again when anything else changes.
    void derivedColumnsFollowOnlyTheirInputs()
    {
        const int client = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        const int id = f.AddAppointment(client);
        QVERIFY(f.dm->RefreshAll());
        int computed = 0;
        // The real rule is kept and called from inside the new one, so the values stay right while
        // the calls for Description are counted.
        const auto rule = f.dm->Appointments.OnCalcFields;
        f.dm->Appointments.OnCalcFields = [&](const TCalcRecord &r, const QString &field) {
            computed += field == QLatin1String("Description");
            return rule(r, field);
        };
        TDataSet &a = Appointments();
        QVERIFY(a.Locate(QStringLiteral("id"), id));
        QCOMPARE(a.Value(QStringLiteral("Description")).toString(), QStringLiteral("Anna Vries"));
        const int first = computed;
        // How often the first reading computes the column is left open. What matters is that the
        // count does not move until something the description depends on changes.
        QVERIFY(first > 0);
        // The description takes nothing from tasks or settings, so reading them again must not
        // make it compute anew.
        QVERIFY(f.dm->Tasks.Refresh());
        QVERIFY(f.dm->Settings.Refresh());
        QCOMPARE(a.Value(QStringLiteral("Description")).toString(), QStringLiteral("Anna Vries"));
        QCOMPARE(computed, first);
        // The client's name is an input of the description. Posting a new one has to discard the
        // value kept, without a refresh of Appointments.
        TDataSet &clients = f.dm->Clients;
        QVERIFY(clients.Locate(QStringLiteral("id"), client));
        QVERIFY(clients.Edit());
        clients.SetValue(QStringLiteral("lastname"), QStringLiteral("Jansen"));
        QVERIFY(clients.Post());
        QCOMPARE(a.Value(QStringLiteral("Description")).toString(), QStringLiteral("Anna Jansen"));
        QVERIFY(computed > first);
    }

    // Reading one derived column makes that column alone: the planner reads
    // every appointment's end, and only the drawn ones' descriptions.
    void eachDerivedColumnIsMadeWhenRead()
    {
        const int client = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        const int id = f.AddAppointment(client);
        QVERIFY(f.dm->RefreshAll());
        QStringList made;
        const auto rule = f.dm->Appointments.OnCalcFields;
        f.dm->Appointments.OnCalcFields = [&](const TCalcRecord &r, const QString &field) {
            made.append(field);
            return rule(r, field);
        };
        TDataSet &a = Appointments();
        QVERIFY(a.Locate(QStringLiteral("id"), id));
        const int row = a.RecNo();
        // Asking for the end time may not set off the description, whose lookups would be wasted
        // here.
        QVERIFY(a.WallClock(row, a.FieldIndex(QStringLiteral("end_time"))).IsValid());
        QCOMPARE(made, QStringList{QStringLiteral("end_time")});
        QCOMPARE(a.Value(QStringLiteral("Description")).toString(), QStringLiteral("Anna Vries"));
        // The end time is read a second time here, yet the list below has it once: the value made
        // before is kept. Date and duration are stored columns and do not call the rule.
        QCOMPARE(a.Value(QStringLiteral("end_time")).toDateTime(), a.Value(QStringLiteral("date")).toDateTime().addSecs(
                                                                       60 * a.Value(QStringLiteral("duration")).toInt()));
        QCOMPARE(made, (QStringList{QStringLiteral("end_time"), QStringLiteral("Description")}));
    }

    void phoneKindsAndCategory()
    {
        const int specialist = f.AddPerson(1, QStringLiteral("Smit"));
        // Persons starts on the clients, where the specialist could not be located.
        QVERIFY(f.dm->Persons.SetRowSource(QStringLiteral("Hairdressers")));
        QVERIFY(f.dm->SetEmployeeCategory(specialist, 6));
        QVERIFY(f.dm->Persons.Locate(QStringLiteral("id"), specialist));
        // These columns give the same fixed number for every person. The names have to match the
        // field names letter for letter, also where the spelling is uneven.
        const QList<std::pair<const char *, int>> kinds = {
            {"CONST_TEL_PRIVATE", 4}, {"CONST_FAX_PRIVAT", 5}, {"CONST_TEL_WORK", 15},
            {"CONST_FAX_WORK", 16}, {"CONST_MOBILE", 7}};
        for (const auto &[name, kind] : kinds)
            QCOMPARE(f.dm->Persons.Value(QString::fromLatin1(name)).toInt(), kind);
        QCOMPARE(f.dm->Persons.Value(QStringLiteral("EmployeeCategory")).toInt(), 6);
    }

    void newRowsGetTimeStamps()
    {
        // One second earlier than now, so a stamp that loses its fraction of a second still counts
        // as new.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(NewAppointment(QVariant()));
        const QVariant id = Appointments().Value(QStringLiteral("id"));
        // The key given out by the database must be in the current row right after the post.
        QVERIFY(id.toInt() > 0);
        const QDateTime stamp = Appointments().Value(QStringLiteral("time_stamp")).toDateTime();
        QVERIFY(stamp >= before && stamp <= QDateTime::currentDateTime());
        // The stamp in the table and the one in the data set must be the same moment to the
        // millisecond, so the row shows what was stored and not a second reading of the clock.
        QCOMPARE(f.SqlValue(QStringLiteral("SELECT time_stamp FROM appointment WHERE id = ?"), {id}).toString(),
                 stamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));

        // Changing a row keeps its stamp.
        QVERIFY(Appointments().Edit());
        Appointments().SetValue(QStringLiteral("duration"), 60);
        QVERIFY(Appointments().Post());
        QCOMPARE(Appointments().Value(QStringLiteral("time_stamp")).toDateTime(), stamp);

        TDataSet &treatments = f.dm->Treatments;
        treatments.Append();
        // The stamp is filled in as soon as the row is appended, not only when it is posted.
        QVERIFY(!treatments.IsNull(QStringLiteral("time_stamp")));
        treatments.SetValue(QStringLiteral("description_short"), QStringLiteral("Colour"));
        QVERIFY(treatments.Post());
        QVERIFY(treatments.Value(QStringLiteral("time_stamp")).toDateTime() >= before);

        // The row source decides what a new person becomes. The test never sets persontype_id, and
        // the stored row must have 1, a specialist.
        QVERIFY(f.dm->Persons.SetRowSource(QStringLiteral("Hairdressers")));
        f.dm->Persons.Append();
        f.dm->Persons.SetValue(QStringLiteral("lastname"), QStringLiteral("Smit"));
        QVERIFY(f.dm->Persons.Post());
        const QVariant person = f.dm->Persons.Value(QStringLiteral("id"));
        QVERIFY(f.dm->Persons.Value(QStringLiteral("time_stamp")).toDateTime() >= before);
        QCOMPARE(f.SqlValue(QStringLiteral("SELECT persontype_id FROM person WHERE id = ?"), {person}).toInt(), 1);
        // The lookups and selection lists see the new person at once.
        QCOMPARE(f.dm->Hairdressers.Lookup(QStringLiteral("id"), person, QStringLiteral("full_name")).toString(),
                 QStringLiteral("Smit"));
    }

    void cardPointsFollowNewAndDeletedAppointments_data()
    {
        QTest::addColumn<QString>("autoBonus");
        QTest::addColumn<int>("afterTwo");
        QTest::addColumn<int>("afterDelete");
        // Two bookings give two points, and deleting one of them takes one back.
        QTest::newRow("on") << "1" << 2 << 1;
        QTest::newRow("off") << "0" << 0 << 0;
        // Only the value 1 turns the bonus on; other text counts as off.
        QTest::newRow("anything else is off") << "yes" << 0 << 0;
    }
    void cardPointsFollowNewAndDeletedAppointments()
    {
        QFETCH(QString, autoBonus);
        QFETCH(int, afterTwo);
        QFETCH(int, afterDelete);
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        // Written in small letters here and in capitals elsewhere: the name of a setting is found
        // either way.
        QVERIFY(f.dm->SetSetting(QStringLiteral("auto_bonus"), autoBonus));
        QVERIFY(NewAppointment(client));
        // After one booking half of the final points are expected: 2 / 2 = 1 with the bonus on and
        // 0 / 2 = 0 with it off.
        QCOMPARE(f.dm->GetCardPoints(client), afterTwo / 2);
        // The card is made together with the first point; with the bonus off there is no card at
        // all.
        QCOMPARE(CardRows(client), afterTwo > 0 ? 1 : 0);
        QVERIFY(NewAppointment(client));
        QCOMPARE(f.dm->GetCardPoints(client), afterTwo);
        // The booking just posted is still the current row, so the second one is deleted and the
        // first keeps its point.
        QVERIFY(Appointments().Delete());
        QCOMPARE(f.dm->GetCardPoints(client), afterDelete);
    }

    // The point goes with the appointment, in the same store: from the old
    // client to the new one, and nowhere when the client stays.
    void changingTheClientMovesThePoint()
    {
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        const int other = f.AddPerson(2, QStringLiteral("Bakker"));
        QVERIFY(f.dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1")));
        QVERIFY(NewAppointment(client));
        QVERIFY(NewAppointment(other));
        // The current row is the booking for the other client. Moving it to another day keeps the
        // client, so the points stay at 1 and 1.
        QVERIFY(Appointments().Edit());
        Appointments().SetValue(QStringLiteral("date"), QDateTime(QDate(2026, 3, 4), QTime(11, 0)));
        QVERIFY(Appointments().Post());
        QCOMPARE(f.dm->GetCardPoints(other), 1);

        QVERIFY(Appointments().Edit());
        // Now the client changes. One point leaves the other card, 1 - 1 = 0, and goes to this
        // one, 1 + 1 = 2.
        Appointments().SetValue(QStringLiteral("client_id"), client);
        QVERIFY(Appointments().Post());

        QCOMPARE(f.dm->GetCardPoints(client), 2);
        QCOMPARE(f.dm->GetCardPoints(other), 0);
        QCOMPARE(f.Errors(), QStringList());
    }

    void appointmentWithoutClientKeepsPoints_data()
    {
        QTest::addColumn<QVariant>("client");
        QTest::newRow("empty") << QVariant();
        // A client number of 0 counts as no client, just like an empty one. It must not lead to a
        // card for person 0.
        QTest::newRow("zero") << QVariant(0);
    }
    void appointmentWithoutClientKeepsPoints()
    {
        QFETCH(QVariant, client);
        QVERIFY(f.dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1")));
        QVERIFY(NewAppointment(client));
        QCOMPARE(f.Count(QStringLiteral("clientcard")), 0);
        // Deleting has no card to take a point from, and must not make one with -1 on it.
        QVERIFY(Appointments().Delete());
        QCOMPARE(f.Count(QStringLiteral("clientcard")), 0);
    }

    void deletingTakesPointEvenBelowZero()
    {
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        QVERIFY(NewAppointment(client));  // stored while the option is off
        QVERIFY(f.dm->SetCardPoints(client, 0));
        QVERIFY(f.dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1")));
        QVERIFY(Appointments().Delete());
        // The booking was stored without a point, yet deleting it takes one: the option as it
        // stands at the deletion decides. The result is not held at zero, so 0 - 1 gives -1.
        QCOMPARE(f.dm->GetCardPoints(client), -1);
    }

    void cardPointOperations()
    {
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        // A client without a card has 0 points, and that is no error.
        QCOMPARE(f.dm->GetCardPoints(client), 0);
        QVERIFY(f.dm->SetCardPoints(client, 5));
        QVERIFY(f.dm->AddCardPoints(client, 3));
        QCOMPARE(f.dm->GetCardPoints(client), 8);
        // 5 + 3 = 8, and 8 - 10 = -2: points may go below zero here as well.
        QVERIFY(f.dm->SubtractCardPoints(client, 10));
        QCOMPARE(f.dm->GetCardPoints(client), -2);
        // Setting, adding and subtracting all work on the same row and never add a second card.
        QCOMPARE(CardRows(client), 1);
        QCOMPARE(f.SqlValue(QStringLiteral("SELECT points FROM clientcard WHERE person_id = ?"), {client}).toInt(), -2);
        QVERIFY(f.Errors().isEmpty());
    }

    void employeeCategory()
    {
        const int specialist = f.AddPerson(1, QStringLiteral("Smit"));
        QSignalSpy reload(f.dm.get(), &TDataModule1::PlannerReloadRequested);
        QVERIFY(f.dm->SetEmployeeCategory(specialist, 3));  // new row: no reload
        QCOMPARE(reload.count(), 0);
        QVERIFY(f.dm->SetEmployeeCategory(specialist, 3));  // same: nothing
        QCOMPARE(reload.count(), 0);
        QVERIFY(f.dm->SetEmployeeCategory(specialist, 8));
        // Of the three calls only the change from 3 to 8 sends the signal, since only then could
        // the planner be showing an outdated category.
        QCOMPARE(reload.count(), 1);
        QCOMPARE(f.SqlValue(QStringLiteral("SELECT category FROM EmployeeInfo WHERE employee_id = ?"), {specialist}).toInt(), 8);
        // The change is written into the existing row instead of adding another one for the same
        // specialist.
        QCOMPARE(f.Count(QStringLiteral("EmployeeInfo")), 1);
        const int id = f.AddAppointment(QVariant(), specialist);
        QVERIFY(Appointments().Refresh());
        QVERIFY(Appointments().Locate(QStringLiteral("id"), id));
        QCOMPARE(Appointments().Value(QStringLiteral("EmployeeCategory")).toInt(), 8);
    }

    void specialistWithoutColourHasNoCategory()
    {
        const int specialist = f.AddPerson(1, QStringLiteral("Smit"));
        const int id = f.AddAppointment(QVariant(), specialist);
        QVERIFY(f.dm->RefreshAll());
        QVERIFY(Appointments().Locate(QStringLiteral("id"), id));
        // Checked as null and not through toInt(), which would give 0 and hide the difference
        // between no category and category 0.
        QVERIFY(Appointments().IsNull(QStringLiteral("EmployeeCategory")));
    }

    void deleteSpecialist_data()
    {
        QTest::addColumn<int>("appointments");
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("no appointments: no question") << 0 << true;
        QTest::newRow("three appointments, No") << 3 << false;
        QTest::newRow("three appointments, Yes") << 3 << true;
    }
    // Deleting a specialist keeps the appointments and only takes the specialist off them, after a
    // question that is asked only if there are any. Each row checks the answer, the tables, the
    // open data sets and the reload signal together.
    void deleteSpecialist()
    {
        QFETCH(int, appointments);
        QFETCH(bool, answerYes);
        // Has to come before the deletion, so that the run of ClearEmp leaves a line in the log.
        LogClearEmpRuns();
        const int specialist = f.AddPerson(1, QStringLiteral("Smit"), QStringLiteral("Bo"));
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        for (int i = 0; i < appointments; ++i)
            f.AddAppointment(client, specialist);
        QVERIFY(f.dm->SetEmployeeCategory(specialist, 2));
        QVERIFY(f.dm->RefreshAll());
        QVERIFY(f.dm->Persons.SetRowSource(QStringLiteral("Hairdressers")));
        QVERIFY(f.dm->Persons.Locate(QStringLiteral("id"), specialist));
        QSignalSpy reload(f.dm.get(), &TDataModule1::PlannerReloadRequested);
        // Queued in all cases. Without appointments no question is asked, and the answer stays
        // unused.
        f.ui->answers.enqueue(answerYes ? Answer::Yes : Answer::No);

        const bool deleted = appointments == 0 || answerYes;
        QCOMPARE(f.dm->Persons.Delete(), deleted);

        if (appointments == 0) {
            QVERIFY(f.ui->messages.isEmpty());
        } else {
            QCOMPARE(f.ui->messages.size(), 1);
            QCOMPARE(f.ui->messages.at(0).caption, QStringLiteral("Confirm delete operation..."));
            QCOMPARE(f.ui->messages.at(0).text,
                     QStringLiteral("There are 3 appointments found for this specialist. "
                                    "Do you really wish to delete this specialist?"));
            QCOMPARE(f.ui->messages.at(0).buttons, TUiServices::Buttons::YesNo);
        }
        QCOMPARE(f.Count(QStringLiteral("person"), QStringLiteral("id = ?"), {specialist}), deleted ? 0 : 1);
        // The specialist's category row goes together with the person, and stays if the answer is
        // No.
        QCOMPARE(f.Count(QStringLiteral("EmployeeInfo")), deleted ? 0 : 1);
        // The number of appointments is the same whatever the answer; after Yes they just have no
        // specialist any more.
        QCOMPARE(f.Count(QStringLiteral("appointment")), appointments);
        QCOMPARE(f.Count(QStringLiteral("appointment"), QStringLiteral("employee_id IS NULL")), deleted ? appointments : 0);
        // ClearEmp runs once, with the specialist's id, only after Yes.
        const bool cleared = appointments > 0 && answerYes;
        QCOMPARE(f.Count(QStringLiteral("ActionLog")), cleared ? 1 : 0);
        if (cleared)
            QCOMPARE(f.SqlValue(QStringLiteral("SELECT emp FROM ActionLog")).toInt(), specialist);
        // The planner is told to reload once, and not at all when nothing was deleted.
        QCOMPARE(reload.count(), deleted ? 1 : 0);
        QCOMPARE(f.dm->Persons.Locate(QStringLiteral("id"), specialist), !deleted);
        // The list of specialists must follow without a refresh, although the deletion went
        // through Persons.
        QCOMPARE(f.dm->Hairdressers.Locate(QStringLiteral("id"), specialist), !deleted);
        QCOMPARE(f.dm->EmployeeInfo.RecordCount(), deleted ? 0 : 1);
        QVERIFY(f.Errors().isEmpty());
    }

    void deleteClient_data()
    {
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    // Unlike a specialist, a client takes the appointments and the card along when deleted. The
    // second client, with one appointment and a card, is there to show that only the rows of the
    // deleted one go.
    void deleteClient()
    {
        QFETCH(bool, answerYes);
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        const int other = f.AddPerson(2, QStringLiteral("Bakker"));
        f.AddAppointment(client);
        f.AddAppointment(client);
        f.AddAppointment(other);
        QVERIFY(f.dm->SetCardPoints(client, 4));
        QVERIFY(f.dm->SetCardPoints(other, 1));
        QVERIFY(f.dm->RefreshAll());
        QVERIFY(f.dm->Persons.Locate(QStringLiteral("id"), client));
        f.ui->answers.enqueue(answerYes ? Answer::Yes : Answer::No);

        QCOMPARE(f.dm->Persons.Delete(), answerYes);

        QCOMPARE(f.ui->messages.size(), 1);
        QCOMPARE(f.ui->messages.at(0).text,
                 QStringLiteral("There are 2 appointments found for this customer. "
                                "Do you really wish to delete this customer and all his/her appointments?"));
        QCOMPARE(f.Count(QStringLiteral("person"), QStringLiteral("id = ?"), {client}), answerYes ? 0 : 1);
        QCOMPARE(f.Count(QStringLiteral("appointment"), QStringLiteral("client_id = ?"), {client}), answerYes ? 0 : 2);
        QCOMPARE(CardRows(client), answerYes ? 0 : 1);
        QCOMPARE(f.Count(QStringLiteral("appointment"), QStringLiteral("client_id = ?"), {other}), 1);
        QCOMPARE(CardRows(other), 1);
        // Two cards before the deletion. The open data sets must drop the deleted client's rows
        // themselves, as no refresh follows.
        QCOMPARE(f.dm->ClientCards.RecordCount(), answerYes ? 1 : 2);
        QCOMPARE(f.dm->Clients.RecordCount(), answerYes ? 1 : 2);
    }

    void deleteTreatment_data()
    {
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    // Deleting a treatment keeps its appointments and writes its name into their notes, so it can
    // still be seen what was booked.
    void deleteTreatment()
    {
        QFETCH(bool, answerYes);
        const int treatment = f.AddTreatment(QStringLiteral("Perm"));
        const int first = f.AddAppointment(QVariant(), QVariant(), treatment);
        const int second = f.AddAppointment(QVariant(), QVariant(), treatment);
        // One appointment gets a note of its own and the other has none, because the name has to
        // be added to an existing text without replacing it.
        f.Sql(QStringLiteral("UPDATE appointment SET note = 'Bring photo' WHERE id = ?"), {second});
        QVERIFY(f.dm->Treatments.Refresh());
        QVERIFY(f.dm->Treatments.Locate(QStringLiteral("id"), treatment));
        QSignalSpy reload(f.dm.get(), &TDataModule1::PlannerReloadRequested);
        f.ui->answers.enqueue(answerYes ? Answer::Yes : Answer::No);

        QCOMPARE(f.dm->Treatments.Delete(), answerYes);

        QCOMPARE(f.ui->messages.size(), 1);
        QCOMPARE(f.ui->messages.at(0).text,
                 QStringLiteral("There are 2 appointments found with this treatment. "
                                "Do you really wish to delete this treatment?"));
        QCOMPARE(f.Count(QStringLiteral("treatment")), answerYes ? 0 : 1);
        QCOMPARE(f.Count(QStringLiteral("appointment")), 2);
        QCOMPARE(reload.count(), answerYes ? 1 : 0);
        const QString firstNote = f.SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {first}).toString();
        const QString secondNote = f.SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {second}).toString();
        if (answerYes) {
            QVERIFY2(firstNote.contains(QStringLiteral("Perm")), qPrintable(firstNote));
            // The note that was there stays in front, and the addition starts on a new line.
            QVERIFY(secondNote.startsWith(QStringLiteral("Bring photo\n")));
            QVERIFY(secondNote.contains(QStringLiteral("Perm")));
        } else {
            // After No the deletion leaves no trace: the notes are as before and the treatment is
            // still the current row.
            QVERIFY(firstNote.isEmpty());
            QCOMPARE(secondNote, QStringLiteral("Bring photo"));
            QCOMPARE(f.dm->Treatments.Value(QStringLiteral("id")).toInt(), treatment);
        }
    }

    void deleteTreatmentWithoutAppointmentsAsksNothing()
    {
        f.AddTreatment(QStringLiteral("Perm"));
        QVERIFY(f.dm->Treatments.Refresh());
        // No answer is queued and no row is located. The only treatment is the current row after
        // the refresh.
        QVERIFY(f.dm->Treatments.Delete());
        QVERIFY(f.ui->messages.isEmpty());
        QCOMPARE(f.Count(QStringLiteral("treatment")), 0);
        QVERIFY(f.dm->Treatments.IsEmpty());
    }

    void treatmentNameTooLong()
    {
        TDataSet &treatments = f.dm->Treatments;
        treatments.Append();
        // One character more than the 35 that are allowed, as the second try further down shows.
        treatments.SetValue(QStringLiteral("description_short"), QString(36, QLatin1Char('x')));
        QVERIFY(!treatments.Post());
        QCOMPARE(f.Errors().size(), 1);
        // The message has to name the column, so the user can tell which value was refused.
        QVERIFY2(f.Errors().at(0).contains(QStringLiteral("description_short")), qPrintable(f.Errors().at(0)));
        QCOMPARE(f.Count(QStringLiteral("treatment")), 0);
        // The refused row stays open for correction with what was typed in. It does not count as a
        // record yet, so the data set is still empty.
        QCOMPARE(treatments.State(), TDataSetState::Insert);
        QVERIFY(treatments.IsEmpty());

        // Still usable: correct and post, or cancel and start again.
        treatments.SetValue(QStringLiteral("description_short"), QString(35, QLatin1Char('x')));
        // Correcting the one value is enough; the row is not appended again, and no further error
        // is added.
        QVERIFY(treatments.Post());
        QCOMPARE(f.Count(QStringLiteral("treatment")), 1);
        QCOMPARE(treatments.RecordCount(), 1);
        QCOMPARE(f.Errors().size(), 1);
    }

    void refusedCardPointKeepsTheAppointment_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("card refused") << "card refused";
    }
    void refusedCardPointKeepsTheAppointment()
    {
        QFETCH(QString, error);
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        QVERIFY(f.dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1")));
        // Makes the database refuse new cards. The client has none yet, so the first point needs
        // just such an insert.
        f.AddRefusal(QStringLiteral("refuse_card"), QStringLiteral("INSERT"), QStringLiteral("clientcard"),
                         QStringLiteral("card refused"));

        // The post succeeds although the point fails: the booking matters more than the bonus, and
        // the user is only told about the card.
        QVERIFY(NewAppointment(client));

        QCOMPARE(f.Errors().size(), 1);
        // The server may put more around the refusal text, so there it only has to be contained;
        // on SQLite the message is exactly that text.
        if (TestServer::OnServer())
            QVERIFY2(f.Errors().at(0).contains(error), qPrintable(f.Errors().at(0)));
        else
            QCOMPARE(f.Errors().at(0), error);
        // The row must not be left in insert state, or posting once more would book the
        // appointment twice.
        QCOMPARE(Appointments().State(), TDataSetState::Browse);
        const int id = Appointments().Value(QStringLiteral("id")).toInt();
        QCOMPARE(f.Count(QStringLiteral("appointment"), QStringLiteral("id = ? AND client_id = ?"), {id, client}), 1);
        QVERIFY(!Appointments().IsNull(QStringLiteral("time_stamp")));
        QCOMPARE(f.Count(QStringLiteral("clientcard")), 0);

        // The next point goes on the card once it can be written.
        f.DropRefusal(QStringLiteral("refuse_card"), QStringLiteral("clientcard"));
        QVERIFY(NewAppointment(client));
        // 1 and not 2: the point that was refused is not made up for later.
        QCOMPARE(f.dm->GetCardPoints(client), 1);
        QCOMPARE(f.Errors().size(), 1);
    }

    // A client, specialist or treatment deleted at another desk since this
    // desk read it: the appointment is refused, the message says which was
    // deleted, and nothing is stored, no point either.
    void appointmentNamingWhatIsGoneIsRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("text");
        QTest::newRow("client") << "client_id" << Txt::ChosenClientDeletedElsewhere;
        QTest::newRow("specialist") << "employee_id" << Txt::ChosenSpecialistDeletedElsewhere;
        QTest::newRow("treatment") << "treatment_id" << Txt::ChosenTreatmentDeletedElsewhere;
    }
    void appointmentNamingWhatIsGoneIsRefused()
    {
        QFETCH(QString, column);
        QFETCH(int, text);
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        // For the client column the missing person is the client itself; the other two columns get
        // a record of their own, and the client stays.
        const int gone = column == QLatin1String("treatment_id") ? f.AddTreatment(QStringLiteral("Cut"))
                         : column == QLatin1String("employee_id") ? f.AddPerson(1, QStringLiteral("Smit"))
                                                                   : client;
        QVERIFY(f.dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1")));
        // Deleted with plain SQL behind the data sets, the way a deletion at another desk would
        // arrive.
        f.Sql(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(column == QLatin1String("treatment_id") ? "treatment" : "person"),
              {gone});
        TDataSet &a = Appointments();
        a.Append();
        a.SetValue(QStringLiteral("date"), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        // Set in every case, so that with the bonus on a wrongly stored booking would also leave a
        // card behind. In the client row the next line sets the same value again.
        a.SetValue(QStringLiteral("client_id"), client);
        a.SetValue(column, gone);
        a.SetValue(QStringLiteral("duration"), 45);
        a.SetValue(QStringLiteral("ResourceId"), 1);

        QVERIFY(!a.Post());

        QCOMPARE(f.Errors().size(), 1);
        // The message may say more than this; it has to contain the sentence about the record that
        // is gone.
        QVERIFY2(f.Errors().at(0).contains(GetText(text)), qPrintable(f.Errors().at(0)));
        QCOMPARE(f.Count(QStringLiteral("appointment")), 0);
        QCOMPARE(f.Count(QStringLiteral("clientcard")), 0);
    }

    void refusedCardPointKeepsTheDeletion()
    {
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        f.AddAppointment(client);
        QVERIFY(f.dm->SetCardPoints(client, 3));
        QVERIFY(f.dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1")));
        QVERIFY(Appointments().Refresh());
        // The client already has a card with 3 points, so taking one is an update, and that is the
        // action to refuse.
        f.AddRefusal(QStringLiteral("refuse_card"), QStringLiteral("UPDATE"), QStringLiteral("clientcard"),
                     QStringLiteral("card refused"));

        // As with a new booking, a failing card does not stop the main action: the appointment
        // goes, the error is shown and the card keeps its 3 points.
        QVERIFY(Appointments().Delete());

        QCOMPARE(f.Errors(), QStringList{QStringLiteral("card refused")});
        QCOMPARE(f.Count(QStringLiteral("appointment")), 0);
        QCOMPARE(Appointments().RecordCount(), 0);
        QCOMPARE(f.dm->GetCardPoints(client), 3);
    }

    void failingDeletionKeepsEverything()
    {
        // The specialist's appointments are cleared, then the deletion is
        // refused: the appointments keep their specialist.
        const int specialist = f.AddPerson(1, QStringLiteral("Smit"));
        f.AddAppointment(QVariant(), specialist);
        // Refuses the last step only. The question and the clearing of the appointments come first
        // and go through.
        f.AddRefusal(QStringLiteral("refuse_delete"), QStringLiteral("DELETE"), QStringLiteral("person"),
                     QStringLiteral("person is protected"));
        QVERIFY(f.dm->Persons.SetRowSource(QStringLiteral("Hairdressers")));
        QVERIFY(f.dm->Persons.Locate(QStringLiteral("id"), specialist));
        // The specialist has an appointment, so the question will be asked.
        f.ui->answers.enqueue(Answer::Yes);

        QVERIFY(!f.dm->Persons.Delete());

        QCOMPARE(f.Errors(), QStringList{QStringLiteral("person is protected")});
        // Clearing the appointments and deleting the person stand or fall together. If the
        // clearing were stored by itself, the appointment would have lost a specialist who still
        // exists.
        QCOMPARE(f.Count(QStringLiteral("appointment"), QStringLiteral("employee_id = ?"), {specialist}), 1);
        QCOMPARE(f.Count(QStringLiteral("person")), 1);
        QCOMPARE(f.dm->Persons.RecordCount(), 1);
        // The data set keeps the row too, and stays on it.
        QCOMPARE(f.dm->Persons.Value(QStringLiteral("id")).toInt(), specialist);
    }
};

QTEST_MAIN(TestDataModuleRules)
#include "test_datamodule_rules.moc"
