// SPDX-License-Identifier: GPL-3.0-or-later
// The Clients and Specialists pages of the main window: the planner's card
// file is made when a contact page is first shown, and a page switch takes
// the persons the data module has just read, never older ones.
#include "base/Catalogue.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/PersonsPage.h"
#include "mainwindow/formMain.h"
#include "planner/VpContact.h"
#include "planner/VpContactGrid.h"
#include "planner/VpFlexDataStore.h"
#include "support/DataModuleFixture.h"
#include "support/ShownMainWindow.h"
#include "support/StatementLog.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// Keeps the order of the list, so a comparison with the result checks which cards there are and
// also how they are sorted.
QStringList Names(const QList<TVpContact *> &contacts)
{
    QStringList names;
    for (const TVpContact *contact : contacts)
        names.append(contact->FullName());
    return names;
}

} // namespace

// Each test starts from a new salon with two clients, Anna and Bob, and one specialist, Eva, and a
// main window built on it. The tests switch pages or trigger actions, change rows through the data
// module or past it by plain SQL, and compare the names on the cards, the planner's descriptions
// or the logged reads.
class TestFormMainContacts : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Members are destroyed in reverse order of declaration, so window, fixture and log go in the
    // same order here as in cleanup().
    std::unique_ptr<TStatementLog> log;
    std::unique_ptr<TDataModuleFixture> f;
    std::unique_ptr<TMain> main;
    int anna = 0;
    int bob = 0;

    // The planner and both contact pages share this store. Its contacts are those of the contact
    // page shown last, not clients and specialists together.
    TVpCustomDataStore &Store() const { return *main->AppointmentsPage()->DataStore(); }
    // Reads the cards from the grid rather than the store, so it tells what the Clients page
    // itself displays.
    QStringList ShownClients() const { return Names(main->ClientsPage()->Grid()->ShownContacts()); }

private slots:
    // Qt Test runs this before each test function and again for each data row, so no rename
    // carries over to the next.
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        log = std::make_unique<TStatementLog>();
        f = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(f->Start());
        anna = f->AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        bob = f->AddPerson(2, QStringLiteral("Bakker"), QStringLiteral("Bob"));
        f->AddPerson(1, QStringLiteral("Jansen"), QStringLiteral("Eva"));
        // The persons must be in the data module before the window is built on it.
        QVERIFY(f->dm->RefreshAll());
        main = ShownMainWindow(*f->dm);
        QVERIFY(main);
    }

    void cleanup()
    {
        // The window works on the data module that the fixture owns, so it has to go before the
        // fixture.
        main.reset();
        f.reset();
        log.reset();
    }

    void cardFileIsMadeWhenAContactPageIsFirstShown()
    {
        QVERIFY(Store().Contacts().isEmpty());
        main->ShowView(TMain::MainFolder, TMain::TreatmentsItem);
        // Treatments is not a contact page, so opening it must leave the store without contacts.
        QVERIFY(Store().Contacts().isEmpty());

        main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        // Bob Bakker comes before Anna Vries although Anna was added first.
        QCOMPARE(ShownClients(), (QStringList{QStringLiteral("Bob Bakker"), QStringLiteral("Anna Vries")}));
        main->ShowView(TMain::MainFolder, TMain::SpecialistsItem);
        QCOMPARE(Names(main->SpecialistsPage()->Grid()->ShownContacts()), QStringList{QStringLiteral("Eva Jansen")});
        // The specialists have replaced the clients in the store.
        QCOMPARE(Names(Store().Contacts()), QStringList{QStringLiteral("Eva Jansen")});
    }

    // The clients and specialists the data module holds are the ones stored:
    // the switch reads neither again.
    void pageSwitchTakesThePersonsJustRead()
    {
        main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        // Forgets the reads made by the start and the first showing, so the counts below cover
        // just the two switches.
        log->Clear();
        main->ShowView(TMain::MainFolder, TMain::SpecialistsItem);
        main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        QCOMPARE(log->Reads(QStringLiteral("Clients")), 0);
        QCOMPARE(log->Reads(QStringLiteral("Hairdressers")), 0);
        // Zero reads would also be counted for an empty page, so the cards are checked as well.
        QCOMPARE(ShownClients(), (QStringList{QStringLiteral("Bob Bakker"), QStringLiteral("Anna Vries")}));
    }

    // A client renamed by another program appears renamed once the window
    // is refreshed, on the page shown.
    void refreshReadsTheCardFileShownAgain()
    {
        // A refresh before any contact page was shown must not make the card file either.
        main->actRefresh->trigger();
        QVERIFY(Store().Contacts().isEmpty());
        main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        // Written past the data module, so the window can learn of the new name only by reading
        // again.
        f->Sql(QStringLiteral("UPDATE person SET lastname = 'Visser' WHERE id = ?"), {anna});
        main->actRefresh->trigger();
        QCOMPARE(ShownClients(), (QStringList{QStringLiteral("Bob Bakker"), QStringLiteral("Anna Visser")}));
        QVERIFY(f->Errors().isEmpty());
    }

    // A client renamed while the specialists are shown appears renamed.
    void pageSwitchShowsWhatIsStored_data()
    {
        QTest::addColumn<bool>("hereThroughPersons");
        QTest::newRow("changed at this desk") << true;
        QTest::newRow("changed elsewhere, then refreshed") << false;
    }
    void pageSwitchShowsWhatIsStored()
    {
        QFETCH(bool, hereThroughPersons);
        main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        TDataSet &persons = f->dm->Persons;
        if (hereThroughPersons) {
            // Edit() works on the current row, so the client has to be located first.
            QVERIFY(persons.Locate(QStringLiteral("id"), anna));
            QVERIFY(persons.Edit());
            persons.SetValue(QStringLiteral("lastname"), QStringLiteral("Visser"));
            QVERIFY(persons.Post());
            main->ShowView(TMain::MainFolder, TMain::SpecialistsItem);
        } else {
            main->ShowView(TMain::MainFolder, TMain::SpecialistsItem);
            f->Sql(QStringLiteral("UPDATE person SET lastname = 'Visser' WHERE id = ?"), {anna});
            // The refresh runs while the specialists are shown; the switch back must still bring
            // the client's new name.
            QVERIFY(f->dm->RefreshAll());
        }
        main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        QCOMPARE(ShownClients(), (QStringList{QStringLiteral("Bob Bakker"), QStringLiteral("Anna Visser")}));
        QVERIFY(persons.Locate(QStringLiteral("id"), anna));
        QCOMPARE(persons.Value(QStringLiteral("lastname")).toString(), QStringLiteral("Visser"));
        QVERIFY(f->Errors().isEmpty());
    }

    // A block already drawn names the client or treatment as renamed here,
    // as it does when another desk renames them.
    void plannerShowsRenamesMadeHere_data()
    {
        QTest::addColumn<bool>("client");
        QTest::addColumn<QString>("shown");
        QTest::newRow("client") << true << QStringLiteral("Anna Visser for Cut (by Eva Jansen)");
        QTest::newRow("treatment") << false << QStringLiteral("Anna Vries for Trim (by Eva Jansen)");
    }
    void plannerShowsRenamesMadeHere()
    {
        QFETCH(bool, client);
        QFETCH(QString, shown);
        // init() keeps no id for Eva, and hers is the only Jansen stored.
        const int eva = f->SqlValue(QStringLiteral("SELECT id FROM person WHERE lastname = 'Jansen'")).toInt();
        const int cut = f->AddTreatment(QStringLiteral("Cut"));
        f->AddAppointment(anna, eva, cut, QDateTime(QDate::currentDate(), QTime(10, 0)));
        // The appointment was stored after the window was built, so the planner has to read it in.
        // The description checked next is the starting point that the rename must change.
        main->actRefresh->trigger();
        QCOMPARE(Store().Events().size(), 1);
        QCOMPARE(Store().Events().first()->Description(), QStringLiteral("Anna Vries for Cut (by Eva Jansen)"));

        TDataSet &dataSet = client ? f->dm->Persons : f->dm->Treatments;
        if (client)
            main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        QVERIFY(dataSet.Locate(QStringLiteral("id"), client ? anna : cut));
        QVERIFY(dataSet.Edit());
        dataSet.SetValue(client ? QStringLiteral("lastname") : QStringLiteral("description_short"),
                         client ? QStringLiteral("Visser") : QStringLiteral("Trim"));
        QVERIFY(dataSet.Post());

        // No refresh stands between Post() and this check: posting alone must update the block,
        // and must not add a second one.
        QCOMPARE(Store().Events().size(), 1);
        QCOMPARE(Store().Events().first()->Description(), shown);
        QVERIFY(f->Errors().isEmpty());
    }

    // The popup's history is the right-clicked card's, wherever the card
    // file's data set stands; with no card it does nothing.
    void popupHistoryOpensTheCardRightClicked()
    {
        main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        TVpContactGrid *grid = main->ClientsPage()->Grid();
        grid->SetActiveContact(nullptr);
        // With no card active the data set is put on Bob, so an action that fell back on the
        // current row would open his history and fail the checks below.
        QVERIFY(f->dm->Persons.Locate(QStringLiteral("id"), bob));
        main->actCurrentClientHistory->trigger();
        QCOMPARE(main->PageControl1->currentWidget(), main->ClientsPage());
        QVERIFY(main->HistoryPage()->HistoryClientIds().isEmpty());

        const QList<TVpContact *> &shown = grid->ShownContacts();
        const auto card = std::find_if(shown.cbegin(), shown.cend(), [this](const TVpContact *c) { return c->RecordID() == anna; });
        QVERIFY(card != shown.cend());
        grid->SetActiveContact(*card);
        // Other work moves the data set on; the card stays marked.
        QVERIFY(f->dm->Persons.Locate(QStringLiteral("id"), bob));
        // Card rectangles count from the start of the scrolled content, mouse positions from the
        // visible viewport. With a centre at x 350 and the bar at 200, the click belongs at x 150.
        const QPoint at = grid->Cards().CardRect(int(card - shown.cbegin())).center()
                          - QPoint(grid->horizontalScrollBar()->value(), 0);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        // sendEvent() returns when the handler has finished, so the menu has to open without
        // blocking for the next check to be reached.
        QApplication::sendEvent(grid->viewport(), &click);
        QVERIFY(grid->PopupMenu()->isVisible());
        QVERIFY(main->actCurrentClientHistory->isEnabled());
        // The menu is closed before the action is triggered, so the marked card must outlast it.
        grid->PopupMenu()->close();

        main->actCurrentClientHistory->trigger();

        // Only Anna is expected, although the data set was last located on Bob.
        QCOMPARE(main->HistoryPage()->HistoryClientIds(), QList<int>{anna});
        QCOMPARE(main->PageControl1->currentWidget(), main->HistoryPage());
    }
};

QTEST_MAIN(TestFormMainContacts)
#include "test_formmaincontacts.moc"
