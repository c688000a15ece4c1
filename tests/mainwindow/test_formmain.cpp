// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "dataadmin/DatabaseSchema.h"
#include "extras/Splash.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/PersonsPage.h"
#include "mainwindow/SettingsPage.h"
#include "mainwindow/formMain.h"
#include "planner/VpClock.h"
#include "planner/VpDayView.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpNavBar.h"
#include "support/ScriptedUiServices.h"
#include "support/TestEnvironment.h"
#include "widgets/ButtonComps.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// A fresh database, the data module on it and the main window, as the
// program creates them.
struct TMainFixture {
    // Builds everything in the order of a program start: empty machine store, new database, its
    // path in DBFILE, open data module, window. Failures end the run through qFatal, since a
    // QVERIFY would merely return from the constructor and the test would go on with half a
    // fixture.
    explicit TMainFixture(const TTestEnvironment &env, const QString &tradeName = {})
    {
        env.ClearMachineStore();
        path = env.Folder() + QStringLiteral("/dbvt.db");
        // CreateDatabase gets a free path; the database of the previous test used the same name.
        QFile::remove(path);
        QString error;
        if (!CreateDatabase(path, &error))
            qFatal("%s", qPrintable(error));
        // Has to be stored before the data module opens, as this is how the module learns the
        // path.
        WriteRegistryValue(QStringLiteral("DBFILE"), path);
        data = std::make_unique<TDataModule1>();
        if (!data->Open())
            qFatal("the data module did not open");
        // Stored while there is no window yet, so that the window finds the name as it would at a
        // start of the program.
        if (!tradeName.isEmpty())
            data->SetSetting(QStringLiteral("TRADENAME"), tradeName);
        main = std::make_unique<TMain>(*data);
    }

    // A statement on a connection of its own, as another program would run it.
    void Sql(const QString &statement, const QVariantList &values = {}) const
    {
        // The connection has a name of its own, so it neither replaces nor shares the one of the
        // data module. What is written here reaches the module only when it reads again, which is
        // why callers mostly follow up with RefreshAll or the Refresh command.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("side"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        {
            // Lives in an inner block so that the query is gone before its connection is closed
            // and removed.
            QSqlQuery query(db);
            query.prepare(statement);
            // Values are bound in order to the question marks of the statement.
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (!query.exec())
                qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        }
        db.close();
        // Gives up the last handle. removeDatabase() warns and leaves trouble behind when a
        // QSqlDatabase object still refers to the connection, and the next call uses the same name
        // again.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("side"));
    }

    // Shows the window directly, without waiting for the splash screen. Mouse clicks and
    // visibility checks need a window that is on the screen.
    void ShowAndWait()
    {
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    // Goes through the bar with real clicks, so the bar's own hit testing is part of the test. The
    // folder comes first, since the position of an item is asked from the folder that is open; a
    // folder already open is not clicked again.
    void ClickItem(int folder, int item)
    {
        TVpNavBar *bar = main->VpNavBar1;
        if (bar->ActiveFolder() != folder)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->FolderButtonRect(folder).center());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ItemRect(item).center());
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // window goes before the data module it refers to, and the scripted services outlive both and
    // can still answer them.
    QString path;
    TScriptedUiServices ui;
    std::unique_ptr<TDataModule1> data;
    std::unique_ptr<TMain> main;
};

// Collects the item captions of one folder in display order, so a test can compare the whole list
// and also catch an item too many or out of place.
QStringList Captions(const TVpNavBar *bar, int folder)
{
    QStringList captions;
    for (int item = 0; item < bar->ItemCount(folder); ++item)
        captions.append(bar->ItemCaption(folder, item));
    return captions;
}

} // namespace

// Tests the main window from the outside. Each test builds its own TMainFixture, acts through
// clicks, commands or SQL from a second connection, and then reads the window's public members or
// the data sets. Window, data module and database therefore start anew, while language and terms
// are global to the process.
class TestFormMain : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

private slots:
    // The language is global and one test switches to Dutch; without this the tests after it would
    // compare English texts with Dutch ones.
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
    }

    // Checks a window that was never shown, on a database without any settings of the salon: all
    // captions come from the built-in terms.
    void firstStartWithDefaultTerms()
    {
        TMainFixture f(env);
        TMain &main = *f.main;
        QCOMPARE(main.VpNavBar1->FolderCaption(0), QStringLiteral("Main view"));
        QCOMPARE(Captions(main.VpNavBar1, 0),
                 QStringList({"Appointments", "Customers", "Treatments", "Specialists", "History"}));
        QCOMPARE(main.VpNavBar1->FolderCaption(1), QStringLiteral("Administration"));
        QCOMPARE(Captions(main.VpNavBar1, 1), QStringList({"Settings", "Global Tasks"}));
        QCOMPARE(main.VpNavBar1->ItemIcon(0, 0), 4);
        QCOMPARE(main.VpNavBar1->ItemIcon(1, 1), 8);

        QCOMPARE(main.pnlCaption->text(), QStringLiteral(" Appointments"));
        QCOMPARE(main.btnSelect->Caption(), QStringLiteral("Select specialist"));
        QCOMPARE(main.PageControl1->currentWidget(), main.AppointmentsPage());
        // The title is a single blank until the window is shown, even when a salon name is stored.
        QCOMPARE(main.windowTitle(), QStringLiteral(" "));
        QVERIFY(!main.isVisible());

        QCOMPARE(TermValue(Term::CUSTS), QStringLiteral("Customers"));
        QCOMPARE(main.AppointmentsPage()->FilterSpecialistId(), -1);
        QVERIFY(!main.AppointmentDialogOpen());
        QVERIFY(main.rbLastNameFirst->isChecked());
        QVERIFY(main.SortContactsByLastName);
        QCOMPARE(main.AppointmentsPage()->GranularityLabels().size(), 7);
        QCOMPARE(main.AppointmentsPage()->GranularityLabels().first(), GetText(Txt::Granularity5Min));
    }

    // The fixture's window already exists when the terms are stored, so a second window is built
    // on the same data module to pick them up.
    void termsComeFromTheSettings()
    {
        TTestEnvironment local;
        TMainFixture f(local);
        f.data->SetSetting(QStringLiteral("Custs"), QStringLiteral("Patients"));
        f.data->SetSetting(QStringLiteral("Emp"), QStringLiteral("Stylist"));
        TMain second(*f.data);
        QCOMPARE(second.VpNavBar1->ItemCaption(0, 1), QStringLiteral("Patients"));
        // Terms are stored with a capital and put in small letters inside a phrase: "Stylist"
        // gives "Select stylist".
        QCOMPARE(second.btnSelect->Caption(), QStringLiteral("Select stylist"));
        QCOMPARE(second.actViewClients->toolTip(), QStringLiteral("View patients"));
    }

    void titleTakesTheSalonNameWhenShown()
    {
        TMainFixture f(env, QStringLiteral("Salon Bella"));
        // Checked before and after showing, to pin down that it is the showing that sets the
        // title.
        QCOMPARE(f.main->windowTitle(), QStringLiteral(" "));
        f.ShowAndWait();
        QCOMPARE(f.main->windowTitle(), QStringLiteral("Veltrano  -  Salon Bella"));
    }

    // One row per view. The page column holds the object name of the page, which does not always
    // equal the caption: Customers is the page "Contacts".
    void viewSwitch_data()
    {
        QTest::addColumn<int>("folder");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("panels"); // the title-bar panels shown besides pnlCaption
        QTest::addColumn<QString>("select");     // btnSelect's caption when it is shown

        // Columns in order: folder, item, page, caption, visible panels, caption of the select
        // button.
        QTest::newRow("appointments") << 0 << 0 << "Appointments" << " Appointments"
                                      << QStringList{"pnlPlanerOptions", "pnlFilterAppState", "pnlSelectButton"}
                                      << "Select specialist";
        QTest::newRow("customers") << 0 << 1 << "Contacts" << " Customers"
                                   << QStringList{"pnlPersonSorting"} << "";
        QTest::newRow("treatments") << 0 << 2 << "Treatments" << " Treatments" << QStringList{} << "";
        QTest::newRow("specialists") << 0 << 3 << "Employees" << " Specialists"
                                     << QStringList{"pnlPersonSorting"} << "";
        QTest::newRow("history") << 0 << 4 << "ClientHistory" << " History"
                                 << QStringList{"pnlFilterHistoryState", "pnlSelectButton"}
                                 << "Select customer";
        QTest::newRow("settings") << 1 << 0 << "Settings" << " Settings" << QStringList{} << "";
        QTest::newRow("global tasks") << 1 << 1 << "Tasks" << " Global Tasks"
                                      << QStringList{"pnlTasksOptions"} << "";
    }
    // Switches to the view of the row and compares page, caption and the complete set of title-bar
    // panels.
    void viewSwitch()
    {
        QFETCH(int, folder);
        QFETCH(int, item);
        QFETCH(QString, page);
        QFETCH(QString, caption);
        QFETCH(QStringList, panels);
        QFETCH(QString, select);

        TMainFixture f(env);
        f.ShowAndWait();
        // Start from another view so that every panel has to change.
        f.ClickItem(folder == 0 && item == 4 ? 1 : 0, folder == 0 && item == 4 ? 1 : 4);
        // The click before this one went to History, or to Global Tasks when History is the view
        // under test, so this click is always a real change of view.
        f.ClickItem(folder, item);

        TMain &main = *f.main;
        QCOMPARE(main.PageControl1->currentWidget()->objectName(), page);
        QCOMPARE(main.pnlCaption->text(), caption);
        QVERIFY(main.pnlCaption->isVisible());
        // Goes over all six panels, not just the expected ones, so a panel left over from the
        // previous view fails the test as well.
        for (const char *name : {"pnlPlanerOptions", "pnlFilterAppState", "pnlSelectButton",
                                 "pnlPersonSorting", "pnlFilterHistoryState", "pnlTasksOptions"}) {
            const auto *panel = main.pnlTitle->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(panel, name);
            QCOMPARE(panel->isVisible(), panels.contains(QLatin1String(name)));
        }
        // An empty text in the row means that the button is not shown, and then its caption is of
        // no interest.
        if (!select.isEmpty())
            QCOMPARE(main.btnSelect->Caption(), select);
    }

    // Customers and specialists share one data set, whose row source is switched with the view.
    // The test checks the source and the row found through it, and that a view chosen again causes
    // no second reading.
    void personsRowSourceFollowsTheContactViews()
    {
        TMainFixture f(env);
        // Person type 2 appears among the clients, type 1 among the hairdressers. One row of each
        // is enough to tell the two sources apart.
        f.Sql(QStringLiteral("INSERT INTO person (persontype_id, lastname) VALUES (2, 'Client')"));
        f.Sql(QStringLiteral("INSERT INTO person (persontype_id, lastname) VALUES (1, 'Stylist')"));
        // The rows came in over another connection, so the open data sets have to read them first.
        f.data->RefreshAll();
        f.ShowAndWait();
        TDataSet &persons = f.data->Persons;
        QCOMPARE(persons.RowSource(), QStringLiteral("Clients"));
        // Reset is emitted when the data set has read its rows again, so its count serves as the
        // number of reloads.
        QSignalSpy reloads(&persons, &TDataSet::Reset);

        // Already the clients: nothing is read again.
        f.ClickItem(0, 1);
        QCOMPARE(reloads.count(), 0);
        QVERIFY(f.main->pnlPersonSorting->isVisible());

        f.ClickItem(0, 3);
        QCOMPARE(persons.RowSource(), QStringLiteral("Hairdressers"));
        QVERIFY(persons.Active());
        QCOMPARE(persons.RecordCount(), 1);
        QCOMPARE(persons.Value(QStringLiteral("lastname")).toString(), QStringLiteral("Stylist"));
        // Only growth is demanded, as one switch may reset more than once. The count is kept as
        // the base for the next step.
        const int afterSpecialists = int(reloads.count());
        QVERIFY(afterSpecialists > 0);

        f.ClickItem(0, 1);
        QCOMPARE(persons.RowSource(), QStringLiteral("Clients"));
        QCOMPARE(persons.Value(QStringLiteral("lastname")).toString(), QStringLiteral("Client"));
        const int afterClients = int(reloads.count());
        QVERIFY(afterClients > afterSpecialists);

        // Chosen twice in a row: the second time reads nothing.
        f.ClickItem(0, 1);
        // The same view through the menu this time; both ways must notice that nothing changes.
        f.main->actViewClients->trigger();
        QCOMPARE(reloads.count(), afterClients);
    }

    // The history query is opened by hand here, since no customer has been chosen that would do
    // it. Going to Treatments must close it again.
    void leavingHistoryClosesItsQuery()
    {
        TMainFixture f(env);
        f.ShowAndWait();
        f.ClickItem(0, 4);
        QVERIFY(f.data->ClientHistory.Open());
        f.ClickItem(0, 2);
        QVERIFY(!f.data->ClientHistory.Active());
        QVERIFY(!f.main->pnlFilterHistoryState->isVisible());
    }

    // Runs the same checks with and without an open appointment dialog.
    void commandsEnabling_data()
    {
        QTest::addColumn<bool>("dialogOpen");
        QTest::newRow("no appointment dialog") << false;
        QTest::newRow("appointment dialog open") << true;
    }
    // The window is never shown. The state is set through SetAppointmentDialogOpen, and the
    // commands must follow at once, without a call to UpdateActions.
    void commandsEnabling()
    {
        QFETCH(bool, dialogOpen);
        TMainFixture f(env);
        TMain &main = *f.main;
        main.SetAppointmentDialogOpen(dialogOpen);

        // These start something new, leave for another part or read the data again, and are
        // blocked while a dialog is open.
        for (QAction *action : {main.actNewAppointment, main.actNewClient, main.actNewHairdresser,
                                main.actNewTreatment, main.actViewHistory, main.actViewSettings,
                                main.actRefresh})
            QVERIFY2(action->isEnabled() == !dialogOpen, qPrintable(action->objectName()));
        // These stay enabled in both rows of the test.
        for (QAction *action : {main.actViewAppointmants, main.actViewClients,
                                main.actViewTreatments, main.actViewHairdressers, main.FileExit1,
                                main.actHelpTopics, main.actWebSite, main.actAbout})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        // No client card is marked yet.
        QVERIFY(!main.actCurrentClientHistory->isEnabled());

        // Closing the dialog must release the commands again, not just leave them as they were at
        // the start.
        main.SetAppointmentDialogOpen(false);
        QVERIFY(main.actRefresh->isEnabled());
        QVERIFY(main.actNewAppointment->isEnabled());
    }

    // Edit and Delete depend on the view, on whether it has a current row, and on whether that row
    // is being changed. The test walks through these cases in turn.
    void editAndDeleteFollowTheShownView()
    {
        TMainFixture f(env);
        f.ShowAndWait();
        TMain &main = *f.main;
        // Brings the commands up to date and gives their common state. It uses qFatal because
        // QVERIFY returns without a value and so cannot stand in a function that returns bool.
        const auto editable = [&main] {
            main.UpdateActions();
            if (main.actEdit->isEnabled() != main.actDelete->isEnabled())
                qFatal("Edit and Delete differ");
            return main.actDelete->isEnabled();
        };
        // No appointment is selected on the Appointments page.
        QVERIFY(!editable());
        // History, Settings and Global Tasks, in this order: none of them has a row these two
        // commands could work on here.
        for (const auto &[folder, item] : {std::pair{0, 4}, {1, 0}, {1, 1}}) {
            f.ClickItem(folder, item);
            QVERIFY(!editable());
        }

        f.ClickItem(0, 2);
        QVERIFY(!editable()); // the table is empty

        f.Sql(QStringLiteral("INSERT INTO treatment (description_short, price, duration) VALUES ('Cut', 20, 30)"));
        f.data->RefreshAll();
        QTRY_VERIFY(main.actDelete->isEnabled()); // follows the data by itself
        QVERIFY(editable());
        // While the row is being edited the commands are off; Cancel brings them back without any
        // reading.
        QVERIFY(f.data->Treatments.Edit());
        QVERIFY(!editable()); // a row being changed
        f.data->Treatments.Cancel();
        QVERIFY(editable());

        // The treatment is still current in its data set, yet the commands must be off, as its
        // page is no longer the one shown.
        f.ClickItem(0, 4);
        QVERIFY(!editable());
    }

    // The two answers differ only in the number of treatments left: 1 after Cancel, 0 after OK.
    void deletingATreatmentAsks_data()
    {
        QTest::addColumn<TUiServices::Answer>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("cancel keeps it") << TUiServices::Answer::Cancel << 1;
        QTest::newRow("ok deletes it") << TUiServices::Answer::Ok << 0;
    }
    void deletingATreatmentAsks()
    {
        QFETCH(TUiServices::Answer, answer);
        QFETCH(int, left);
        TMainFixture f(env);
        f.Sql(QStringLiteral("INSERT INTO treatment (description_short, price, duration) VALUES ('Cut', 20, 30)"));
        f.data->RefreshAll();
        f.ShowAndWait();
        f.ClickItem(0, 2);
        // trigger() does nothing on a disabled action, so the command is brought up to date with
        // the new view and its row first.
        f.main->UpdateActions();
        // Queued in advance: the question comes up inside trigger(), and the scripted services
        // take their answer from here.
        f.ui.answers.enqueue(answer);
        f.main->actDelete->trigger();

        // Exactly one message in both cases, so there is neither a silent deletion nor a second
        // question.
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages.first().caption, QStringLiteral("Confirmation"));
        QCOMPARE(f.ui.messages.first().text, QStringLiteral("Delete current Treatment?"));
        QCOMPARE(f.ui.messages.first().icon, TUiServices::Icon::Question);
        QCOMPARE(f.ui.messages.first().buttons, TUiServices::Buttons::OkCancel);
        QCOMPARE(f.data->Treatments.RecordCount(), left);
    }

    // In a text box these keys normally mean Copy and Select All. In this window they belong to
    // the menu.
    void menuKeysWinOverTheTextBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("command");
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "actNewClient";
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << "actNewAppointment";
    }
    // Sends the key to a focused text box, once with the command disabled and once enabled. In
    // both cases the box must not act on it, which shows in its selection and in the clipboard.
    void menuKeysWinOverTheTextBox()
    {
        QFETCH(int, key);
        QFETCH(QString, command);
        TMainFixture f(env);
        TMain &main = *f.main;
        // Added before the window is shown, so it appears along with its page. The page owns it as
        // its parent.
        auto *box = new QLineEdit(QStringLiteral("Mirella"), main.AppointmentsPage());
        main.ShowView(0, 0);
        f.ShowAndWait();
        main.activateWindow();
        box->setFocus();
        // A shortcut works only in the active window, so activation and focus are awaited before
        // any key is sent.
        QTRY_COMPARE(QApplication::focusWidget(), box);
        // A known text in the clipboard: had the box copied, "before" would be gone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        auto *action = main.findChild<QAction *>(command);
        QVERIFY(action);
        // Only the routing of the key matters here, not the command's work.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        // Connected after all other receivers were cut off, so this counter is the only thing that
        // reacts to the command.
        int runs = 0;
        connect(action, &QAction::triggered, this, [&runs] { ++runs; });

        // While an appointment dialog is open, the command is disabled: the key does nothing.
        main.SetAppointmentDialogOpen(true);
        // With everything selected, a copy by the box would put "Mirella" in the clipboard.
        box->selectAll();
        QTest::keyClick(box, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(runs, 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(box->selectedText(), QStringLiteral("Mirella"));

        main.SetAppointmentDialogOpen(false);
        // Only the command is counted here: the planner adds no appointment.
        main.AppointmentsPage()->DayView()->SetReadOnly(true);
        // Only three letters are selected this time, so that a Select All by the box would show:
        // the selection would grow from "Mir" to "Mirella".
        box->setSelection(0, 3);
        QTest::keyClick(box, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(runs, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(box->selectedText(), QStringLiteral("Mir"));
    }

    // The counterpart of the test above: these editing keys do reach the box, and so do the
    // commands of the Edit menu.
    void cutPasteAndDeleteWorkOnTheFocusedTextBox()
    {
        TMainFixture f(env);
        TMain &main = *f.main;
        auto *box = new QLineEdit(QStringLiteral("Haircut"), main.SettingsPage());
        main.ShowView(1, 0);
        f.ShowAndWait();
        main.activateWindow();
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);

        // Takes "Hair" out of "Haircut", leaving "cut" in the box and "Hair" in the clipboard.
        box->setSelection(0, 4);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("cut"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Hair"));

        // Position 3 is the end of "cut", so pasting gives "cutHair".
        box->setCursorPosition(3);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("cutHair"));

        // Delete removes the letter after the cursor, here the "c".
        box->setCursorPosition(0);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("utHair"));

        // The menu's Copy and Select All reach the box too.
        main.UpdateActions();
        // The commands were brought up to date just before, since a trigger on a disabled action
        // would pass unnoticed.
        QVERIFY(main.EditSelectAll1->isEnabled());
        main.EditSelectAll1->trigger();
        QCOMPARE(box->selectedText(), QStringLiteral("utHair"));
        // Needed once more: Copy depends on the selection that Select All has only now made.
        main.UpdateActions();
        main.EditCopy1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("utHair"));

        // Away from a text box the three keys do nothing.
        box->setReadOnly(true);
        main.UpdateActions();
        QVERIFY(!main.EditCut1->isEnabled());
        QVERIFY(!main.EditPaste1->isEnabled());
        QVERIFY(!main.EditDelete1->isEnabled());
        // With the focus on the navigation bar there is no text box left to act on, so Copy and
        // Select All are off too.
        main.VpNavBar1->setFocus();
        main.UpdateActions();
        QVERIFY(!main.EditCopy1->isEnabled());
        QVERIFY(!main.EditSelectAll1->isEnabled());
    }

    // Changes the language while the Settings view is open, the place where a user would do it,
    // and expects all texts to follow without a restart or a change of view.
    void dutchAtOnceTitleIncluded()
    {
        TMainFixture f(env);
        TMain &main = *f.main;
        f.ShowAndWait();
        f.ClickItem(1, 0);
        QCOMPARE(main.pnlCaption->text(), QStringLiteral(" Settings"));

        // Setting the code changes no widget. ApplyTexts and BuildNavigationBar renew the texts,
        // and they have to come after it.
        SetLanguageCode(QStringLiteral("N"));
        main.ApplyTexts();
        main.BuildNavigationBar();

        QCOMPARE(main.File1->title(), QStringLiteral("&Bestand"));
        QCOMPARE(main.View1->title(), QStringLiteral("Bee&ld"));
        // Alt and a letter opens one menu, never two in turn.
        QStringList keys;
        for (const QAction *menu : main.menuBar()->actions()) {
            // The accelerator is the letter after the mark: "Bee&ld" gives "l" and "&Bestand"
            // gives "b". Letters are compared in lower case, and a menu without a mark fails.
            const qsizetype amp = menu->text().indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0, qPrintable(menu->text()));
            const QString key = menu->text().mid(amp + 1, 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(menu->text()));
            keys << key;
        }
        QCOMPARE(main.actEdit->text(), QStringLiteral("&Bewerken..."));
        // Only the phrase around the term is translated here; the term itself is still
        // "Customers".
        QCOMPARE(main.actViewClients->toolTip(), QStringLiteral("Customers tonen"));
        // The catalogue text holds several parts divided by "|", and the tool tip is the first of
        // them.
        QCOMPARE(main.EditCopy1->toolTip(), GetText(Txt::HintCopy).section(QLatin1Char('|'), 0, 0));
        QCOMPARE(main.VpNavBar1->FolderCaption(0), QStringLiteral("Hoofdoverzicht"));
        QCOMPARE(main.VpNavBar1->ItemCaption(0, 0), QStringLiteral("Afspraken"));
        QCOMPARE(main.VpNavBar1->ItemCaption(1, 1), QStringLiteral("Algemene taken"));
        QCOMPARE(main.rbLastNameFirst->text(), QStringLiteral("Achternaam, Voornaam"));
        // The view stays; its title follows the language at once.
        QCOMPARE(main.VpNavBar1->ActiveFolder(), 1);
        QCOMPARE(main.VpNavBar1->SelectedItem(), 0);
        QCOMPARE(main.pnlCaption->text(), QStringLiteral(" Instellingen"));

        // A view opened after the change has to use the new language as well, and so does its
        // select button.
        f.ClickItem(0, 0);
        QCOMPARE(main.pnlCaption->text(), QStringLiteral(" Afspraken"));
        QCOMPARE(main.btnSelect->Caption(), QStringLiteral("Selecteer specialist"));
    }

    // A term set by the salon must show up wherever the view is named: command, navigation bar,
    // hint and title bar.
    void aCustomPluralReachesMenuNavigationAndHint()
    {
        TMainFixture f(env);
        TMain &main = *f.main;
        f.ShowAndWait();
        f.ClickItem(0, 1);
        // Set directly as a term, without storing it in the settings. The two calls after it bring
        // it to the window.
        SetTerm(Term::CUSTS, QStringLiteral("Patients"));
        main.ApplyTexts();
        main.BuildNavigationBar();

        QCOMPARE(main.actViewClients->text(), QStringLiteral("Patients"));
        QVERIFY(main.View1->actions().contains(main.actViewClients));
        QCOMPARE(main.VpNavBar1->ItemCaption(0, 1), QStringLiteral("Patients"));
        QCOMPARE(main.actViewClients->toolTip(), QStringLiteral("View patients"));
        QCOMPARE(main.pnlCaption->text(), QStringLiteral(" Patients"));
        // Choosing the view again sets the title bar anew, which must not bring back the old word.
        main.actViewClients->trigger();
        QCOMPARE(main.pnlCaption->text(), QStringLiteral(" Patients"));

        // A term is shown as stored: an "&" is no accelerator mark.
        SetTerm(Term::TREATS, QStringLiteral("Nails & more"));
        main.ApplyTexts();
        // iconText() gives the text without accelerator marks. Had the "&" of the term been taken
        // for such a mark, it would be missing here.
        QCOMPARE(main.actViewTreatments->iconText(), QStringLiteral("Nails & more"));
    }

    // All changes are made over the second connection, as by another program. Before the command
    // the window must not know them, after it they must all have arrived.
    void refreshRereadsAndAppliesTheSalonSettings()
    {
        TMainFixture f(env, QStringLiteral("Old name"));
        f.ShowAndWait();
        f.Sql(QStringLiteral("UPDATE Settings SET Value = ? WHERE Setting = 'TRADENAME'"),
              {QStringLiteral("New name")});
        f.Sql(QStringLiteral("INSERT INTO treatment (description_short, price, duration) VALUES ('Cut', 20, 30)"));
        f.Sql(QStringLiteral("INSERT INTO person (persontype_id, lastname) VALUES (2, 'Client')"));
        // The client is the row inserted just before, found by the highest id. The appointment is
        // for today, so it falls in the period the planner shows.
        f.Sql(QStringLiteral("INSERT INTO appointment (date, client_id, duration, ResourceId) "
                             "VALUES (?, (SELECT max(id) FROM person), 30, 1)"),
              {QDateTime(QDate::currentDate(), QTime(10, 0))});
        const TVpCustomDataStore *store = f.main->AppointmentsPage()->DataStore();
        QVERIFY(store);
        // Makes sure that the appointment found at the end came in through the refresh.
        QVERIFY(store->Events().isEmpty());

        // The cursor has to be looked at during the refresh, so it is sampled from a signal the
        // data module sends while the command is still running.
        bool hourglass = false;
        connect(f.data.get(), &TDataModule1::DataRefreshed, this, [&hourglass] {
            hourglass = QGuiApplication::overrideCursor()
                        && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        f.main->actRefresh->trigger();
        QVERIFY(hourglass);
        // The override cursor must be gone again when the command returns.
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(f.data->Treatments.RecordCount(), 1);
        QCOMPARE(f.main->windowTitle(), QStringLiteral("Veltrano  -  New name"));
        QCOMPARE(store->Events().size(), 1); // the planner read its appointments again
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Makes the refresh fail half way by removing a table, then checks how far it came and that
    // the window can still be used.
    void aFailingRefreshStopsAndTheWindowStaysUsable()
    {
        TMainFixture f(env, QStringLiteral("Old name"));
        f.ShowAndWait();
        f.Sql(QStringLiteral("UPDATE Settings SET Value = ? WHERE Setting = 'TRADENAME'"),
              {QStringLiteral("New name")});
        // The treatments can no longer be read.
        f.Sql(QStringLiteral("DROP TABLE treatment"));
        // Kept for comparison: the same count afterwards proves that the planner did not load
        // again.
        const int loads = f.main->AppointmentsPage()->DataStore()->LoadCount();

        f.main->actRefresh->trigger();
        // One error message, not one for each step that could no longer be done.
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages.first().icon, TUiServices::Icon::Error);
        // The hourglass must go on this way out too, or it would cover the window for good.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!f.data->Treatments.Active());
        // Stopped there: the salon settings were neither read nor applied.
        QCOMPARE(f.main->windowTitle(), QStringLiteral("Veltrano  -  Old name"));
        QCOMPARE(f.main->AppointmentsPage()->DataStore()->LoadCount(), loads);
        // Changing to a view that does not need the missing table shows that the window still
        // responds.
        f.ClickItem(0, 3);
        QCOMPARE(f.main->PageControl1->currentWidget(), f.main->SpecialistsPage());
    }

    // Opens Customers first, because the sorting panel is visible there and a hidden button takes
    // no click.
    void sortRadioButtons()
    {
        TMainFixture f(env);
        f.ShowAndWait();
        f.ClickItem(0, 1);
        // The signal carries the new setting: false for first name first, true for last name
        // first. Two clicks must give exactly two signals.
        QSignalSpy changes(f.main.get(), &TMain::ContactSortingChanged);
        QTest::mouseClick(f.main->rbFirstNameFirst, Qt::LeftButton);
        QVERIFY(!f.main->SortContactsByLastName);
        QTest::mouseClick(f.main->rbLastNameFirst, Qt::LeftButton);
        QVERIFY(f.main->SortContactsByLastName);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(0).at(0).toBool(), false);
        QCOMPARE(changes.at(1).at(0).toBool(), true);
    }

    void clockStaysSquare()
    {
        TMainFixture f(env);
        f.ShowAndWait();
        // The test screen is 800 px wide, less than the title bar and a wide menu need.
        f.main->setWindowState(Qt::WindowNoState);
        f.main->resize(1280, 800);
        // Gives the navigation side 140 pixels; the clock beneath it has to take the same height.
        f.main->splNavigation->setSizes({140, 1000});
        // Awaited, since the layout settles only after events have been handled.
        QTRY_COMPARE(f.main->VpClock1->height(), f.main->pnlMenu->width());
        // Without this check a clock that is square at some other width would pass.
        QCOMPARE(f.main->pnlMenu->width(), 140);
    }

    // Does not call ShowAndWait: here the splash screen has to show the window itself, maximized
    // and with its title, and then disappear.
    void theSplashBringsTheWindowUpAndGoesWhenItIsActive()
    {
        TMainFixture f(env, QStringLiteral("Salon Bella"));
        TSplashScreen *splash = f.main->SplashScreen;
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        // Set up before any events are handled, so the signal cannot be missed.
        QSignalSpy shown(splash, &TSplashScreen::MainWindowShown);
        QVERIFY(shown.wait(10000));
        QVERIFY(f.main->isVisible());
        QVERIFY(f.main->windowState() & Qt::WindowMaximized);
        QCOMPARE(f.main->windowTitle(), QStringLiteral("Veltrano  -  Salon Bella"));
        // The splash screen goes only when the window is active, so this is awaited first.
        QTRY_VERIFY(f.main->isActiveWindow());
        QTRY_VERIFY(!splash->isVisible());
    }

    // Runs a real event loop and closes the window in it. The loop must end by itself with code 0
    // and without any message.
    void closingEndsTheProgramWithoutAQuestion()
    {
        TMainFixture f(env);
        f.ShowAndWait();
        // The zero timer fires only once exec() has started, so the close happens inside the loop;
        // closing earlier would leave exec() with nothing to end it.
        QTimer::singleShot(0, f.main.get(), &QWidget::close);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!f.main->isVisible());
        QVERIFY(f.ui.messages.isEmpty());
    }
};

// Gives the program a QApplication and runs the slots above in the order of their declaration,
// with init() before each one and before each data row.
QTEST_MAIN(TestFormMain)
#include "test_formmain.moc"
