// SPDX-License-Identifier: GPL-3.0-or-later
// The card file part of the data-set store.
#include "planner/VpFlexDataStore.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "data/DataSet.h"
#include "data/DbSession.h"

namespace {

// What a contact field holds, from a column's value.
QVariant FromColumn(TVpContactField field, QVariant value)
{
    if (value.isNull())
        return {};
    if (field == TVpContactField::Birthdate)
        return value.toDateTime().date();
    return value;
}

// The same for a date-time column read as the clock shows it: a birthday is
// its date, any other moment stays a wall clock (it reads as a date-time
// when asked), so a card file of thousands asks no time zone.
QVariant FromMoment(TVpContactField field, const TWallClock &moment)
{
    if (!moment.IsValid())
        return {};
    if (field == TVpContactField::Birthdate)
        return moment.Date();
    return QVariant::fromValue(moment);
}

// What a column receives, from a contact field: no birthday is no value.
QVariant ToColumn(TVpContactField field, const QVariant &value)
{
    if (field == TVpContactField::Birthdate)
        return value.toDate().isValid() ? QVariant(value.toDate().startOfDay()) : QVariant();
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    return value;
}

} // namespace

QString TVpFlexDataStore::ContactColumn(TVpContactField field) const
{
    for (const TVpContactMapping &mapping : ContactMappings) {
        if (mapping.field == field)
            return mapping.column;
    }
    return {};
}

bool TVpFlexDataStore::ReadContacts(QList<TVpContact *> &contacts)
{
    if (!m_contactSource)
        return false;
    TDataSet &dataSet = *m_contactSource;
    if (!dataSet.Active() && !dataSet.Open())
        return false;
    // Without its resource row the card file is empty, like the schedule.
    if (!ResourceExists())
        return true;
    struct TColumn {
        int index;
        TVpContactField field;
        bool moment;
        bool derived;
    };
    QList<TColumn> columns;
    for (const TVpContactMapping &mapping : ContactMappings) {
        const int index = dataSet.FieldIndex(mapping.column);
        if (index >= 0) {
            const TField &column = dataSet.Field(index);
            columns.append({index, mapping.field, column.type == QMetaType::QDateTime,
                            column.kind != TFieldKind::Data});
        }
    }
    const int resourceColumn = dataSet.FieldIndex(ContactColumn(TVpContactField::ResourceID));
    const int rows = dataSet.RecordCount();
    contacts.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        if (resourceColumn >= 0 && dataSet.Value(row, resourceColumn).toInt() != ResourceID())
            continue;
        auto *contact = new TVpContact;
        for (const TColumn &column : std::as_const(columns)) {
            if (column.derived)
                contact->Defer(column.field, *this);
            else if (column.moment)
                contact->Take(column.field, FromMoment(column.field, dataSet.WallClock(row, column.index)));
            else
                contact->Take(column.field, FromColumn(column.field, dataSet.Value(row, column.index)));
        }
        contacts.append(contact);
    }
    return true;
}

QVariant TVpFlexDataStore::DeferredValue(const TVpContact &contact, TVpContactField field) const
{
    if (!m_contactSource)
        return {};
    return FromColumn(field, m_contactSource->Lookup(ContactColumn(TVpContactField::RecordID), contact.RecordID(),
                                                     ContactColumn(field)));
}

bool TVpFlexDataStore::LocateContact(const TVpContact &contact)
{
    TDataSet &dataSet = *m_contactSource;
    return dataSet.Active() && dataSet.Locate(ContactColumn(TVpContactField::RecordID), contact.RecordID());
}

void TVpFlexDataStore::WriteContact(const TVpContact &contact)
{
    TDataSet &dataSet = *m_contactSource;
    for (const TVpContactMapping &mapping : ContactMappings) {
        const int index = dataSet.FieldIndex(mapping.column);
        if (mapping.readOnly || mapping.field == TVpContactField::RecordID || index < 0
            || dataSet.Field(index).kind != TFieldKind::Data || dataSet.Field(index).readOnly)
            continue;
        const QVariant value = ToColumn(mapping.field, contact.Value(mapping.field));
        if (dataSet.Value(mapping.column) != value || dataSet.IsNull(mapping.column) != value.isNull())
            dataSet.SetValue(mapping.column, value);
    }
}

void TVpFlexDataStore::ReadBackContact(TVpContact &contact)
{
    TDataSet &dataSet = *m_contactSource;
    const bool changed = contact.Changed;
    for (const TVpContactMapping &mapping : ContactMappings) {
        if (dataSet.HasField(mapping.column))
            contact.SetValue(mapping.field, FromColumn(mapping.field, dataSet.Value(mapping.column)));
    }
    contact.Changed = changed;
}

bool TVpFlexDataStore::InsertContact(TVpContact &contact)
{
    if (!m_contactSource)
        return false;
    TDataSet &dataSet = *m_contactSource;
    if (!dataSet.Active() && !dataSet.Open())
        return false;
    if (contact.Value(TVpContactField::ResourceID).toInt() <= 0)
        contact.SetValue(TVpContactField::ResourceID, ResourceID());
    dataSet.Append();
    WriteContact(contact);
    if (!dataSet.Post()) {
        dataSet.Cancel();
        return false;
    }
    ReadBackContact(contact);
    return true;
}

bool TVpFlexDataStore::UpdateContact(TVpContact &contact)
{
    if (!m_contactSource)
        return false;
    TDataSet &dataSet = *m_contactSource;
    if (!LocateContact(contact)) {
        // Deleted at another desk since the card was read: said so, and the
        // card file read again once this store is over.
        if (dataSet.Active()) {
            dataSet.Session().Guard([] { throw ERowChanged(GetText(Txt::RecordChangedDeletedAnother)); });
            QMetaObject::invokeMethod(this, [this] { RefreshContacts(); }, Qt::QueuedConnection);
        }
        contact.Changed = false;
        return false;
    }
    if (dataSet.Edit()) {
        WriteContact(contact);
        if (dataSet.Post()) {
            ReadBackContact(contact);
            return true;
        }
    }
    dataSet.Cancel();
    ForgetRefusedChange(contact);
    return false;
}

// The user was told nothing was stored: the card shows what is, and no
// later store writes the refused values.
void TVpFlexDataStore::ForgetRefusedChange(TVpContact &contact)
{
    if (LocateContact(contact))
        ReadBackContact(contact);
    contact.Changed = false;
}

bool TVpFlexDataStore::DeleteContact(TVpContact &contact)
{
    if (!m_contactSource)
        return false;
    // A row that is gone already needs no deleting.
    if (!LocateContact(contact))
        return m_contactSource->Active();
    return m_contactSource->Delete();
}
