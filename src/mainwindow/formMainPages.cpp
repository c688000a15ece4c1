// SPDX-License-Identifier: GPL-3.0-or-later
// What the window does on the signals of the Treatments, History and
// Settings pages, and the salon settings put into effect.
#include "mainwindow/formMain.h"

#include "base/Catalogue.h"
#include "data/DataModule.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/SettingsPage.h"
#include "mainwindow/TreatmentsPage.h"
#include "planner/VpDayView.h"
#include "planner/VpFlexDataStore.h"

#include <QAction>
#include <QLabel>

void TMain::ConnectTreatmentsPage()
{
    connect(m_treatments, &TTreatmentsPage::ShowRequested, this, [this] { ShowView(MainFolder, TreatmentsItem); });
    connect(m_treatments, &TTreatmentsPage::ActionEnded, this, &TMain::RequestUpdateActions);
    connect(actNewTreatment, &QAction::triggered, this,
            [this] { m_treatments->TreatmentAction(TTreatmentsPage::TTreatmentMode::Add); });
}

void TMain::ConnectHistoryPage()
{
    connect(m_history, &THistoryPage::ClientsNamed, pnlFilterHistoryState, &QLabel::setText);
    connect(actCurrentClientHistory, &QAction::triggered, this, &TMain::actCurrentClientHistoryExecute);
}

void TMain::ConnectSettingsPage()
{
    connect(m_settings, &TSettingsPage::LanguageChanged, this, &TMain::SettingsLanguageChanged);
    connect(m_settings, &TSettingsPage::TermChanged, this, &TMain::SettingsTermChanged);
    connect(m_settings, &TSettingsPage::SalonSettingChanged, this, &TMain::ApplySalonSettings);
    connect(m_settings, &TSettingsPage::DraggingAllowedChanged, this,
            [this](bool allowed) { m_appointments->DayView()->SetDraggingAllowed(allowed); });
}

void TMain::SettingsLanguageChanged()
{
    ApplyTexts();
    BuildNavigationBar();
    // The planner's descriptions are joined with "for" and "by" as they are read.
    m_appointments->DataStore()->RefreshEvents();
}

void TMain::SettingsTermChanged(int term)
{
    ApplyTexts();
    if (Term(term) != Term::TREAT && Term(term) != Term::EMP)
        BuildNavigationBar();
}

// Opening hours, salon name, print font sizes, screen font sizes, margins:
// in this order, each from what is stored.
void TMain::ApplySalonSettings()
{
    m_settings->ShowSalonSettings();
    setWindowTitle(QStringLiteral("Veltrano  -  ") + m_data.GetSetting(QStringLiteral("TRADENAME")));
    m_appointments->ApplySalonSettings();
    ApplyPrintSalonSettings();
    m_settings->ShowPrintMargins(PrintMargins);
}
