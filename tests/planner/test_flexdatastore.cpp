// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "mainwindow/PlannerBindings.h"
#include "planner/VpContact.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "support/DataModuleFixture.h"
#include "support/DatabaseLock.h"

#include <QMap>
#include <QTest>

#include <memory>

// The planner's data store on a real database: the loaded window, the load
// filter, and every kind of write with the record rules running.
class TestFlexDataStore : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Declaration order matters: members are destroyed in reverse, so the store goes before the
    // fixture whose data module it is bound to, and the fixture before the environment it was
    // built from.
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TVpFlexDataStore> store;
    // A fixed day keeps the expected dates independent of the clock. With 62 days on either side
    // the loaded window runs from 14 October 2026 to 15 February 2027, both included.
    const QDate today{2026, 12, 15};
    // Row ids, given out again by init() for each test. The first two serve as employee_id, the
    // third as client_id and the last as treatment_id.
    int marco = 0, lisa = 0, anna = 0, cut = 0;

    // Narrows to one specialist the way the main window's load filter does.
    int narrowTo = -1;

    // Called after a test has put its rows in the database and set narrowTo, since the window has
    // been read by the time this returns. Rows added later stay unseen until a reload, and several
    // tests depend on that.
    void StartStore()
    {
        // A test that wants its own handler on the data module's data sets installs it before this
        // call, so that it also sees the first read.
        store = std::make_unique<TVpFlexDataStore>();
        BindPlannerDataStore(*store, *fx->dm);
        // Installed before the date and resource are set, so that the first read is narrowed too.
        // The handler looks at narrowTo when it is called, not when it is installed, so a later
        // reload uses the value of that moment.
        store->OnSetFilterCriteria = [this](TDataSet &, bool, int, const QDateTime &, const QDateTime &,
                                            QString &condition, QVariantList &values) {
            if (narrowTo == -1)
                return;
            // The condition already there is put in brackets, so an OR inside it cannot escape the
            // added AND. The new placeholder is the last one in the text, which is why its value
            // must be appended at the end of the list.
            condition = QStringLiteral("(%1) AND (employee_id = ?)").arg(condition);
            values.append(narrowTo);
        };
        store->SetDate(today);
        store->SetResourceID(1);
    }

    // Looks only at what the store shows now, so a null result is how the tests check that an
    // appointment has left the planner. The event still belongs to the store, and the pointer is
    // good only until the store drops it.
    TVpEvent *ById(int id) const
    {
        for (TVpEvent *event : store->Events()) {
            if (event->RecordID() == id)
                return event;
        }
        return nullptr;
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so rows, settings
    // and triggers are set up anew each time. A failed check here keeps the test function from
    // running.
    void init()
    {
        // The expected descriptions contain English words such as "for" and "by", so the language
        // is set before anything can make texts.
        SetLanguageCode(QStringLiteral("E"));
        narrowTo = -1;
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        // The first argument is 1 for people used as specialists and 2 for those used as clients.
        marco = fx->AddPerson(1, QStringLiteral("Rossi"), QStringLiteral("Marco"));
        lisa = fx->AddPerson(1, QStringLiteral("Visser"), QStringLiteral("Lisa"));
        anna = fx->AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"), QStringLiteral("de"));
        cut = fx->AddTreatment(QStringLiteral("Cut"));
        // The people were just added to the database, so the data sets are read again before the
        // categories are set through the data module.
        QVERIFY(fx->dm->RefreshAll());
        // The two specialists get different categories, 1 and 5, so that an event's colour tells
        // whose it is.
        QVERIFY(fx->dm->SetEmployeeCategory(marco, 1));
        QVERIFY(fx->dm->SetEmployeeCategory(lisa, 5));
    }
    // Runs after each test, also after a failed one. The store is dropped first because it is
    // bound to the data module that the fixture holds.
    void cleanup()
    {
        store.reset();
        fx.reset();
    }

    // The rows sit right at both edges: 62 days back at 00:00 is in and one minute earlier is out;
    // 62 days ahead at 23:59 is in and one minute later is out. An error of one day or a wrong
    // comparison at either end fails a row.
    void loadsTheWindowAroundTheCurrentDate_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("today") << QDateTime(today, QTime(10, 0)) << true;
        QTest::newRow("first moment of the window") << QDateTime(today.addDays(-62), QTime(0, 0)) << true;
        QTest::newRow("last day of the window") << QDateTime(today.addDays(62), QTime(23, 59)) << true;
        QTest::newRow("day before the window") << QDateTime(today.addDays(-63), QTime(23, 59)) << false;
        QTest::newRow("day after the window") << QDateTime(today.addDays(63), QTime(0, 0)) << false;
    }
    void loadsTheWindowAroundTheCurrentDate()
    {
        QFETCH(QDateTime, start);
        QFETCH(bool, loaded);
        const int id = fx->AddAppointment(anna, marco, cut, start, 45);
        StartStore();
        QCOMPARE(store->Events().size(), loaded ? 1 : 0);
        // The bounds are checked in the rows that load nothing as well, so an empty list cannot
        // come from a window that lies elsewhere.
        QCOMPARE(store->WindowFirst(), today.addDays(-62));
        QCOMPARE(store->WindowLast(), today.addDays(62));
        if (loaded)
            QCOMPARE(store->Events().at(0)->RecordID(), id);
    }

    void eventFieldsFollowTheBindings()
    {
        // Written as plain SQL so that note, price and time stamp have known values and no record
        // rule can alter them on the way in.
        fx->Sql(QStringLiteral("INSERT INTO appointment (date, client_id, employee_id, treatment_id, duration, price, note, time_stamp, ResourceId) "
                               "VALUES (?, ?, ?, ?, 45, 27.5, 'Bring photo', ?, 1)"),
                {QDateTime(today, QTime(9, 15)), anna, marco, cut, QDateTime(today.addDays(-3), QTime(12, 0, 1, 250))});
        StartStore();
        QCOMPARE(store->Events().size(), 1);
        const TVpEvent *event = store->Events().at(0);
        QCOMPARE(event->StartTime(), QDateTime(today, QTime(9, 15)));
        // The table holds no end time; it follows from the start and the duration: 9:15 plus 45
        // minutes is 10:00.
        QCOMPARE(event->EndTime(), QDateTime(today, QTime(10, 0)));
        // The particle "de" stands between first and last name, and the names come from the rows
        // that the three ids point to.
        QCOMPARE(event->Description(), QStringLiteral("Anna de Vries for Cut (by Marco Rossi)"));
        QCOMPARE(event->Note(), QStringLiteral("Bring photo"));
        QCOMPARE(event->Category(), 1);
        QCOMPARE(event->ResourceID(), 1);
        // The user fields carry the raw columns as text: 0 the client, 1 the specialist, 2 the
        // treatment, 3 the duration, 4 the time stamp and 5 the price. The writing tests below set
        // the same fields to fill a row.
        QCOMPARE(event->UserField0(), QString::number(anna));
        QCOMPARE(event->UserField1(), QString::number(marco));
        QCOMPARE(event->UserField2(), QString::number(cut));
        QCOMPARE(event->UserField3(), QStringLiteral("45"));
        // The text is parsed before it is compared, so the check is on the moment, down to the 250
        // milliseconds, and not on how it is spelled.
        QCOMPARE(QDateTime::fromString(event->UserField4(), Qt::ISODateWithMs),
                 QDateTime(today.addDays(-3), QTime(12, 0, 1, 250)));
        QCOMPARE(event->UserField5(), QStringLiteral("27.5"));
        // Filling an event from its row must not count as an edit, or the next post would write
        // back rows nobody touched.
        QVERIFY(!event->Changed());
    }

    // Loading the window makes no description; one made later, after the
    // data set read other rows or its lookups' sources changed, is what a
    // new load would show.
    void descriptionAndColourAreMadeWhenFirstShown_data()
    {
        // The first column names what happens between loading and the first look at the event.
        // Only the renamed client and the new colour alter the outcome; the other rows disturb the
        // data set and must leave the result as it was.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("category");
        QTest::newRow("nothing") << "" << "Anna de Vries for Cut (by Marco Rossi)" << 1;
        QTest::newRow("narrowed to another row") << "narrow" << "Anna de Vries for Cut (by Marco Rossi)" << 1;
        QTest::newRow("data set closed") << "close" << "Anna de Vries for Cut (by Marco Rossi)" << 1;
        QTest::newRow("table has a new column") << "column" << "Anna de Vries for Cut (by Marco Rossi)" << 1;
        QTest::newRow("client renamed") << "rename" << "Anna de Jong for Cut (by Marco Rossi)" << 1;
        QTest::newRow("colour changed") << "colour" << "Anna de Vries for Cut (by Marco Rossi)" << 7;
    }
    void descriptionAndColourAreMadeWhenFirstShown()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, description);
        QFETCH(int, category);
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        const int other = fx->AddAppointment(anna, lisa, cut, QDateTime(today, QTime(11, 0)));
        QStringList made;
        TDataSet &appointments = fx->dm->Appointments;
        // The rule in place is kept and called from the wrapper, so values are derived as usual
        // while the wrapper notes which fields were asked for.
        const auto rule = appointments.OnCalcFields;
        appointments.OnCalcFields = [&](const TCalcRecord &record, const QString &field) {
            made.append(field);
            return rule(record, field);
        };
        StartStore();
        QCOMPARE(store->Events().size(), 2);
        // Checked before anything reads a description, because the first reading would itself add
        // the name to the list.
        QVERIFY(!made.contains(QStringLiteral("Description")));
        if (meanwhile == QLatin1String("narrow")) {
            // As writing an event whose row the window did not read does.
            QVERIFY(appointments.SetFilter(QStringLiteral("id = ?"), {other}));
            QCOMPARE(appointments.RecordCount(), 1);
        } else if (meanwhile == QLatin1String("close")) {
            // The description must then come from what the event kept of its row, since the data
            // set can no longer supply it.
            appointments.Close();
        } else if (meanwhile == QLatin1String("column")) {
            // After the refresh the data set has a field that did not exist when the event was
            // loaded, so the columns of the two no longer match one to one.
            fx->Sql(QStringLiteral("ALTER TABLE appointment ADD COLUMN extra TEXT"));
            QVERIFY(appointments.Refresh());
            QVERIFY(appointments.HasField(QStringLiteral("extra")));
        } else if (meanwhile == QLatin1String("rename")) {
            // The rename goes through the clients data set and not through SQL, so the source of
            // the lookup itself holds the new name when the description is made.
            TDataSet &clients = fx->dm->Clients;
            QVERIFY(clients.Locate(QStringLiteral("id"), anna));
            QVERIFY(clients.Edit());
            clients.SetValue(QStringLiteral("lastname"), QStringLiteral("Jong"));
            QVERIFY(clients.Post());
        } else if (meanwhile == QLatin1String("colour")) {
            QVERIFY(fx->dm->SetEmployeeCategory(marco, 7));
        }
        const TVpEvent *event = ById(id);
        // This is the first request for the text, so it is derived here, after the disturbance,
        // for the event's own row and not for the row the data set happens to be on.
        QCOMPARE(event->Description(), description);
        QCOMPARE(event->Category(), category);
        // Deriving a value late is not an edit either.
        QVERIFY(!event->Changed());
    }

    void otherResourceAndSpecialistFilter_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::newRow("all specialists") << false;
        QTest::newRow("one specialist") << true;
    }
    // Three appointments are stored: one each for Marco and Lisa on resource 1, and a second one
    // of Marco's on resource 2. The last must stay out in both rows, which shows that the
    // specialist's condition is added to the resource's and does not replace it.
    void otherResourceAndSpecialistFilter()
    {
        QFETCH(bool, narrow);
        const int ofMarco = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        const int ofLisa = fx->AddAppointment(anna, lisa, cut, QDateTime(today, QTime(9, 0)));
        // The inner call runs first and gives the id that the update then moves to resource 2.
        fx->Sql(QStringLiteral("UPDATE appointment SET ResourceId = 2 WHERE id = ?"),
                {fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(11, 0)))});
        narrowTo = narrow ? marco : -1;
        StartStore();
        QList<int> ids;
        for (const TVpEvent *event : store->Events())
            ids.append(event->RecordID());
        // Both appointments start at 9:00, so comparing the lists also fixes the order of equal
        // starts: the one stored first comes first.
        const QList<int> expected = narrow ? QList<int>{ofMarco} : QList<int>{ofMarco, ofLisa};
        QCOMPARE(ids, expected);
    }

    // The appointment's own row is left alone throughout, so its return at the end shows that only
    // the absent resource kept it from view.
    void withoutResourceOneNothingIsShown()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        fx->Sql(QStringLiteral("DELETE FROM Resources WHERE ResourceID = 1"));
        QVERIFY(fx->dm->RefreshAll());
        StartStore();
        QVERIFY(store->Events().isEmpty());

        fx->Sql(QStringLiteral("INSERT INTO Resources (ResourceID, Description, Active) VALUES (1, 'Salon', 1)"));
        // Two steps are taken: the data module reads the resource back, then the store reloads its
        // events on top of that.
        QVERIFY(fx->dm->RefreshAll());
        QVERIFY(store->RefreshEvents());
        QCOMPARE(store->Events().size(), 1);
        QCOMPARE(store->Events().at(0)->RecordID(), id);
    }

    void navigationInsideTheWindowDoesNotRead()
    {
        StartStore();
        // The count is taken as a starting point, so the test does not depend on how many reads
        // StartStore() itself needs.
        const int loads = store->LoadCount();
        // Stored behind the store's back: only a new read would show it.
        fx->AddAppointment(anna, marco, cut, QDateTime(today.addDays(10), QTime(9, 0)));
        // Days 40 to 46 lie inside the first window, which ends at day 62, so neither call may
        // read. Day 70 lies outside; the window then moves to days 8 to 132, and the appointment
        // on day 10 shows up through that one read.
        store->SetDate(today.addDays(40));
        store->EnsureLoaded(today.addDays(40), today.addDays(46));
        QCOMPARE(store->LoadCount(), loads);
        QVERIFY(store->EventsBetween(today.addDays(10), today.addDays(10)).isEmpty());
        store->SetDate(today.addDays(70));
        QCOMPARE(store->LoadCount(), loads + 1);
        QCOMPARE(store->WindowFirst(), today.addDays(8));
        QCOMPARE(store->EventsBetween(today.addDays(10), today.addDays(10)).size(), 1);
    }

    // Follows a new event through its whole way: the fields are set, the post inserts the row and
    // lets the record rules run, and what the database and the rules made of it comes back into
    // the same object.
    void newEventIsInsertedAndReadBack()
    {
        fx->dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1"));
        StartStore();
        TVpEvent *event = store->AddEvent(QDateTime(today, QTime(14, 0)), QDateTime(today, QTime(14, 30)));
        event->SetUserField0(QString::number(anna));
        event->SetUserField1(QString::number(lisa));
        event->SetUserField2(QString::number(cut));
        event->SetUserField3(QStringLiteral("30"));
        event->SetUserField5(QStringLiteral("25.5"));
        event->SetNote(QStringLiteral("First visit"));
        QVERIFY(store->PostEvents());
        // The id is given when the row is inserted, and later writes of this event use it to find
        // the row.
        QVERIFY(event->RecordID() > 0);
        QVERIFY(!event->Changed());
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 1);
        // The test never sets a time stamp, so a valid one here was made by the write, and the
        // event must show that same one.
        const QDateTime stamp = fx->SqlValue(QStringLiteral("SELECT time_stamp FROM appointment WHERE id = ?"),
                                             {event->RecordID()}).toDateTime();
        QVERIFY(stamp.isValid());
        QCOMPARE(QDateTime::fromString(event->UserField4(), Qt::ISODateWithMs), stamp);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {event->RecordID()}).toString(),
                 QStringLiteral("First visit"));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT price FROM appointment WHERE id = ?"), {event->RecordID()}).toDouble(), 25.5);
        // The record rules ran: one bonus point; the derived text and colour came back.
        QCOMPARE(fx->dm->GetCardPoints(anna), 1);
        // Neither the text nor the colour was set above. Both follow from the ids in the user
        // fields, and the colour 5 is Lisa's.
        QCOMPARE(event->Description(), QStringLiteral("Anna de Vries for Cut (by Lisa Visser)"));
        QCOMPARE(event->Category(), 5);
        // Written once: a second post writes nothing new.
        QVERIFY(store->PostEvents());
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 1);
    }

    // The appointment is stored though its point could not be: the error
    // never says it was not stored.
    void refusedPointSaysNothingOfAnUnstoredAppointment()
    {
        fx->dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1"));
        // Makes inserts into the card table fail with this text while the appointment table stays
        // writable, so only the bonus step after the insert is refused.
        fx->AddRefusal(QStringLiteral("refuse_card"), QStringLiteral("INSERT"), QStringLiteral("clientcard"),
                       QStringLiteral("card refused"));
        StartStore();
        TVpEvent *event = store->AddEvent(QDateTime(today, QTime(14, 0)), QDateTime(today, QTime(14, 30)));
        event->SetUserField0(QString::number(anna));
        event->SetUserField3(QStringLiteral("30"));

        // The result is left unchecked on purpose: this test fixes only that the row is there and
        // what the message says.
        store->PostEvents();

        QCOMPARE(fx->Count(QStringLiteral("appointment")), 1);
        QCOMPARE(fx->Errors().size(), 1);
        // The single message must give the reason for the refused point, and the next check sees
        // that it does not blame the appointment.
        QVERIFY2(fx->Errors().at(0).contains(QStringLiteral("card refused")), qPrintable(fx->Errors().at(0)));
        QVERIFY2(!fx->Errors().at(0).contains(GetText(Txt::AppointmentNotStored)), qPrintable(fx->Errors().at(0)));
    }

    void changedEventIsUpdatedInPlace()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)), 30);
        StartStore();
        TVpEvent *event = ById(id);
        QVERIFY(event);
        event->SetNote(QStringLiteral("Allergic to ammonia"));
        QVERIFY(event->Changed());
        QVERIFY(store->PostEvents());
        // Still one row, so the change went to the row with the event's id and no second one was
        // inserted.
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 1);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                 QStringLiteral("Allergic to ammonia"));
        QVERIFY(!event->Changed());
    }

    // A move changes start and end together but is a single edit: one post must carry it to the
    // row, with the duration unchanged.
    void movedAppointmentIsWrittenOnce()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)), 45);
        const int other = fx->AddAppointment(anna, lisa, cut, QDateTime(today, QTime(8, 0)), 30);
        StartStore();
        TVpEvent *event = ById(id);
        // The length is kept: from 7:30 on the next day, 45 minutes give an end of 8:15. The hour
        // is earlier than the other appointment's 8:00, so an order by time of day alone would put
        // the moved one first.
        event->MoveTo(QDateTime(today.addDays(1), QTime(7, 30)));
        QVERIFY(store->PostEvents());
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 2);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT date FROM appointment WHERE id = ?"), {id}).toDateTime(),
                 QDateTime(today.addDays(1), QTime(7, 30)));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT duration FROM appointment WHERE id = ?"), {id}).toInt(), 45);
        QCOMPARE(event->EndTime(), QDateTime(today.addDays(1), QTime(8, 15)));
        // Sorted again by start: the moved one now comes last.
        QCOMPARE(store->Events().at(0)->RecordID(), other);
        QCOMPARE(store->Events().at(1)->RecordID(), id);
    }

    // The counterpart of the bonus given on insert: with AUTO_BONUS on, deleting the appointment
    // takes one point off, from 3 to 2.
    void deletedEventIsRemovedWithItsPoint()
    {
        fx->dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1"));
        fx->dm->SetCardPoints(anna, 3);
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartStore();
        TVpEvent *event = ById(id);
        QList<TVpEvent *> gone;
        // The handler only notes the address. Once the post has run, the event may no longer be
        // used, so the check at the end compares pointers and does not look inside.
        connect(store.get(), &TVpCustomDataStore::EventAboutToBeDestroyed, this,
                [&gone](TVpEvent *destroyed) { gone.append(destroyed); });
        // Marking alone removes nothing; the row and the event go when the events are posted.
        event->SetDeleted(true);
        QVERIFY(store->PostEvents());
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 0);
        QCOMPARE(fx->dm->GetCardPoints(anna), 2);
        QVERIFY(store->Events().isEmpty());
        QCOMPARE(gone, QList<TVpEvent *>{event});
    }

    // Narrowed to Marco, the appointment is given to Lisa and written; a
    // later change of the same appointment must reach the same row.
    void noSecondRowWhileNarrowedToAnotherSpecialist()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        narrowTo = marco;
        StartStore();
        TVpEvent *event = ById(id);
        QVERIFY(event);
        // After this write the row has Lisa's id and no longer meets the filter on Marco, so a
        // search among the narrowed rows would not find it. The second write must still update it
        // by its id; taking it for a new appointment would give a count of 2.
        event->SetUserField1(QString::number(lisa));
        QVERIFY(store->PostEvents());
        event->SetNote(QStringLiteral("Changed after the specialist"));
        QVERIFY(store->PostEvents());
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 1);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT employee_id FROM appointment WHERE id = ?"), {id}).toInt(), lisa);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                 QStringLiteral("Changed after the specialist"));
        // A reload still narrows to Marco: the appointment is no longer shown.
        QVERIFY(store->RefreshEvents());
        QVERIFY(!ById(id));
    }

    // An update that finds no row must not turn into an insert, or an appointment deleted
    // elsewhere would come back. The post reports failure, the event leaves the planner, and it is
    // not put among those waiting to be stored again.
    void rowGoneMeanwhileIsNeverInsertedAgain()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartStore();
        TVpEvent *event = ById(id);
        fx->Sql(QStringLiteral("DELETE FROM appointment WHERE id = ?"), {id});
        event->SetNote(QStringLiteral("Too late"));
        QVERIFY(!store->PostEvents());
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 0);
        QVERIFY(!ById(id));
        QVERIFY(store->NotStoredEvents().isEmpty());
    }

    // Another desk changes or deletes an appointment after this desk read
    // it; then this desk moves it, types a note in the planner's note box,
    // or stores its dialog. Nothing of the other desk's is undone unseen,
    // the message says what happened and what to do, and the planner shows
    // it: the stored row, the gone appointment gone, or (after the dialog)
    // what was typed, hatched, with "Store again" storing it.
    void changedOrDeletedAtAnotherDesk_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("deleted");
        // Three ways of editing, each against a change and a deletion elsewhere, make six rows.
        for (const QString &road : {QStringLiteral("move"), QStringLiteral("note"), QStringLiteral("dialog")}) {
            QTest::addRow("%s, changed there", qPrintable(road)) << road << false;
            QTest::addRow("%s, deleted there", qPrintable(road)) << road << true;
        }
    }
    void changedOrDeletedAtAnotherDesk()
    {
        QFETCH(QString, road);
        QFETCH(bool, deleted);
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartStore();
        TVpEvent *event = ById(id);
        QVERIFY(event);
        const bool dialog = road == QLatin1String("dialog");
        // The event is held before the other desk acts, as it would be while a dialog is open on
        // it. Being held is what later decides whether the typed values stay or give way to the
        // stored row.
        if (dialog)
            store->Hold(event);
        // Plain SQL changes the table without the store or its data set taking part, which is what
        // a write from another desk looks like from here.
        if (deleted)
            fx->Sql(QStringLiteral("DELETE FROM appointment WHERE id = ?"), {id});
        else
            fx->Sql(QStringLiteral("UPDATE appointment SET note = 'Running late' WHERE id = ?"), {id});
        if (road == QLatin1String("move"))
            event->MoveTo(QDateTime(today, QTime(11, 0)));
        else
            event->SetNote(QStringLiteral("Typed here"));
        // Released before the write, as when a dialog is closed and then stored.
        if (dialog)
            store->LetGo(event);
        QVERIFY(!store->WriteEvent(event));

        QCOMPARE(fx->Errors().size(), 1);
        const QString message = fx->Errors().first();
        // The first line says that the appointment was not stored, and the reason follows on the
        // next one.
        QVERIFY2(message.startsWith(GetText(Txt::AppointmentNotStored) + QLatin1Char('\n')), qPrintable(message));
        // The general text about a changed or deleted record must give way to the one that fits
        // the case.
        QVERIFY2(!message.contains(GetText(Txt::RecordChangedDeletedAnother)), qPrintable(message));
        if (deleted) {
            // Gone here too, and the message keeps what it held.
            QVERIFY2(message.contains(GetText(Txt::DeletedElsewhereNotStored).section(QLatin1Char('.'), 0, 0)),
                     qPrintable(message));
            // What the user would lose must be readable in the message: the new time after a move,
            // the typed text after a note or a dialog.
            QVERIFY2(message.contains(road == QLatin1String("move") ? QStringLiteral("11:00") : QStringLiteral("Typed here")),
                     qPrintable(message));
            // With the row gone there is nothing to store again, so the message must not offer it,
            // and the event is neither shown nor kept as waiting.
            QVERIFY(!message.contains(GetText(Txt::StoreAgain)));
            QVERIFY(!ById(id));
            QVERIFY(store->NotStoredEvents().isEmpty());
            QCOMPARE(fx->Count(QStringLiteral("appointment")), 0);
            return;
        }
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                 QStringLiteral("Running late"));
        // The object is the same one; only its contents may have been replaced, so pointers held
        // elsewhere stay good.
        QCOMPARE(ById(id), event);
        // After a move or a note the stored row wins: the start goes back from 11:00 to 9:00 and
        // the note becomes the other desk's. The post that follows must find nothing left to
        // write.
        if (!dialog) {
            QCOMPARE(message,
                     GetText(Txt::AppointmentNotStored) + QLatin1Char('\n') + GetText(Txt::ChangedElsewhereNotStored));
            QVERIFY(!event->NotStored());
            QCOMPARE(event->Note(), QStringLiteral("Running late"));
            QCOMPARE(event->StartTime(), QDateTime(today, QTime(9, 0)));
            QVERIFY(store->PostEvents());
            QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                     QStringLiteral("Running late"));
            return;
        }
        // The dialog's message has three parts: not stored, changed elsewhere while it was open,
        // and hatched until stored again.
        QCOMPARE(message,
                 GetText(Txt::AppointmentNotStored) + QLatin1Char('\n') + GetText(Txt::ChangedElsewhereWhileOpen)
                     + QLatin1Char('\n') + GetText(Txt::HatchedUntilStoredAgain));
        QVERIFY(event->NotStored());
        QCOMPARE(event->Note(), QStringLiteral("Typed here"));
        // The first write was refused so that the other desk's note was not overwritten unseen.
        // Now that the user has been told, the second one goes through and replaces it.
        QVERIFY(store->WriteEvent(event));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                 QStringLiteral("Typed here"));
    }

    // A client chosen here was deleted at another desk: the message names
    // it and what to do, the booking waits hatched for another choice
    // without "Store again" (which could only fail), and a change stores it.
    void chosenClientDeletedAtAnotherDesk_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::newRow("new booking") << true;
        QTest::newRow("booking changed to that client") << false;
    }
    void chosenClientDeletedAtAnotherDesk()
    {
        QFETCH(bool, isNew);
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        const int piet = fx->AddPerson(2, QStringLiteral("Jansen"), QStringLiteral("Piet"));
        // Lets the data module read the new client before the event is pointed at him, so that he
        // is a valid choice until the SQL below removes him.
        QVERIFY(fx->dm->RefreshAll());
        StartStore();
        TVpEvent *event = isNew ? store->AddEvent(QDateTime(today, QTime(14, 0)), QDateTime(today, QTime(14, 30)))
                                : ById(id);
        QVERIFY(event);
        // In the changed booking this replaces the first client's id, while in the new one it is
        // the first choice made.
        event->SetUserField0(QString::number(piet));
        event->SetUserField3(QStringLiteral("30"));
        fx->Sql(QStringLiteral("DELETE FROM person WHERE id = ?"), {piet});
        QVERIFY(!store->WriteEvent(event));
        QCOMPARE(fx->Errors(),
                 QStringList {GetText(Txt::AppointmentNotStored) + QLatin1Char('\n')
                              + GetText(Txt::ChosenClientDeletedElsewhere) + QLatin1Char('\n')
                              + GetText(Txt::HatchedUntilChosenAgain)});
        QVERIFY(event->NotStored());
        // This flag sets the case apart from a plain failed write: repeating the same write cannot
        // succeed, because the chosen client no longer exists.
        QVERIFY(event->NeedsChange());
        // Only the appointment stored at the start is there: the new booking was not inserted, and
        // the changed one is still its single row.
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 1);
        // Choosing a client who exists is the change the event was waiting for, and the write
        // after it clears both flags.
        event->SetUserField0(QString::number(anna));
        QVERIFY(store->WriteEvent(event));
        QVERIFY(!event->NotStored());
        QVERIFY(!event->NeedsChange());
        // A new booking adds a row to the one already there, making 2, while the changed booking
        // goes back into its own row, leaving 1. The next check sees that these rows all name the
        // client chosen last.
        QCOMPARE(fx->Count(QStringLiteral("appointment")), isNew ? 2 : 1);
        QCOMPARE(fx->Count(QStringLiteral("appointment"), QStringLiteral("client_id = ?"), {anna}), isNew ? 2 : 1);
    }

    // Deleting what another desk changed meanwhile deletes nothing; the
    // planner shows the row as stored, and a second delete takes it away.
    void deleteOfARowChangedAtAnotherDesk()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartStore();
        TVpEvent *event = ById(id);
        fx->Sql(QStringLiteral("UPDATE appointment SET note = 'Running late' WHERE id = ?"), {id});
        // The deletion is based on the row as first read, which is no longer what the table holds,
        // so the post must refuse it.
        event->SetDeleted(true);
        QVERIFY(!store->PostEvents());
        QCOMPARE(fx->Errors(), QStringList{GetText(Txt::ChangedElsewhereNotDeleted)});
        QCOMPARE(ById(id), event);
        // The mark has to be taken back along with the refusal; otherwise the next post would
        // delete the row without the user asking again.
        QVERIFY(!event->Deleted());
        QCOMPARE(event->Note(), QStringLiteral("Running late"));
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 1);
        // The event now holds the row as it is stored, so the same request no longer conflicts
        // with it.
        event->SetDeleted(true);
        QVERIFY(store->PostEvents());
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 0);
    }

    void databaseErrorKeepsTheEventAsItWas()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartStore();
        TVpEvent *event = ById(id);
        // The trigger makes updates of the table fail inside the database, so the row itself is
        // unchanged and the error comes from SQLite and not from a check in the store.
        fx->Sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON appointment BEGIN SELECT RAISE(ABORT, 'row is locked'); END"));
        event->SetNote(QStringLiteral("Will not be stored"));
        QVERIFY(!store->PostEvents());
        QCOMPARE(fx->Errors().size(), 1);
        QVERIFY(fx->Errors().at(0).contains(QStringLiteral("row is locked")));
        // The typed note stays in the event and the event stays in the store, while the row still
        // has no note: a failed write loses neither side.
        QCOMPARE(event->Note(), QStringLiteral("Will not be stored"));
        QVERIFY(store->Contains(event));
        QVERIFY(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).isNull());
    }

    // A write that fails (another connection holds the file locked past the
    // busy timeout, or the database is read-only) leaves the event marked
    // not stored; reloads keep it as shown, other stores leave it alone, and
    // storing it again on the user's word writes it once.
    void failedWriteIsKeptAndStoredOnlyWhenAsked_data()
    {
        // Two causes, each met by a new and by a changed event. The last column is a piece of
        // SQLite's own error text, which the message must pass on.
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("databaseText");
        QTest::newRow("new, file locked by another connection") << true << true << "database is locked";
        QTest::newRow("changed, file locked by another connection") << false << true << "database is locked";
        QTest::newRow("new, read-only database") << true << false << "readonly";
        QTest::newRow("changed, read-only database") << false << false << "readonly";
    }

    void failedWriteIsKeptAndStoredOnlyWhenAsked()
    {
        QFETCH(bool, isNew);
        QFETCH(bool, locked);
        QFETCH(QString, databaseText);
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartStore();
        // A half-hour booking with only a client and a duration; specialist, treatment and note
        // are left unset. The id tells later whether it was stored.
        const auto booking = [this](const QTime &at) {
            TVpEvent *event = store->AddEvent(QDateTime(today, at), QDateTime(today, at.addSecs(30 * 60)));
            event->SetUserField0(QString::number(anna));
            event->SetUserField3(QStringLiteral("30"));
            return event;
        };
        TVpEvent *event = isNew ? booking(QTime(14, 0)) : ById(id);
        QVERIFY(event);
        event->SetNote(QStringLiteral("Not yet stored"));
        {
            // The block limits the failure to the one post inside it. The lock ends with its
            // scope, while the read-only setting belongs to the connection and has to be switched
            // back by hand.
            TDatabaseLock lock;
            if (locked)
                QVERIFY(lock.Hold(fx->path));
            else
                fx->Sql(QStringLiteral("PRAGMA query_only = 1"));
            QVERIFY(!store->PostEvents());
            if (!locked)
                fx->Sql(QStringLiteral("PRAGMA query_only = 0"));
        }
        QVERIFY(event->NotStored());
        QCOMPARE(fx->Errors().size(), 1);
        const QString message = fx->Errors().first();
        QVERIFY2(message.startsWith(GetText(Txt::AppointmentNotStored)), qPrintable(message));
        // The search starts after the opening text, so the database's reason must come behind it;
        // a text that is not found gives -1 and fails the check.
        QVERIFY2(message.indexOf(databaseText, GetText(Txt::AppointmentNotStored).size()) > 0, qPrintable(message));

        // A reload takes its rows from the database, which knows nothing of this edit, so keeping
        // the event and its note depends on the not-stored mark.
        QVERIFY(store->RefreshEvents());
        QVERIFY(store->Contains(event));
        QVERIFY(event->NotStored());
        QCOMPARE(event->Note(), QStringLiteral("Not yet stored"));

        TVpEvent *other = booking(QTime(16, 0));
        // A general post writes the second booking and passes over the one that failed. The count
        // is 2 in all four rows: the appointment from the start and this booking.
        QVERIFY(store->PostEvents());
        QVERIFY(other->RecordID() > 0);
        QVERIFY(event->NotStored());
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 2);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT count(*) FROM appointment WHERE note = 'Not yet stored'")).toInt(), 0);

        // Writing this one event by name is the user's word to try again, and success takes the
        // mark away. The repeated call has nothing left to write but still reports success.
        QVERIFY(store->WriteEvent(event));
        QVERIFY(!event->NotStored());
        QVERIFY(store->WriteEvent(event));
        // A new event makes three rows: the first appointment, the second booking and this one. A
        // changed event is written into the first appointment's row, so there are two.
        QCOMPARE(fx->Count(QStringLiteral("appointment")), isNew ? 3 : 2);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT count(*) FROM appointment WHERE note = 'Not yet stored'")).toInt(), 1);
        QCOMPARE(fx->Errors().size(), 1);
    }

    void heldEventIsNeitherWrittenNorReplaced()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartStore();
        TVpEvent *event = ById(id);
        store->Hold(event);
        event->SetNote(QStringLiteral("Half made"));
        // Passing over a held event is not a failure, so the post succeeds although nothing is
        // written.
        QVERIFY(store->PostEvents());
        // Four months on is 15 April 2027, whose window starts on 12 February, so the event's day
        // is no longer in it. Only the hold keeps the half-made event in the store through the
        // change of window and the reload.
        store->SetDate(today.addMonths(4));
        QVERIFY(store->RefreshEvents());
        QVERIFY(store->Contains(event));
        QCOMPARE(event->Note(), QStringLiteral("Half made"));
        QVERIFY(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).isNull());
        // Letting go does not write by itself; the note reaches the row with the call after it.
        store->LetGo(event);
        QVERIFY(store->WriteEvent(event));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                 QStringLiteral("Half made"));
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 1);
    }

    void contactsTakeBirthdayAndStampFromTheStoredClock_data()
    {
        QTest::addColumn<QVariant>("birthday");
        QTest::addColumn<QVariant>("stamp");
        QTest::newRow("none") << QVariant() << QVariant();
        // Where clocks go from 2:00 to 3:00 that night, 2:30 does not exist as local time. The
        // stamp is stored as text, so its digits can be compared exactly afterwards.
        QTest::newRow("spring day and a stamp in the skipped hour")
            << QVariant(QDateTime(QDate(1990, 3, 25), QTime(0, 0)))
            << QVariant(QStringLiteral("2026-03-29T02:30:00.000"));
        QTest::newRow("leap day, stamp with milliseconds")
            << QVariant(QDateTime(QDate(1992, 2, 29), QTime(0, 0)))
            << QVariant(QStringLiteral("2026-12-15T09:15:01.250"));
    }
    void contactsTakeBirthdayAndStampFromTheStoredClock()
    {
        QFETCH(QVariant, birthday);
        QFETCH(QVariant, stamp);
        const int id = fx->AddPerson(2, QStringLiteral("Bos"), QStringLiteral("Eva"));
        fx->Sql(QStringLiteral("UPDATE person SET birthday = ?, time_stamp = ?, ResourceID = 1 WHERE id = ?"),
                {birthday, stamp, id});
        // The row was changed by SQL, so the data set has to read it again before contacts are
        // made from it.
        QVERIFY(fx->dm->Persons.Refresh());
        StartStore();
        // The mappings say which column feeds which contact field, and both they and the data set
        // must be in place before the contacts are read.
        store->ContactMappings = PersonContactMappings();
        store->SetContactsDataSet(&fx->dm->Persons);
        QVERIFY(store->RefreshContacts());
        const TVpContact *contact = nullptr;
        for (const TVpContact *each : store->Contacts()) {
            if (each->RecordID() == id)
                contact = each;
        }
        QVERIFY(contact);
        // For the row without a birthday both sides are an invalid date, which compare as equal,
        // so the same line covers the empty case.
        QCOMPARE(contact->Value(TVpContactField::Birthdate).toDate(), birthday.toDateTime().date());
        QCOMPARE(contact->Value(TVpContactField::Custom3).isNull(), stamp.isNull());
        // Read as a date-time, the stamp is the local moment its clock shows.
        const QDateTime stored = QDateTime::fromString(stamp.toString(), Qt::ISODateWithMs);
        QCOMPARE(contact->Value(TVpContactField::Custom3).toDateTime(), stored);
        // The text must come back digit for digit, even for the skipped hour, so it cannot have
        // gone through a conversion that shifts it.
        QCOMPARE(contact->Text(TVpContactField::Custom3), stamp.toString());
        QVERIFY(!contact->Changed);
    }

    // The phone kinds and a specialist's colour are derived for every row:
    // reading the card file derives none, a card asking for them derives its own.
    void derivedContactFieldsAreMadeWhenAsked()
    {
        StartStore();
        store->ContactMappings = PersonContactMappings();
        store->SetContactsDataSet(&fx->dm->Persons);
        // The card file is switched to the specialists before the counting handler goes in, so
        // whatever the switch derives is not counted.
        QVERIFY(fx->dm->SwitchPersons(QStringLiteral("Hairdressers")));
        int derived = 0;
        const auto derive = fx->dm->Persons.OnCalcFields;
        fx->dm->Persons.OnCalcFields = [&derived, derive](const TCalcRecord &record, const QString &field) {
            ++derived;
            return derive(record, field);
        };
        QVERIFY(store->RefreshContacts());
        // Checked before a value is asked for, since each question below may run the rule.
        QCOMPARE(derived, 0);

        QMap<int, TVpContact *> byId;
        for (TVpContact *contact : store->Contacts())
            byId.insert(contact->RecordID(), contact);
        // The map returns its keys in ascending order and Marco was added before Lisa, so the
        // comparison does not depend on the order of the contacts.
        QCOMPARE(byId.keys(), (QList<int>{marco, lisa}));
        TVpContact &contact = *byId.value(lisa);
        QCOMPARE(contact.Value(TVpContactField::Category).toInt(), 5);
        QCOMPARE(contact.Value(TVpContactField::PhoneType1).toInt(), 4);
        QCOMPARE(contact.Value(TVpContactField::PhoneType5).toInt(), 7);
        QVERIFY(derived > 0);
        // The values are derived for the contact that is asked: Marco gives 1 after Lisa gave 5,
        // whichever row the data set is on.
        QCOMPARE(byId.value(marco)->Value(TVpContactField::Category).toInt(), 1);

        // The value made is the one a change is compared with.
        contact.SetValue(TVpContactField::PhoneType2, 5);
        QVERIFY(!contact.Changed);
        byId.value(marco)->SetValue(TVpContactField::Category, 3);
        QVERIFY(byId.value(marco)->Changed);
        QCOMPARE(byId.value(marco)->Value(TVpContactField::Category).toInt(), 3);
    }

    // The same object must stand for the same row across a reload, because callers keep pointers
    // to events. An event that was added but never posted has no row to be found by, and must
    // survive the reload all the same.
    void reloadKeepsObjectsOfRowsStillThere()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartStore();
        TVpEvent *event = ById(id);
        TVpEvent *unsaved = store->AddEvent(QDateTime(today, QTime(12, 0)), QDateTime(today, QTime(12, 30)));
        QVERIFY(store->RefreshEvents());
        QCOMPARE(ById(id), event);
        QVERIFY(store->Contains(unsaved));
    }
};

// Supplies main() and runs the private slots as tests. The include after it brings in the
// meta-object code, needed here because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_MAIN(TestFlexDataStore)
#include "test_flexdatastore.moc"
