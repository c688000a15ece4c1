// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formMain.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "extras/Splash.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/OfflineMark.h"
#include "mainwindow/PersonsPage.h"
#include "mainwindow/SettingsPage.h"
#include "mainwindow/TasksPage.h"
#include "mainwindow/TreatmentsPage.h"
#include "planner/VpClock.h"
#include "planner/VpDayView.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpNavBar.h"
#include "widgets/ButtonComps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

QPointer<TMain> &MainInstance()
{
    static QPointer<TMain> instance;
    return instance;
}

} // namespace

TMain *Main()
{
    return MainInstance().data();
}

TMain::TMain(TDataModule1 &data, TSplashScreen *splash, QWidget *parent)
    : QMainWindow(parent)
    , SplashScreen(splash)
    , m_data(data)
    , m_updateTimer(new QTimer(this))
{
    MainInstance() = this;
    setObjectName(QStringLiteral("Main"));
    FormCreate();
}

TMain::~TMain()
{
    qApp->removeEventFilter(this);
    // A box left by closing the window is left while every control is still
    // there; left during the destruction its handler would use removed ones.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The card files read the planner's store, which goes with the Appointments page.
    delete m_clients;
    delete m_specialists;
}

void TMain::FormCreate()
{
    CreateActions();
    CreateMenu();
    CreateToolBar();
    CreateFrame();
    lblOffline = new TOfflineMark(*this, m_data);

    ConnectAppointmentsPage();
    ConnectTreatmentsPage();
    ConnectHistoryPage();
    ConnectContactPages();
    ConnectSettingsPage();
    SetUpSchedulePrinting();

    for (int term = 0; term < TermKeys().size(); ++term)
        SetTerm(Term(term), m_data.GetSetting(TermKeys().at(term)));

    ApplyTexts();
    BuildNavigationBar();
    m_settings->FillSettingsPage();

    m_appointmentDialogOpen = false;

    rbLastNameFirst->setChecked(true);
    rbContacts1Click();

    ShowView(MainFolder, AppointmentsItem);

    // Commands are enabled by rules that depend on the focus, the clipboard,
    // the shown view and the data; they are looked at again once the events
    // of the moment have been handled.
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(0);
    connect(m_updateTimer, &QTimer::timeout, this, &TMain::UpdateActions);
    qApp->installEventFilter(this);
    TDataSet *treatments = &m_data.Treatments;
    connect(treatments, &TDataSet::Reset, this, &TMain::RequestUpdateActions);
    connect(treatments, &TDataSet::StateChanged, this, &TMain::RequestUpdateActions);
    connect(treatments, &TDataSet::RowInserted, this, &TMain::RequestUpdateActions);
    connect(treatments, &TDataSet::RowRemoved, this, &TMain::RequestUpdateActions);
    UpdateActions();

    if (SplashScreen)
        SplashScreen->SetMainWindow(this);
    else
        SplashScreen = new TSplashScreen(this);
}

void TMain::SetAppointmentDialogOpen(bool open)
{
    m_appointmentDialogOpen = open;
    m_appointments->SetAppointmentDialogOpen(open);
    UpdateActions();
}

void TMain::ShowView(int folder, int item)
{
    VpNavBar1->SetActiveFolder(folder);
    VpNavBar1->SetSelectedItem(item);
    ShowSelectedView();
}

void TMain::ShowSelectedView()
{
    const int f = VpNavBar1->ActiveFolder();
    const int i = VpNavBar1->SelectedItem();
    const bool main = f == MainFolder;

    if (main && i == AppointmentsItem) {
        btnSelect->SetCaption(GetText(Txt::Select) + QLatin1Char(' ') + LowerAsciiLetters(TermValue(Term::EMP)));
        PageControl1->setCurrentWidget(m_appointments);
        pnlPlanerOptions->show();
        m_appointments->DayView()->update();
    } else {
        pnlPlanerOptions->hide();
    }

    // The page first, so only the grid on the screen lays out the persons.
    if (main && i == ClientsItem) {
        PageControl1->setCurrentWidget(m_clients);
        ShowPersons(QStringLiteral("Clients"));
    }
    if (main && i == TreatmentsItem)
        PageControl1->setCurrentWidget(m_treatments);
    if (main && i == SpecialistsItem) {
        PageControl1->setCurrentWidget(m_specialists);
        ShowPersons(QStringLiteral("Hairdressers"));
    }

    if (main && i == HistoryItem) {
        btnSelect->SetCaption(GetText(Txt::Select) + QLatin1Char(' ') + LowerAsciiLetters(TermValue(Term::CUST)));
        PageControl1->setCurrentWidget(m_history);
        pnlFilterHistoryState->show();
        m_history->ShowClientHistory();
    } else {
        pnlFilterHistoryState->hide();
        if (m_data.ClientHistory.Active())
            m_data.ClientHistory.Close();
    }

    if (f == AdminFolder && i == SettingsItem)
        PageControl1->setCurrentWidget(m_settings);
    if (f == AdminFolder && i == TasksItem) {
        PageControl1->setCurrentWidget(m_tasks);
        pnlTasksOptions->show();
    } else {
        pnlTasksOptions->hide();
    }

    pnlPersonSorting->setVisible(main && (i == ClientsItem || i == SpecialistsItem));
    pnlCaption->setText(QLatin1Char(' ') + VpNavBar1->ItemCaption(f, i));
    pnlSelectButton->setVisible(main && (i == AppointmentsItem || i == HistoryItem));
    pnlFilterAppState->setVisible(main && i == AppointmentsItem);
    RequestUpdateActions();
}

// Both contact grids show the one person list; which persons it holds
// depends on the view chosen last. The planner's card file is made when it is
// first needed: a window that never shows a contact page holds none.
void TMain::ShowPersons(const QString &rowSource)
{
    if (m_data.Persons.RowSource() == rowSource && m_data.Persons.Active() && m_contactsRead)
        return;
    m_data.SwitchPersons(rowSource);
    m_contactsRead = m_appointments->DataStore()->RefreshContacts();
}

void TMain::VpNavBar1ItemClick(int)
{
    ShowSelectedView();
}

void TMain::pnlMenuResize()
{
    VpClock1->setFixedHeight(pnlMenu->width());
}

void TMain::rbContacts1Click()
{
    SortContactsByLastName = rbLastNameFirst->isChecked();
    emit ContactSortingChanged(SortContactsByLastName);
}

void TMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        ApplySalonSettings();
    }
}

void TMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TMain::FormActivate()
{
    if (SplashScreen)
        SplashScreen->hide();
    m_treatments->EnableTreatmentButtons();
    m_settings->ShowLanguageChoice();
}

// Nothing needs saving: every change was stored when it was made.
void TMain::closeEvent(QCloseEvent *event)
{
    if (!PlannerMayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}
