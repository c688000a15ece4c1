// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "planner/VpContactGrid.h"
#include "planner/VpDayView.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpTaskStore.h"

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
    if (page == Appointments)
        VpDayView1->EditActiveEvent();
    else if (page == Treatments)
        TreatmentAction(TTreatmentMode::Edit);
    else if (TVpContactGrid *grid = ShownContactGrid())
        grid->EditActiveContact();
}

void TMain::actDeleteExecute()
{
    const QWidget *page = PageControl1->currentWidget();
    if (!EditableItemShown())
        return;
    if (page == Appointments)
        VpDayView1->DeleteActiveEvent();
    else if (page == Treatments)
        btnDelTreatClick();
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

    if (VpFlexDataStore1) {
        VpFlexDataStore1->RefreshEvents();
        // A card file once made shows what was read; none is made here.
        if (m_contactsRead)
            m_contactsRead = VpFlexDataStore1->RefreshContacts();
        QCoreApplication::processEvents();
    }
    if (VpDayView1)
        VpDayView1->Refresh();
    VpTaskStore1->LoadTasks();
    QCoreApplication::processEvents();
}
