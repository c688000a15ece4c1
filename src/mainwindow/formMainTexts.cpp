// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formMain.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/OfflineMark.h"
#include "mainwindow/PersonsPage.h"
#include "mainwindow/SettingsPage.h"
#include "mainwindow/TasksPage.h"
#include "mainwindow/TreatmentsPage.h"
#include "planner/VpClock.h"
#include "planner/VpNavBar.h"
#include "widgets/ButtonComps.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>

namespace {

// A term shown as stored: an "&" in it is a character, not an accelerator mark.
QString MenuTerm(Term term)
{
    // For example, Cut&Colour becomes Cut&&Colour, which a menu shows with one "&". Left single,
    // the mark would vanish and the C after it would become the accelerator.
    QString text = TermValue(term);
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Tool buttons show the part of a hint before "|" (the rest was a status line text).
QString ShortHint(int id)
{
    // "Copy|Copies the selection" gives "Copy"; a hint without "|" comes back whole.
    return GetText(id).section(QLatin1Char('|'), 0, 0);
}

} // namespace

// Puts the current language and terms on the menus, tool bar, client sorting choices and pages. It
// only writes to objects that already exist, so it can run again after each change, as
// ComboBox1Change and TermExit do. The navigation bar is not included: a caller whose change shows
// there must also call BuildNavigationBar.
void TMain::ApplyTexts()
{
    File1->setTitle(GetText(Txt::File));
    FileNew1->setTitle(GetText(Txt::MenuNew));
    actEdit->setText(GetText(Txt::MenuEditItem));
    actDelete->setText(GetText(Txt::MenuDeleteItem));
    actPrint->setText(GetText(Txt::MenuPrint));
    actPreview->setText(GetText(Txt::MenuPrintPreview));
    FileExit1->setText(GetText(Txt::Exit));
    actRestoreBackup->setText(GetText(Txt::MenuRestoreBackup));
    actExportClients->setText(GetText(Txt::ExportClients));
    actExportSpecialists->setText(GetText(Txt::ExportSpecialists));
    actImportClients->setText(GetText(Txt::MenuImportClients));
    actExportCalendar->setText(GetText(Txt::MenuExportCalendar));
    actNewAppointment->setText(GetText(Txt::Appointment));
    actNewClient->setText(MenuTerm(Term::CUST));
    actNewTreatment->setText(MenuTerm(Term::TREAT));
    actNewHairdresser->setText(MenuTerm(Term::EMP));

    Edit1->setTitle(GetText(Txt::MenuEdit));
    lblOffline->ApplyText();
    EditCopy1->setText(GetText(Txt::MenuCopy));
    EditCut1->setText(GetText(Txt::MenuCut));
    EditPaste1->setText(GetText(Txt::MenuPaste));
    EditDelete1->setText(GetText(Txt::MenuEditDelete));
    EditSelectAll1->setText(GetText(Txt::SelectAll));

    View1->setTitle(GetText(Txt::View));
    actViewAppointmants->setText(GetText(Txt::MenuAppointments));
    actViewClients->setText(MenuTerm(Term::CUSTS));
    actViewTreatments->setText(MenuTerm(Term::TREATS));
    actViewHairdressers->setText(MenuTerm(Term::EMPS));
    actViewHistory->setText(GetText(Txt::MenuHistory));

    Extra1->setTitle(GetText(Txt::Extra));
    actViewSettings->setText(GetText(Txt::MenuSettings));

    Help1->setTitle(GetText(Txt::Help));
    actHelpTopics->setText(GetText(Txt::HelpTopics));
    actWebSite->setText(GetText(Txt::MenuSupport));
    actAbout->setText(GetText(Txt::AboutVeltrano));

    const std::pair<QAction *, int> hints[] = {{EditCopy1, Txt::HintCopy},
                                               {EditCut1, Txt::HintCut},
                                               {EditPaste1, Txt::HintPaste},
                                               {actPreview, Txt::HintPrintPreview},
                                               {actPrint, Txt::HintPrint},
                                               {actViewAppointmants, Txt::ViewAppointments},
                                               {actViewClients, Txt::ViewClients},
                                               {actViewTreatments, Txt::ViewTreatments},
                                               {actViewHairdressers, Txt::ViewSpecialists},
                                               {actViewHistory, Txt::ViewClientHistory},
                                               {actEdit, Txt::EditCurrentItem},
                                               {actDelete, Txt::DeleteCurrentItem},
                                               {actNewAppointment, Txt::AddNewAppointment},
                                               {actNewClient, Txt::AddNewClient},
                                               {actNewTreatment, Txt::AddNewTreatment},
                                               {actNewHairdresser, Txt::AddNewSpecialist},
                                               {actViewSettings, Txt::ViewSettings},
                                               {actRefresh, Txt::RefreshAllData},
                                               {actAbout, Txt::InformationAboutProgram}};
    for (const auto &[action, id] : hints) {
        // Set before the accessible name below, which is copied from the tool tip.
        action->setToolTip(ShortHint(id));
        // A tool bar button of a command without a caption is read by its hint.
        QWidget *button = ToolBar1->widgetForAction(action);
        // button is null for an action that has no place on ToolBar1. The caption test depends on
        // the setText calls above having run; actRefresh is given a hint in this method but no
        // caption.
        if (button && action->text().isEmpty())
            button->setAccessibleName(action->toolTip());
    }

    // The term stands inside a caption, hence the small letters: Select and the term Stylist give
    // "Select stylist".
    btnSelect->SetCaption(GetText(Txt::Select) + QLatin1Char(' ') + LowerAsciiLetters(TermValue(Term::EMP)));
    rbLastNameFirst->setText(GetText(Txt::LastNameFirstName));
    rbLastNameFirst->setToolTip(GetText(Txt::SortContactsHint));
    VpClock1->setToolTip(GetText(Txt::CurrentTime));
    rbFirstNameFirst->setText(GetText(Txt::FirstNameLastName));
    actCurrentClientHistory->setText(GetText(Txt::ViewHistory));

    // The pages follow the window's own texts. The history page is not among them; its title is
    // set at the end of BuildNavigationBar.
    m_appointments->ApplyTexts();
    m_treatments->ApplyTexts();
    m_clients->ApplyTexts();
    m_specialists->ApplyTexts();
    m_settings->ApplyTexts();
    m_tasks->ApplyTexts();
    ApplyPrintTexts();
}

// Empties the bar and builds it again with the current words, then restores what was open and
// selected. The order of the AddItem calls counts: MainFolder and HistoryItem are used below as
// positions in it, so a moved or inserted item must be matched there.
void TMain::BuildNavigationBar()
{
    // Read before ClearFolders, which removes the folders these positions refer to. The open
    // folder and the one holding the selection can differ, so both are kept.
    const int activeFolder = VpNavBar1->ActiveFolder();
    const int selectedFolder = VpNavBar1->SelectedFolder();
    const int selectedItem = VpNavBar1->SelectedItemIn(selectedFolder);

    VpNavBar1->ClearFolders();
    const int mainFolder = VpNavBar1->AddFolder(GetText(Txt::MainView));
    VpNavBar1->AddItem(mainFolder, GetText(Txt::NavAppointments), 4);
    // The terms go in as stored, without the doubling of "&" that MenuTerm does for the menus.
    VpNavBar1->AddItem(mainFolder, TermValue(Term::CUSTS), 0);
    VpNavBar1->AddItem(mainFolder, TermValue(Term::TREATS), 1);
    VpNavBar1->AddItem(mainFolder, TermValue(Term::EMPS), 2);
    VpNavBar1->AddItem(mainFolder, GetText(Txt::NavHistory), 5);
    const int adminFolder = VpNavBar1->AddFolder(GetText(Txt::Administration));
    VpNavBar1->AddItem(adminFolder, GetText(Txt::NavSettings), 7);
    VpNavBar1->AddItem(adminFolder, GetText(Txt::GlobalTasks), 8);

    // A negative folder means nothing is selected, as there is then no selection to restore.
    if (selectedFolder >= 0) {
        // SetSelectedItem takes an item but no folder, so the folder of the selection is opened
        // first. With Settings selected while the main folder is open, folder 1 is opened, item 0
        // selected, and the main folder opened again below.
        VpNavBar1->SetActiveFolder(selectedFolder);
        VpNavBar1->SetSelectedItem(selectedItem);
        // The page shown keeps its place; its title follows the new words.
        if (selectedItem >= 0)
            pnlCaption->setText(QLatin1Char(' ') + VpNavBar1->ItemCaption(selectedFolder, selectedItem));
    }
    // Comes after the selection is restored, which may have opened another folder. qMax turns a
    // position of -1, no open folder, into the first folder.
    VpNavBar1->SetActiveFolder(qMax(0, activeFolder));
    // Taken from the bar, so the title of the history page and its item there have the same words.
    m_history->SetTitle(VpNavBar1->ItemCaption(MainFolder, HistoryItem));
}
