// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the database, locks held by another program, the data sets'
// reading, filtering and refresh, and the grid model.
#include "base/TextIds.h"
#include "support/DataModuleFixture.h"
#include "support/DatabaseLock.h"
#include "support/StatementLog.h"

#include "base/Catalogue.h"
#include "base/DisplayFormat.h"
#include "data/DataSetModel.h"

#include <QSignalSpy>

// Opens data modules on good, damaged, missing and locked database files, and checks what the data
// sets then hold and what the user is told. Most tests start the fixture's module f.dm; those
// about a failing Open() build a module of their own with a local TScriptedUiServices to collect
// the messages. The later tests follow the reading side: filters with bound values, the row source
// behind Persons, RefreshAll() and the grid model on top of a data set. Rows are mostly put in
// through the fixture, so a data set has to be read again before it shows them.
class TestDataModuleConnection : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    TDataModuleFixture f{env};

private slots:
    void initTestCase() { SetLanguageCode(QStringLiteral("E")); }
    // Runs after every test, also after those that never started the fixture or have already
    // stopped it, so Stop() must put up with both.
    void cleanup() { f.Stop(); }

    void opensEveryTableDataSet()
    {
        QVERIFY(f.Start(QStringLiteral("salon"), false));
        QCOMPARE(DataModule1(), f.dm.get());
        for (TDataSet *dataSet : {&f.dm->EmployeeInfo, &f.dm->ClientCards, &f.dm->Hairdressers, &f.dm->Clients,
                                  &f.dm->Treatments, &f.dm->Resources, &f.dm->Persons, &f.dm->Settings})
            QVERIFY2(dataSet->Active(), qPrintable(dataSet->Name()));
        // Read only through their users' filters, never whole.
        QVERIFY(!f.dm->Tasks.Active());
        QVERIFY(!f.dm->Appointments.Active());
        QVERIFY(!f.dm->ClientHistory.Active());
        // Refreshing everything reads again only what is open: Appointments stays closed here, and
        // stays open further down once it has been opened with a filter.
        QVERIFY(f.dm->RefreshAll());
        QVERIFY(!f.dm->Appointments.Active());
        QVERIFY(f.dm->Appointments.SetFilter(QStringLiteral("ResourceId = ?"), {1}));
        QVERIFY(f.dm->Appointments.Open());
        QVERIFY(f.dm->RefreshAll());
        QVERIFY(f.dm->Appointments.Active());
        QCOMPARE(f.dm->Resources.RecordCount(), 1);
        QCOMPARE(f.dm->Resources.Value(QStringLiteral("ResourceID")).toInt(), 1);
        // SQLite keeps foreign key enforcement per connection and normally leaves it off, so it
        // has to be switched on each time a connection is opened.
        QCOMPARE(f.SqlValue(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        f.Stop();
        // The global accessor must not keep pointing at a module that is gone.
        QCOMPARE(DataModule1(), nullptr);
    }

    void notADatabase()
    {
        const QString path = env.Folder() + QStringLiteral("/letter.db");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of x do not carry the header of an SQLite file. SQLite notices that when it
        // first reads the file, and the message expected below is its own text.
        file.write(QByteArray(4096, 'x'));
        file.close();
        env.ClearMachineStore();
        WriteRegistryValue(QStringLiteral("DBFILE"), path);
        // Made before the module, so it is there to take the message of a failing Open() and
        // outlives the module.
        TScriptedUiServices ui;
        TDataModule1 dm(nullptr, TDataModuleFixture::BusyTimeoutMs);
        QVERIFY(!dm.Open());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Error);
        QCOMPARE(ui.messages.at(0).text, QStringLiteral("file is not a database"));
        QVERIFY(!dm.Appointments.Active());
    }

    // SQLite creates a missing file when it is opened the ordinary way. A mistyped path would then
    // give an empty database instead of an error, so the test also checks that no file has
    // appeared.
    void missingFileIsNotCreated()
    {
        const QString path = env.Folder() + QStringLiteral("/missing.db");
        env.ClearMachineStore();
        WriteRegistryValue(QStringLiteral("DBFILE"), path);
        TScriptedUiServices ui;
        TDataModule1 dm;
        QVERIFY(!dm.Open());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).text, QStringLiteral("Database file '%1' cannot be found.").arg(path));
        QVERIFY(!QFile::exists(path));
    }

    void lockedDatabaseGivesErrorNotHang()
    {
        QVERIFY(f.Start());
        f.AddTreatment(QStringLiteral("Cut"));
        // Read before the lock is taken, because reading fails as well while it is held.
        QVERIFY(f.dm->Treatments.Refresh());
        TDatabaseLock lock;
        QVERIFY(lock.Hold(f.path));

        // Three calls fail under the lock: storing a setting, posting a treatment and reading
        // everything again. Each must give up after the short busy timeout and report once, which
        // makes the 3 errors counted below.
        QVERIFY(!f.dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral("Salon")));
        f.dm->Treatments.Append();
        f.dm->Treatments.SetValue(QStringLiteral("description_short"), QStringLiteral("Colour"));
        QVERIFY(!f.dm->Treatments.Post());
        QVERIFY(!f.dm->RefreshAll());
        QCOMPARE(f.Errors().size(), 3);
        for (const QString &error : f.Errors())
            QCOMPARE(error, GetText(Txt::AnotherProgramChangingDatabase) + QStringLiteral("\n\ndatabase is locked"));

        lock.Release();
        // The refused treatment is still waiting in the data set with its values, even after the
        // failed RefreshAll(), so posting again is enough once the lock is gone.
        QVERIFY(f.dm->Treatments.Post());
        QVERIFY(f.dm->RefreshAll());
        // Cut from before the lock and Colour posted after it.
        QCOMPARE(f.dm->Treatments.RecordCount(), 2);
        QVERIFY(f.dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral("Salon")));
        QCOMPARE(f.dm->GetSetting(QStringLiteral("TRADENAME")), QStringLiteral("Salon"));
        QCOMPARE(f.Errors().size(), 3);
    }

    void openWhileLocked()
    {
        QVERIFY(f.Start());
        const QString path = f.path;
        f.Stop();
        TDatabaseLock lock;
        // The lock is taken before the module exists, so it is Open() itself that runs into it.
        QVERIFY(lock.Hold(path));
        TScriptedUiServices ui;
        TDataModule1 dm(nullptr, TDataModuleFixture::BusyTimeoutMs);
        QVERIFY(!dm.Open());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).text,
                 GetText(Txt::AnotherProgramChangingDatabase) + QStringLiteral("\n\ndatabase is locked"));
    }

    void appointmentFilter_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QList<int>>("expected");  // indexes of the appointments made below
        // The range takes in its start and leaves out its end: from 2 March 0:00 up to, but not
        // including, 3 March 0:00.
        const QDateTime from(QDate(2026, 3, 2), QTime(0, 0));
        const QDateTime to(QDate(2026, 3, 3), QTime(0, 0));
        QTest::newRow("one day") << "ResourceId = ? AND date >= ? AND date < ?" << QVariantList{1, from, to}
                                 << QList<int>{0, 1, 2};
        // The -1 marks the place of the specialist's id. Qt Test runs the data function before the
        // test body, when no specialist has been stored yet, so the body fills in the real id.
        QTest::newRow("one day, one specialist")
            << "ResourceId = ? AND date >= ? AND date < ? AND employee_id = ?" << QVariantList{1, from, to, -1}
            << QList<int>{1};
        QTest::newRow("other resource") << "ResourceId = ?" << QVariantList{2} << QList<int>{4};
        // An empty condition means every row, whatever its resource or date.
        QTest::newRow("no filter") << "" << QVariantList{} << QList<int>{0, 1, 2, 3, 4};
    }
    void appointmentFilter()
    {
        QFETCH(QString, condition);
        QFETCH(QVariantList, values);
        QFETCH(QList<int>, expected);
        QVERIFY(f.Start());
        const int specialist = f.AddPerson(1, QStringLiteral("Smit"));
        for (QVariant &value : values) {
            if (value == QVariant(-1))
                value = specialist;
        }
        const QDate day(2026, 3, 2);
        // The positions in this list are the numbers in the expected column. 0 lies on the start
        // of the range, 1 has the specialist, 2 is in the last millisecond of the day, 3 lies on
        // the excluded end, and 4 is moved to resource 2 below.
        QList<int> ids = {
            f.AddAppointment(QVariant(), QVariant(), QVariant(), QDateTime(day, QTime(0, 0))),
            f.AddAppointment(QVariant(), specialist, QVariant(), QDateTime(day, QTime(12, 0))),
            f.AddAppointment(QVariant(), QVariant(), QVariant(), QDateTime(day, QTime(23, 59, 59, 999))),
            f.AddAppointment(QVariant(), QVariant(), QVariant(), QDateTime(day.addDays(1), QTime(0, 0))),
            f.AddAppointment(QVariant(), QVariant(), QVariant(), QDateTime(day, QTime(10, 0))),
        };
        f.Sql(QStringLiteral("UPDATE appointment SET ResourceId = 2 WHERE id = ?"), {ids.at(4)});

        TDataSet &appointments = f.dm->Appointments;
        QVERIFY(appointments.SetFilter(condition, values));
        QList<int> found;
        // Turns the ids found back into positions in the list. A row that was not made here would
        // come out as -1 and fail the comparison.
        for (appointments.First(); !appointments.Eof(); appointments.Next())
            found.append(int(ids.indexOf(appointments.Value(QStringLiteral("id")).toInt())));
        // The order of reading is not under test, so the positions are sorted before comparing.
        std::sort(found.begin(), found.end());
        QCOMPARE(found, expected);
    }

    void filterIsNeverPartOfTheText()
    {
        QVERIFY(f.Start());
        f.AddPerson(2, QStringLiteral("O'Brien"));
        f.AddPerson(2, QStringLiteral("Vries"));
        // Bound as a value, the whole string is only compared with the last names, and no one is
        // called that. The quotes and the OR must not become part of the condition.
        QVERIFY(f.dm->Clients.SetFilter(QStringLiteral("lastname = ?"), {QStringLiteral("O'Brien' OR '1'='1")}));
        QCOMPARE(f.dm->Clients.RecordCount(), 0);
        // A name with a quote in it is still found when it is given as it is.
        QVERIFY(f.dm->Clients.SetFilter(QStringLiteral("lastname = ?"), {QStringLiteral("O'Brien")}));
        QCOMPARE(f.dm->Clients.RecordCount(), 1);
    }

    void personsRowSource()
    {
        QVERIFY(f.Start());
        f.AddPerson(2, QStringLiteral("Vries"));
        f.AddPerson(2, QStringLiteral("Bakker"));
        f.AddPerson(1, QStringLiteral("Smit"));
        QVERIFY(f.dm->RefreshAll());
        TDataSet &persons = f.dm->Persons;
        // Persons starts on the clients, the two rows of type 2; type 1 goes to the specialists.
        // Changing the row source reads the rows at once.
        QCOMPARE(persons.RowSource(), QStringLiteral("Clients"));
        QCOMPARE(persons.RecordCount(), 2);
        QVERIFY(persons.SetRowSource(QStringLiteral("Hairdressers")));
        QCOMPARE(persons.RecordCount(), 1);
        QCOMPARE(persons.Value(QStringLiteral("lastname")).toString(), QStringLiteral("Smit"));
        // Clients are read ordered by last name.
        QCOMPARE(f.dm->Clients.Value(QStringLiteral("lastname")).toString(), QStringLiteral("Bakker"));
    }

    // Every column of every row, by id, as the data set gives them.
    static QMap<int, QStringList> Rows(TDataSet &dataSet)
    {
        // Keyed by id, so two readings compare equal whatever their row order. Values are compared
        // as text, which does not tell null from an empty string.
        QMap<int, QStringList> rows;
        for (int row = 0; row < dataSet.RecordCount(); ++row) {
            QStringList values;
            for (int field = 0; field < dataSet.FieldCount(); ++field)
                values.append(dataSet.Field(field).name + QLatin1Char('=')
                              + dataSet.Value(row, field).toString());
            rows.insert(dataSet.Value(row, dataSet.FieldIndex(QStringLiteral("id"))).toInt(), values);
        }
        return rows;
    }

    // The persons come from the clients or specialists just read, not from
    // a second read, and hold what a read of their own gives.
    void personsHoldWhatTheirOwnReadGives_data()
    {
        QTest::addColumn<QString>("rowSource");
        QTest::newRow("clients") << "Clients";
        QTest::newRow("specialists") << "Hairdressers";
    }
    void personsHoldWhatTheirOwnReadGives()
    {
        QFETCH(QString, rowSource);
        TStatementLog log;
        QVERIFY(f.Start());
        const int client = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        // Values that a detour through another type could spoil: a leap day, and 2:30 on 31 March
        // 2024, an hour that clocks in Central Europe skipped when summer time began.
        f.Sql(QStringLiteral("UPDATE person SET tel_private = '0201234', birthday = '1980-02-29T00:00:00.000', "
                             "time_stamp = '2024-03-31T02:30:00.000' WHERE id = ?"),
              {client});
        f.AddPerson(2, QStringLiteral("Bakker"));
        const int specialist = f.AddPerson(1, QStringLiteral("Smit"), QStringLiteral("Eva"));
        QVERIFY(f.dm->SetEmployeeCategory(specialist, 3));
        TDataSet &persons = f.dm->Persons;
        QVERIFY(persons.SetRowSource(rowSource));
        // Forgets the reads made by starting and by setting the row source, so the count below
        // belongs to RefreshAll() alone.
        log.Clear();
        QVERIFY(f.dm->RefreshAll());
        // One read serves both the row source and Persons; a second one would mean that Persons
        // had read for itself.
        QCOMPARE(log.Reads(rowSource), 1);
        const QMap<int, QStringList> taken = Rows(persons);
        QCOMPARE(taken.size(), rowSource == QLatin1String("Clients") ? 2 : 1);

        // Closing and opening makes Persons read for itself, which brings the count to 2. Its rows
        // must equal the ones taken over before.
        persons.Close();
        QVERIFY(persons.Open());
        QCOMPARE(log.Reads(rowSource), 2);
        QCOMPARE(Rows(persons), taken);
    }

    void refreshAllReadsOtherConnectionsChanges()
    {
        QVERIFY(f.Start());
        TDataModule1 other(nullptr, TDataModuleFixture::BusyTimeoutMs);
        QVERIFY(other.Open());
        other.Treatments.Append();
        other.Treatments.SetValue(QStringLiteral("description_short"), QStringLiteral("Cut"));
        QVERIFY(other.Treatments.Post());
        // What another connection stores does not show here until this module reads again.
        QCOMPARE(f.dm->Treatments.RecordCount(), 0);

        QSignalSpy refreshed(f.dm.get(), &TDataModule1::DataRefreshed);
        QVERIFY(f.dm->RefreshAll());
        // One signal for the whole refresh, not one for each data set.
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(f.dm->Treatments.RecordCount(), 1);
        QVERIFY(!f.dm->ClientHistory.Active());
        QVERIFY(f.dm->ClientHistory.Open());
        QVERIFY(f.dm->RefreshAll());
        QVERIFY(f.dm->ClientHistory.Active());
    }

    void clientHistoryIsOrderedAndReadOnly()
    {
        QVERIFY(f.Start());
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        const int bob = f.AddPerson(2, QStringLiteral("Bakker"), QStringLiteral("Bob"));
        const int specialist = f.AddPerson(1, QStringLiteral("Smit"), QStringLiteral("Bo"));
        const QDateTime early(QDate(2026, 1, 5), QTime(9, 0));
        const QDateTime late(QDate(2026, 2, 5), QTime(9, 0));
        f.AddAppointment(bob, specialist, QVariant(), early);
        f.AddAppointment(anna, specialist, QVariant(), early);
        f.AddAppointment(anna, specialist, QVariant(), late);
        QVERIFY(f.dm->RefreshAll());
        TDataSet &history = f.dm->ClientHistory;
        QVERIFY(history.SetFilter(QStringLiteral("client_id IN (?, ?)"), {anna, bob}));
        QVERIFY(history.Open());
        QCOMPARE(history.RecordCount(), 3);
        // Ordered by the client's name beginning with the first name, as Anna Vries comes before
        // Bob Bakker although Bakker sorts before Vries. Within one client the latest appointment
        // comes first.
        QCOMPARE(history.Value(0, history.FieldIndex(QStringLiteral("Client"))).toString(), QStringLiteral("Anna Vries"));
        QCOMPARE(history.Value(0, history.FieldIndex(QStringLiteral("date"))).toDateTime(), late);
        QCOMPARE(history.Value(1, history.FieldIndex(QStringLiteral("date"))).toDateTime(), early);
        QCOMPARE(history.Value(2, history.FieldIndex(QStringLiteral("Client"))).toString(), QStringLiteral("Bob Bakker"));
        // The history gives the specialist's last name alone.
        QCOMPARE(history.Value(QStringLiteral("Hairdresser")).toString(), QStringLiteral("Smit"));
        QVERIFY(history.IsReadOnly());
        // A read only data set refuses the deletion, and the count below shows that nothing was
        // removed from the table either.
        QVERIFY(!history.Delete());
        QCOMPARE(f.Count(QStringLiteral("appointment")), 3);
    }

    void gridModel()
    {
        QVERIFY(f.Start());
        // The model is never told to reload in this test. It has to follow the data set through
        // the post, the new label, the refresh and the deletion.
        TDataSetModel model(&f.dm->Treatments);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Treatment"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Price"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Duration"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Created on"));
        QCOMPARE(model.rowCount(), 0);

        TDataSet &treatments = f.dm->Treatments;
        treatments.Append();
        treatments.SetValue(QStringLiteral("description_short"), QStringLiteral("Cut"));
        treatments.SetValue(QStringLiteral("price"), 1234.5);
        treatments.SetValue(QStringLiteral("duration"), 45);
        QVERIFY(treatments.Post());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Cut"));
        // The expected text is made with the same display function, so the test does not fix the
        // separators itself.
        QCOMPARE(model.index(0, 1).data().toString(), FormatDisplay(1234.5, QStringLiteral("#,##0.00")));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("45 min."));

        f.dm->Treatments.SetDisplayLabel(QStringLiteral("price"), QStringLiteral("Prijs"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Prijs"));
        QVERIFY(f.dm->RefreshAll());
        // A label set while running must outlast a refresh; RefreshAll() may not put the default
        // back.
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Prijs"));
        QCOMPARE(model.rowCount(), 1);

        QVERIFY(treatments.Delete());
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TestDataModuleConnection)
#include "test_datamodule_connection.moc"
