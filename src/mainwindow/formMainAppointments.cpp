// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the Appointments page: the specialist filter of
// the title bar, the road of a new or edited appointment through the docked
// dialog, and what closing the window asks about appointments.

#include "mainwindow/formMain.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "dialogs/AppointmentEdit.h"
#include "dialogs/formAppointment.h"
#include "dialogs/formFilterApp.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/PersonsPage.h"
#include "mainwindow/TreatmentsPage.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "widgets/ButtonComps.h"

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>

void TMain::ConnectAppointmentsPage()
{
    m_appointments->DayView()->OwnerChanges =
        AppointmentChanges(m_data, [this](TVpDayView &view, TAppointmentEdit &edit) {
            return VpDayView1OwnerEditEvent(view, edit);
        });
    connect(m_appointments, &TAppointmentsPage::ActiveEventChanged, this, &TMain::RequestUpdateActions);
    connect(btnSelect, &TEncartaButton::Clicked, this, &TMain::btnSelectClick);
    connect(actNewAppointment, &QAction::triggered, this, &TMain::actNewAppointmentExecute);
}

void TMain::btnSelectClick()
{
    if (PageControl1->currentWidget() == m_history) {
        SelectHistoryClients();
        return;
    }
    if (PageControl1->currentWidget() != m_appointments)
        return;
    const int choice = TFilterApp::ChooseSpecialist(btnSelect, m_appointments->FilterSpecialistId());
    if (choice != 0)
        m_appointments->ApplySpecialistChoice(choice);
}

void TMain::actNewAppointmentExecute()
{
    if (PageControl1->currentWidget() != m_appointments)
        ShowView(MainFolder, AppointmentsItem);
    m_appointments->DayView()->AddEventAtSelection();
}

bool TMain::VpDayView1OwnerEditEvent(TVpDayView &view, TAppointmentEdit &edit)
{
    if (AppointmentDialogOpen())
        return false;
    // The docked editor stands beside all pages, in place of the calendar column.
    TAppointmentHost host;
    host.DayView = &view;
    host.CalendarColumn = m_appointments->CalendarColumn();
    host.MainHolder = pnlMainHolder;
    host.TreatmentDblClick = &m_treatments->DBGridTreatmentsDblClick;
    host.ClientContactChanged = &m_clients->ContactChanged;
    host.SpecialistContactChanged = &m_specialists->ContactChanged;
    host.AddClient = [this] { return AddClientForAppointment(); };
    TDialogAppointment dialog(host, this);
    m_appointmentDialog = &dialog;
    SetAppointmentDialogOpen(true);
    const auto closed = qScopeGuard([this] {
        m_appointmentDialog = nullptr;
        SetAppointmentDialogOpen(false);
    });
    return dialog.EditAppointment(edit);
}

bool TMain::PlannerMayClose()
{
    if (m_appointmentDialog && !m_appointmentDialog->IsClosed()) {
        TUiServices::Answer answer = TUiServices::Answer::No;
        if (m_appointmentDialog->HoldsChanges())
            answer = Ui().MessageBox(windowTitle(), GetText(Txt::EditedAppointmentNotStored),
                                     TUiServices::Icon::Question, TUiServices::Buttons::YesNoCancel);
        if (answer == TUiServices::Answer::Cancel)
            return false;
        // Yes takes the OK road with its checks; a failed check keeps both windows open.
        (answer == TUiServices::Answer::Yes ? m_appointmentDialog->OKBtn : m_appointmentDialog->CancelBtn)->click();
        if (!m_appointmentDialog->IsClosed())
            return false;
        // The planner stores the appointment once the dialog's wait has ended:
        // close after that.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return false;
    }
    TVpFlexDataStore *store = m_appointments->DataStore();
    while (!store->NotStoredEvents().isEmpty()) {
        const TUiServices::Answer answer
            = Ui().MessageBox(windowTitle(), GetText(Txt::SomeAppointmentsNotStored), TUiServices::Icon::Question,
                              TUiServices::Buttons::YesNoCancel);
        if (answer == TUiServices::Answer::Cancel)
            return false;
        if (answer == TUiServices::Answer::No)
            return true;
        for (TVpEvent *event : store->NotStoredEvents())
            store->WriteEvent(event);
    }
    return true;
}
