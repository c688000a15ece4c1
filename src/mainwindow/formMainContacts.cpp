// SPDX-License-Identifier: GPL-3.0-or-later
// The Clients and Specialists pages: the card file of each kind of person
// with its letter bar, and the commands that add and edit persons.
#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "dialogs/formPerson.h"
#include "mainwindow/PlannerBindings.h"
#include "planner/VpContact.h"
#include "planner/VpContactButtonBar.h"
#include "planner/VpContactGrid.h"
#include "planner/VpFlexDataStore.h"
#include "base/Catalogue.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr int SpecialistType = 1;
constexpr int ClientType = 2;

} // namespace

void TMain::CreateContactPages()
{
    VpFlexDataStore1->SetContactsDataSet(&m_data.Persons);
    VpFlexDataStore1->ContactMappings = PersonContactMappings();

    const auto page = [this](QWidget *sheet, TVpContactGrid *&grid, TVpContactButtonBar *&bar,
                             const char *gridName, const char *barName,
                             std::function<void(int)> &contactChanged, int personType) {
        auto *layout = new QHBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        grid = new TVpContactGrid(sheet);
        grid->setObjectName(QLatin1String(gridName));
        grid->SetDataStore(VpFlexDataStore1);
        grid->SetSortByLastName(SortContactsByLastName);
        bar = new TVpContactButtonBar(sheet);
        bar->setObjectName(QLatin1String(barName));
        bar->SetContactGrid(grid);
        layout->addWidget(grid, 1);
        layout->addWidget(bar);
        grid->OnOwnerEditContact = [this, personType](TVpContactGrid &owner, TVpContact &contact) {
            return EditPersonOf(owner, contact, personType);
        };
        connect(grid, &TVpContactGrid::ActiveContactChanged, this, [this, &contactChanged](TVpContact *contact) {
            if (contact && contactChanged)
                contactChanged(contact->RecordID());
            // At once: the popup showing now offers the history of this card.
            UpdateActions();
        });
        connect(this, &TMain::ContactSortingChanged, grid, &TVpContactGrid::SetSortByLastName);
    };
    page(Contacts, VpContactGridClients, VpContactButtonBar1, "VpContactGridClients", "VpContactButtonBar1",
         VpContactGridClientsContactChanged, ClientType);
    page(Employees, VpContactGridBarbers, VpContactButtonBar2, "VpContactGridBarbers", "VpContactButtonBar2",
         VpContactGridBarbersContactChanged, SpecialistType);
    VpContactGridClients->PopupMenu()->addSeparator();
    VpContactGridClients->PopupMenu()->addAction(actCurrentClientHistory);

    connect(actNewClient, &QAction::triggered, this, &TMain::actNewClientExecute);
    connect(actNewHairdresser, &QAction::triggered, this, &TMain::actNewHairdresserExecute);
    CommandsToCome.remove(actNewClient);
    CommandsToCome.remove(actNewHairdresser);
}

void TMain::ApplyContactTexts()
{
    VpContactGridClients->ApplyTexts();
    VpContactGridBarbers->ApplyTexts();
    VpContactGridClients->setAccessibleName(TermValue(Term::CUSTS));
    VpContactGridBarbers->setAccessibleName(TermValue(Term::EMPS));
}

bool TMain::EditPersonOf(TVpContactGrid &grid, TVpContact &contact, int personType)
{
    TMyContactEditDialog wrapper;
    wrapper.DataStore = grid.DataStore();
    wrapper.ControlLink = VpControlLink1;
    wrapper.PersonType = personType;
    return wrapper.EditPerson(contact);
}

int TMain::AddPersonOf(int personType)
{
    TVpContactGrid *grid = personType == ClientType ? VpContactGridClients : VpContactGridBarbers;
    TMyContactEditDialog wrapper;
    wrapper.DataStore = grid->DataStore();
    wrapper.ControlLink = VpControlLink1;
    wrapper.PersonType = personType;
    int id = 0;
    if (!wrapper.AddPerson(&id))
        return 0;
    // The new card becomes current, so Edit and Delete apply to it at once.
    const QList<TVpContact *> &shown = grid->ShownContacts();
    const auto added = std::find_if(shown.cbegin(), shown.cend(),
                                    [id](const TVpContact *contact) { return contact->RecordID() == id; });
    if (added != shown.cend())
        grid->SetActiveContact(*added);
    grid->viewport()->update();
    return id;
}

void TMain::actNewClientExecute()
{
    ShowView(MainFolder, ClientsItem);
    AddPersonOf(ClientType);
}

void TMain::actNewHairdresserExecute()
{
    ShowView(MainFolder, SpecialistsItem);
    AddPersonOf(SpecialistType);
}

// The appointment dialog's new client: the card file must read clients
// while the client is entered, whichever page is shown.
int TMain::AddClientForAppointment()
{
    const QString shown = m_data.Persons.RowSource();
    ShowPersons(QStringLiteral("Clients"));
    const int id = AddPersonOf(ClientType);
    ShowPersons(shown);
    return id;
}

TVpContactGrid *TMain::ShownContactGrid() const
{
    const QWidget *page = PageControl1->currentWidget();
    if (page == Contacts)
        return VpContactGridClients;
    if (page == Employees)
        return VpContactGridBarbers;
    return nullptr;
}
