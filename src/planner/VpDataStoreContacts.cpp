// SPDX-License-Identifier: GPL-3.0-or-later
// The card file part of the planner's data store.
#include "planner/VpContact.h"
#include "planner/VpDataStore.h"

#include <utility>

// Keeps a resource's contacts as heap objects owned by m_contacts, and leaves the storage work to
// virtual calls that this base answers from memory. A contact that goes away leaves the list
// first, then is announced, then deleted, so listeners can still drop their pointers. RecordID -1
// marks a contact not stored yet, and PostContacts uses it to choose between insert and update.
TVpContact *TVpCustomDataStore::AddContact()
{
    auto *contact = new TVpContact;
    contact->SetValue(TVpContactField::RecordID, -1);
    contact->SetValue(TVpContactField::ResourceID, m_resourceId);
    m_contacts.append(contact);
    emit ContactsChanged();
    return contact;
}

void TVpCustomDataStore::DropContact(TVpContact *contact)
{
    if (!m_contacts.removeOne(contact))
        return;
    emit ContactAboutToBeDestroyed(contact);
    delete contact;
    emit ContactsChanged();
}

bool TVpCustomDataStore::PostContacts()
{
    bool ok = true;
    // Loops over a copy, because deleted contacts are taken out of m_contacts on the way.
    const QList<TVpContact *> contacts = m_contacts;
    for (TVpContact *contact : contacts) {
        if (contact->Deleted) {
            // A contact that was not stored yet has no row, so DeleteContact is skipped for it.
            if (contact->RecordID() == -1 || DeleteContact(*contact)) {
                m_contacts.removeOne(contact);
                emit ContactAboutToBeDestroyed(contact);
                delete contact;
            } else {
                contact->Deleted = false;
                ok = false;
            }
        } else if (contact->Changed) {
            const bool written = contact->RecordID() == -1 ? InsertContact(*contact) : UpdateContact(*contact);
            // Changed stays set after a failed write, so the next call tries again.
            if (written)
                contact->Changed = false;
            // The write has already run here, so one failure does not stop the later ones.
            ok = ok && written;
        }
    }
    emit ContactsChanged();
    return ok;
}

bool TVpCustomDataStore::RefreshContacts()
{
    QList<TVpContact *> loaded;
    if (!ReadContacts(loaded))
        return false;
    // Views take the new list first, so none looks for the old contacts
    // one by one while they go.
    const QList<TVpContact *> old = std::exchange(m_contacts, loaded);
    emit ContactsChanged();
    for (TVpContact *contact : old) {
        emit ContactAboutToBeDestroyed(contact);
        delete contact;
    }
    return true;
}

// Hands out copies, since RefreshContacts deletes the old objects afterwards.
bool TVpCustomDataStore::ReadContacts(QList<TVpContact *> &contacts)
{
    // The memory-only store keeps what it holds.
    for (const TVpContact *contact : std::as_const(m_contacts))
        contacts.append(new TVpContact(*contact));
    return true;
}

bool TVpCustomDataStore::InsertContact(TVpContact &contact)
{
    // Ids 3 and 7 give 8; with no stored contact the first id is 1.
    int highest = 0;
    for (const TVpContact *held : std::as_const(m_contacts))
        highest = qMax(highest, held->RecordID());
    contact.SetValue(TVpContactField::RecordID, highest + 1);
    return true;
}

bool TVpCustomDataStore::UpdateContact(TVpContact &)
{
    return true;
}

bool TVpCustomDataStore::DeleteContact(TVpContact &)
{
    return true;
}
