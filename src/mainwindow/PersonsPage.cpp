// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/PersonsPage.h"

#include "base/Catalogue.h"
#include "data/PersonTypes.h"
#include "dialogs/formPerson.h"
#include "planner/VpContact.h"
#include "planner/VpContactButtonBar.h"
#include "planner/VpContactGrid.h"
#include "planner/VpFlexDataStore.h"

#include <QHBoxLayout>

#include <algorithm>

// Shows clients or specialists as a grid of contact cards with a button bar beside it, the kind
// being fixed at construction. Editing from the grid and adding through AddPerson both go through
// the person dialog, set up with the grid's data store, the control link and the person type. The
// store and control link are held by reference and must outlive the page.
TPersonsPage::TPersonsPage(TKind kind, TVpFlexDataStore &store, TVpControlLink &controlLink, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_controlLink(controlLink)
{
    const bool clients = kind == TKind::Clients;
    setObjectName(clients ? QStringLiteral("Contacts") : QStringLiteral("Employees"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_grid = new TVpContactGrid(this);
    m_grid->setObjectName(clients ? QStringLiteral("VpContactGridClients") : QStringLiteral("VpContactGridBarbers"));
    m_grid->SetDataStore(&store);
    m_buttonBar = new TVpContactButtonBar(this);
    m_buttonBar->setObjectName(clients ? QStringLiteral("VpContactButtonBar1") : QStringLiteral("VpContactButtonBar2"));
    m_buttonBar->SetContactGrid(m_grid);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_buttonBar);
    m_grid->OnOwnerEditContact = [this](TVpContactGrid &owner, TVpContact &contact) {
        return EditPerson(owner, contact);
    };
    // The callback gets the record id and runs before the signal, so listeners to the signal find
    // its work done. With no active contact only the signal is sent.
    connect(m_grid, &TVpContactGrid::ActiveContactChanged, this, [this](TVpContact *contact) {
        if (contact && ContactChanged)
            ContactChanged(contact->RecordID());
        emit ActiveContactChanged();
    });
}

void TPersonsPage::ApplyTexts()
{
    m_grid->ApplyTexts();
    m_grid->setAccessibleName(TermValue(m_kind == TKind::Clients ? Term::CUSTS : Term::EMPS));
}

void TPersonsPage::SetSortByLastName(bool byLastName)
{
    m_grid->SetSortByLastName(byLastName);
}

int TPersonsPage::PersonType() const
{
    // Edit and add both take the type from here, so a person added on a page gets that page's
    // type.
    return m_kind == TKind::Clients ? ClientType : SpecialistType;
}

bool TPersonsPage::EditPerson(TVpContactGrid &grid, TVpContact &contact)
{
    TMyContactEditDialog wrapper;
    wrapper.DataStore = grid.DataStore();
    wrapper.ControlLink = &m_controlLink;
    wrapper.PersonType = PersonType();
    return wrapper.EditPerson(contact);
}

int TPersonsPage::AddPerson()
{
    TMyContactEditDialog wrapper;
    wrapper.DataStore = m_grid->DataStore();
    wrapper.ControlLink = &m_controlLink;
    wrapper.PersonType = PersonType();
    int id = 0;
    // Returns 0 when the dialog adds nobody, otherwise the new person's record id.
    if (!wrapper.AddPerson(&id))
        return 0;
    // The new card becomes current, so Edit and Delete apply to it at once.
    const QList<TVpContact *> &shown = m_grid->ShownContacts();
    // Searched by id, since sorting decides where the new card stands. If the grid isn't showing
    // it, the active contact stays as it was and the id is still returned.
    const auto added = std::find_if(shown.cbegin(), shown.cend(),
                                    [id](const TVpContact *contact) { return contact->RecordID() == id; });
    if (added != shown.cend())
        m_grid->SetActiveContact(*added);
    m_grid->viewport()->update();
    return id;
}
