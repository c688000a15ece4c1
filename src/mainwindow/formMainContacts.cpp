// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the Clients and Specialists pages: the New
// commands, the sort order of the title bar, and the new client the
// appointment dialog asks for.
#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "mainwindow/PersonsPage.h"
#include "planner/VpContactGrid.h"

#include <QAction>
#include <QMenu>
#include <QStackedWidget>

void TMain::ConnectContactPages()
{
    for (TPersonsPage *page : {m_clients, m_specialists}) {
        page->SetSortByLastName(SortContactsByLastName);
        // At once: the popup showing now offers the history of this card.
        connect(page, &TPersonsPage::ActiveContactChanged, this, &TMain::UpdateActions);
        connect(this, &TMain::ContactSortingChanged, page, &TPersonsPage::SetSortByLastName);
    }
    m_clients->Grid()->PopupMenu()->addSeparator();
    m_clients->Grid()->PopupMenu()->addAction(actCurrentClientHistory);

    connect(actNewClient, &QAction::triggered, this, &TMain::actNewClientExecute);
    connect(actNewHairdresser, &QAction::triggered, this, &TMain::actNewHairdresserExecute);
}

void TMain::actNewClientExecute()
{
    ShowView(MainFolder, ClientsItem);
    m_clients->AddPerson();
}

void TMain::actNewHairdresserExecute()
{
    ShowView(MainFolder, SpecialistsItem);
    m_specialists->AddPerson();
}

// The appointment dialog's new client: the card file must read clients
// while the client is entered, whichever page is shown.
int TMain::AddClientForAppointment()
{
    const QString shown = m_data.Persons.RowSource();
    ShowPersons(QStringLiteral("Clients"));
    const int id = m_clients->AddPerson();
    ShowPersons(shown);
    return id;
}

TVpContactGrid *TMain::ShownContactGrid() const
{
    const QWidget *page = PageControl1->currentWidget();
    if (page == m_clients)
        return m_clients->Grid();
    if (page == m_specialists)
        return m_specialists->Grid();
    return nullptr;
}
