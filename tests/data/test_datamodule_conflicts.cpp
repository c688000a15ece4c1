// SPDX-License-Identifier: GPL-3.0-or-later
// Two desks on one database: a row changed or deleted at one desk since the
// other read it is never overwritten there.
#include "support/DataModuleFixture.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"

// Lets two data modules work on one database, f.dm as this desk and other as the second, and has
// one of them write after the other has read. init() opens both before each test row and cleanup()
// closes them again. The tests go through the data sets or the card point calls of either desk,
// then read the tables with SQL through the fixture, so what is stored and what a desk shows are
// checked apart. A refused change must return false, add one error and leave the other desk's work
// standing.
class TestDataModuleConflicts : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    TDataModuleFixture f{env};
    // The other desk, on the same database.
    std::unique_ptr<TDataModule1> other;

    // Fails alike when the row is not among those the data set holds, when editing is refused and
    // when the post is refused, so a failed QVERIFY on it does not tell which step it was.
    static bool ChangeDuration(TDataSet &appointments, int id, int duration)
    {
        if (!appointments.Locate(QStringLiteral("id"), id) || !appointments.Edit())
            return false;
        appointments.SetValue(QStringLiteral("duration"), duration);
        return appointments.Post();
    }

private slots:
    void initTestCase() { SetLanguageCode(QStringLiteral("E")); }
    void init()
    {
        VELTRANO_SKIP_WITHOUT_SERVER();
        QVERIFY(f.Start());
        // No path is passed in, so f.Start() has to come first for this module to find the same
        // database.
        other = std::make_unique<TDataModule1>(nullptr, TDataModuleFixture::BusyTimeoutMs);
        QVERIFY(other->Open());
    }
    void cleanup()
    {
        // The second module goes before the fixture stops, so it no longer uses the database by
        // then.
        other.reset();
        f.Stop();
    }

    void staleRowIsNotOverwritten_data()
    {
        QTest::addColumn<bool>("otherDeletes");
        QTest::addColumn<bool>("hereDeletes");
        QTest::newRow("changed there, changed here") << false << false;
        QTest::newRow("changed there, deleted here") << false << true;
        QTest::newRow("deleted there, changed here") << true << false;
        QTest::newRow("deleted there, deleted here") << true << true;
    }
    void staleRowIsNotOverwritten()
    {
        QFETCH(bool, otherDeletes);
        QFETCH(bool, hereDeletes);
        const int id = f.AddAppointment(QVariant());
        const int untouched = f.AddAppointment(QVariant());
        TDataSet &here = f.dm->Appointments;
        TDataSet &there = other->Appointments;
        // Both desks read the rows before either writes. That makes this desk's copy stale once
        // the other one stores its change.
        QVERIFY(here.Refresh());
        QVERIFY(there.Open());
        QVERIFY(here.Locate(QStringLiteral("id"), id));

        if (otherDeletes) {
            QVERIFY(there.Locate(QStringLiteral("id"), id));
            QVERIFY(there.Delete());
        } else {
            QVERIFY(ChangeDuration(there, id, 90));
        }

        if (hereDeletes) {
            QVERIFY(!here.Delete());
        } else {
            // Edit() still succeeds on the stale row; the conflict comes out only at Post().
            QVERIFY(here.Edit());
            // The other desk changed the duration and this one changes the note. The post is
            // refused all the same, so the check covers the row and not just the edited column.
            here.SetValue(QStringLiteral("note"), QStringLiteral("from here"));
            QVERIFY(!here.Post());
        }

        QCOMPARE(f.Errors(), QStringList{GetText(Txt::RecordChangedDeletedAnother)});
        QCOMPARE(f.ui->messages.size(), 1);
        QCOMPARE(here.State(), TDataSetState::Browse);
        // What the other desk stored stands, and this desk now shows it.
        QCOMPARE(f.Count(QStringLiteral("appointment"), QStringLiteral("id = ?"), {id}), otherDeletes ? 0 : 1);
        // No Refresh() is called here: the refused change itself must have brought the data set up
        // to date.
        QCOMPARE(here.Locate(QStringLiteral("id"), id), !otherDeletes);
        if (!otherDeletes) {
            QCOMPARE(f.SqlValue(QStringLiteral("SELECT duration FROM appointment WHERE id = ?"), {id}).toInt(), 90);
            QVERIFY(f.SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).isNull());
            QCOMPARE(here.Value(QStringLiteral("duration")).toInt(), 90);

            // Made once more on what is stored now, the change goes through.
            QVERIFY(here.Edit());
            here.SetValue(QStringLiteral("note"), QStringLiteral("from here"));
            QVERIFY(here.Post());
            QCOMPARE(f.SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                     QStringLiteral("from here"));
            // Still 90: the second post must not bring back the duration this desk read at first.
            QCOMPARE(f.SqlValue(QStringLiteral("SELECT duration FROM appointment WHERE id = ?"), {id}).toInt(), 90);
        }
        QCOMPARE(f.Count(QStringLiteral("appointment"), QStringLiteral("id = ?"), {untouched}), 1);
        // Still the one error from the refusal; the repeated change added none.
        QCOMPARE(f.Errors().size(), 1);
    }

    void otherRowsChangedElsewhereDoNotStopAChange()
    {
        const int id = f.AddAppointment(QVariant());
        const int elsewhere = f.AddAppointment(QVariant());
        QVERIFY(f.dm->Appointments.Refresh());
        QVERIFY(other->Appointments.Open());
        QVERIFY(ChangeDuration(other->Appointments, elsewhere, 60));

        // The table has changed since this desk read it, but not this row, so the change goes
        // through.
        QVERIFY(ChangeDuration(f.dm->Appointments, id, 75));

        QVERIFY(f.Errors().isEmpty());
        QCOMPARE(f.SqlValue(QStringLiteral("SELECT duration FROM appointment WHERE id = ?"), {id}).toInt(), 75);
        QCOMPARE(f.SqlValue(QStringLiteral("SELECT duration FROM appointment WHERE id = ?"), {elsewhere}).toInt(), 60);
    }

    // 1 set here, 2 added there and 3 added here make 6. Adding to a value remembered at this desk
    // would give 1 + 3 = 4 and lose the other desk's points.
    void cardPointsOfBothDesksAddUp()
    {
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        QVERIFY(f.dm->SetCardPoints(client, 1));
        QVERIFY(other->AddCardPoints(client, 2));
        QVERIFY(f.dm->AddCardPoints(client, 3));
        QCOMPARE(f.dm->GetCardPoints(client), 6);
        QVERIFY(f.Errors().isEmpty());
    }

    // The other desk deletes a client while a booking for it is open here:
    // OK here says so and stores nothing, no point either; a card of the
    // client changed here afterwards is refused the same way.
    void clientDeletedThereWhileBookedHere()
    {
        const int client = f.AddPerson(2, QStringLiteral("Vries"));
        // With the bonus on, a stored booking would write a card, so the count of 0 cards below
        // means something.
        QVERIFY(f.dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1")));
        QVERIFY(f.dm->RefreshAll());
        TDataSet &persons = f.dm->Persons;
        QVERIFY(persons.Locate(QStringLiteral("id"), client));
        TDataSet &here = f.dm->Appointments;
        here.Append();
        here.SetValue(QStringLiteral("date"), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        here.SetValue(QStringLiteral("client_id"), client);
        here.SetValue(QStringLiteral("duration"), 30);
        here.SetValue(QStringLiteral("ResourceId"), 1);

        other->Session().Exec(QStringLiteral("DELETE FROM person WHERE id = ?"), {client});

        QVERIFY(!here.Post());
        QCOMPARE(f.Errors().size(), 1);
        QVERIFY2(f.Errors().at(0).contains(GetText(Txt::ChosenClientDeletedElsewhere)), qPrintable(f.Errors().at(0)));
        QCOMPARE(f.Count(QStringLiteral("appointment")), 0);
        QCOMPARE(f.Count(QStringLiteral("clientcard")), 0);

        // The data set still holds the deleted client as its current row, so editing can begin and
        // only the post is refused.
        QVERIFY(persons.Edit());
        persons.SetValue(QStringLiteral("lastname"), QStringLiteral("Visser"));
        QVERIFY(!persons.Post());
        QCOMPARE(f.Errors().size(), 2);
        QCOMPARE(f.Errors().at(1), GetText(Txt::RecordChangedDeletedAnother));
        QCOMPARE(f.Count(QStringLiteral("person")), 0);
    }
};

QTEST_MAIN(TestDataModuleConflicts)
#include "test_datamodule_conflicts.moc"
