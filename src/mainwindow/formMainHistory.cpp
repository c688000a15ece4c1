// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands on the History page: choosing its clients,
// the client list's current client, and its preview and print.
#include "mainwindow/formMain.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/DataModule.h"
#include "dialogs/formFilterApp.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/PersonsPage.h"
#include "planner/VpContact.h"
#include "planner/VpContactGrid.h"
#include "report/reportClientHistory.h"
#include "widgets/ButtonComps.h"

#include <QStackedWidget>

void TMain::SelectHistoryClients()
{
    const QVariant choice = TFilterApp::ChooseHistoryClients(btnSelect);
    if (choice.typeId() == qMetaTypeId<QList<int>>()) {
        m_history->ShowClients(choice.value<QList<int>>());
    } else if (const int id = choice.toInt(); id != 0) {
        m_history->ShowClients({id});
    }
}

// The card right-clicked (or else the one marked), never the data set's
// current row, which follows other work.
void TMain::actCurrentClientHistoryExecute()
{
    const TVpContact *contact = m_clients->Grid()->ActiveContact();
    if (PageControl1->currentWidget() != m_clients || !contact || contact->RecordID() <= 0)
        return;
    m_history->ShowClients({contact->RecordID()});
    ShowView(MainFolder, HistoryItem);
}

void TMain::HistoryPreview()
{
    TrepClientHistory *report = repClientHistory();
    if (!report)
        return;
    if (!m_data.ClientHistory.Active()) {
        Ui().ShowError(GetText(Txt::NothingPreviewSelectClient));
        return;
    }
    report->SetMargins(PrintMargins.bottom(), PrintMargins.top(), PrintMargins.left(), PrintMargins.right());
    report->Preview(this);
}

// Prints with the margins of the last preview (10 mm before any), whatever the history holds.
void TMain::HistoryPrint()
{
    TrepClientHistory *report = repClientHistory();
    if (report && report->PrinterSetup())
        report->Print();
}
