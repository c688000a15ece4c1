// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formMain.h"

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
#include "base/Catalogue.h"
#include "widgets/ButtonComps.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>

namespace {

// A term shown as stored: an "&" in it is a character, not an accelerator mark.
QString MenuTerm(Term term)
{
    QString text = TermValue(term);
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Tool buttons show the part of a hint before "|" (the rest was a status line text).
QString ShortHint(int id)
{
    return GetText(id).section(QLatin1Char('|'), 0, 0);
}

} // namespace

void TMain::ApplyTexts()
{
    File1->setTitle(GetText(660));
    FileNew1->setTitle(GetText(661));
    actEdit->setText(GetText(662));
    actDelete->setText(GetText(663));
    actPrint->setText(GetText(664));
    actPreview->setText(GetText(665));
    FileExit1->setText(GetText(666));
    actRestoreBackup->setText(GetText(3756));
    actExportClients->setText(GetText(3777));
    actExportSpecialists->setText(GetText(3778));
    actImportClients->setText(GetText(3779));
    actExportCalendar->setText(GetText(3797));
    actNewAppointment->setText(GetText(667));
    actNewClient->setText(MenuTerm(Term::CUST));
    actNewTreatment->setText(MenuTerm(Term::TREAT));
    actNewHairdresser->setText(MenuTerm(Term::EMP));

    Edit1->setTitle(GetText(668));
    lblOffline->ApplyText();
    EditCopy1->setText(GetText(669));
    EditCut1->setText(GetText(670));
    EditPaste1->setText(GetText(671));
    EditDelete1->setText(GetText(672));
    EditSelectAll1->setText(GetText(673));

    View1->setTitle(GetText(674));
    actViewAppointmants->setText(GetText(675));
    actViewClients->setText(MenuTerm(Term::CUSTS));
    actViewTreatments->setText(MenuTerm(Term::TREATS));
    actViewHairdressers->setText(MenuTerm(Term::EMPS));
    actViewHistory->setText(GetText(676));

    Extra1->setTitle(GetText(677));
    actViewSettings->setText(GetText(678));

    Help1->setTitle(GetText(679));
    actHelpTopics->setText(GetText(680));
    actWebSite->setText(GetText(681));
    actAbout->setText(GetText(682));

    const std::pair<QAction *, int> hints[] = {
        {EditCopy1, 683},           {EditCut1, 684},          {EditPaste1, 685},
        {actPreview, 686},          {actPrint, 687},          {actViewAppointmants, 688},
        {actViewClients, 689},      {actViewTreatments, 690}, {actViewHairdressers, 691},
        {actViewHistory, 692},      {actEdit, 693},           {actDelete, 694},
        {actNewAppointment, 695},   {actNewClient, 696},      {actNewTreatment, 697},
        {actNewHairdresser, 698},   {actViewSettings, 699},   {actRefresh, 700},
        {actAbout, 701}};
    for (const auto &[action, id] : hints) {
        action->setToolTip(ShortHint(id));
        // A tool bar button of a command without a caption is read by its hint.
        QWidget *button = ToolBar1->widgetForAction(action);
        if (button && action->text().isEmpty())
            button->setAccessibleName(action->toolTip());
    }

    btnSelect->SetCaption(GetText(815) + QLatin1Char(' ') + LowerAsciiLetters(TermValue(Term::EMP)));
    rbLastNameFirst->setText(GetText(704));
    rbLastNameFirst->setToolTip(GetText(3702));
    VpClock1->setToolTip(GetText(3701));
    rbFirstNameFirst->setText(GetText(707));
    actCurrentClientHistory->setText(GetText(706));

    m_appointments->ApplyTexts();
    m_treatments->ApplyTexts();
    m_clients->ApplyTexts();
    m_specialists->ApplyTexts();
    m_settings->ApplyTexts();
    m_tasks->ApplyTexts();
    ApplyPrintTexts();
}

void TMain::BuildNavigationBar()
{
    const int activeFolder = VpNavBar1->ActiveFolder();
    const int selectedFolder = VpNavBar1->SelectedFolder();
    const int selectedItem = VpNavBar1->SelectedItemIn(selectedFolder);

    VpNavBar1->ClearFolders();
    const int mainFolder = VpNavBar1->AddFolder(GetText(619));
    VpNavBar1->AddItem(mainFolder, GetText(621), 4);
    VpNavBar1->AddItem(mainFolder, TermValue(Term::CUSTS), 0);
    VpNavBar1->AddItem(mainFolder, TermValue(Term::TREATS), 1);
    VpNavBar1->AddItem(mainFolder, TermValue(Term::EMPS), 2);
    VpNavBar1->AddItem(mainFolder, GetText(622), 5);
    const int adminFolder = VpNavBar1->AddFolder(GetText(620));
    VpNavBar1->AddItem(adminFolder, GetText(623), 7);
    VpNavBar1->AddItem(adminFolder, GetText(624), 8);

    if (selectedFolder >= 0) {
        VpNavBar1->SetActiveFolder(selectedFolder);
        VpNavBar1->SetSelectedItem(selectedItem);
        // The page shown keeps its place; its title follows the new words.
        if (selectedItem >= 0)
            pnlCaption->setText(QLatin1Char(' ') + VpNavBar1->ItemCaption(selectedFolder, selectedItem));
    }
    VpNavBar1->SetActiveFolder(qMax(0, activeFolder));
    m_history->SetTitle(VpNavBar1->ItemCaption(MainFolder, HistoryItem));
}
