#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "planner/VpDayView.h"
#include "planner/VpFlexDataStore.h"
#include "startup/Catalogue.h"
#include "startup/UiServices.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>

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
    if (PageControl1->currentWidget() == Appointments && EditableItemShown())
        VpDayView1->EditActiveEvent();
}

void TMain::actDeleteExecute()
{
    const QWidget *page = PageControl1->currentWidget();
    if (!EditableItemShown())
        return;
    if (page == Appointments)
        VpDayView1->DeleteActiveEvent();
    else if (page == Treatments)
        DeleteCurrentTreatment();
}

void TMain::DeleteCurrentTreatment()
{
    if (Ui().MessageBox(GetText(636), GetText(635), TUiServices::Icon::Question,
                        TUiServices::Buttons::OkCancel)
        != TUiServices::Answer::Ok)
        return;
    // The record rules may ask about the treatment's appointments; an error
    // reaches the user from the data set.
    m_data.Treatments.Delete();
    RequestUpdateActions();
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
        QCoreApplication::processEvents();
    }
    if (VpDayView1)
        VpDayView1->Refresh();
    QCoreApplication::processEvents();
}
