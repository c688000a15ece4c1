// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/TasksPage.h"
#include "mainwindow/TreatmentsPage.h"
#include "planner/VpContactGrid.h"
#include "planner/VpDayView.h"
#include "planner/VpFlexDataStore.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStackedWidget>

void TMain::actViewAppointmantsExecute()
{
    ShowView(MainFolder, AppointmentsItem);
}

void TMain::actViewClientsExecute()
{
    ShowView(MainFolder, ClientsItem);
}

void TMain::actViewTreatmentsExecute()
{
    ShowView(MainFolder, TreatmentsItem);
}

void TMain::actViewHairdressersExecute()
{
    ShowView(MainFolder, SpecialistsItem);
}

void TMain::actViewHistoryExecute()
{
    ShowView(MainFolder, HistoryItem);
}

void TMain::actViewSettingsExecute()
{
    ShowView(AdminFolder, SettingsItem);
}

void TMain::actEditExecute()
{
    const QWidget *page = PageControl1->currentWidget();
    if (!EditableItemShown())
        return;
    if (page == m_appointments)
        m_appointments->DayView()->EditActiveEvent();
    else if (page == m_treatments)
        m_treatments->TreatmentAction(TTreatmentsPage::TTreatmentMode::Edit);
    else if (TVpContactGrid *grid = ShownContactGrid())
        grid->EditActiveContact();
}

void TMain::actDeleteExecute()
{
    const QWidget *page = PageControl1->currentWidget();
    if (!EditableItemShown())
        return;
    if (page == m_appointments)
        m_appointments->DayView()->DeleteActiveEvent();
    else if (page == m_treatments)
        m_treatments->btnDelTreatClick();
    else if (TVpContactGrid *grid = ShownContactGrid())
        grid->DeleteActiveContact();
}

void TMain::actRefreshExecute()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });

    // A data set that fails to open has been reported by the data module and
    // stops the refresh there: nothing after it is read, the planner keeps
    // what it holds.
    if (!m_data.RefreshAll())
        return;
    ApplySalonSettings();

    TVpFlexDataStore *store = m_appointments->DataStore();
    store->RefreshEvents();
    // A card file once made shows what was read; none is made here.
    if (m_contactsRead)
        m_contactsRead = store->RefreshContacts();
    QCoreApplication::processEvents();
    m_appointments->DayView()->Refresh();
    m_tasks->LoadTasks();
    QCoreApplication::processEvents();
}
