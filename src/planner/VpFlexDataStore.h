// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpContact.h"
#include "planner/VpDataStore.h"
#include "planner/VpEvent.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

class ERowChanged;
class TDataSet;

// The event fields a column can be bound to.
enum class TVpEventField {
    RecordID, StartTime, EndTime, Description, ResourceID, Note, Category,
    UserField0, UserField1, UserField2, UserField3, UserField4, UserField5
};

// One column-to-field binding. A read-only binding is never written; after
// an insert it is read back together with the record id.
struct TVpFieldMapping
{
    QString column;
    TVpEventField field;
    bool readOnly = false;
};

// One column-to-contact-field binding; a read-only binding is never written
// and is read back after an insert.
struct TVpContactMapping
{
    QString column;
    TVpContactField field;
    bool readOnly = false;
};

// A data store that reads and writes its events through a data set of the
// data layer, by column bindings. It never formats a value into SQL: the
// window and the resource are bound values of the data set's filter.
class TVpFlexDataStore : public TVpCustomDataStore, public TVpContactSource
{
    Q_OBJECT

public:
    explicit TVpFlexDataStore(QObject *parent = nullptr);

    void SetEventsDataSet(TDataSet *dataSet) { m_events = dataSet; }
    TDataSet *EventsDataSet() const { return m_events; }
    // The resources the store may work on, with their key column. When
    // bound, a resource without a row there has no events.
    void SetResourcesDataSet(TDataSet *dataSet, const QString &keyColumn);
    QList<TVpFieldMapping> EventMappings;

    // The card file: the contacts are the rows of the data set as it is open
    // (whatever row source it reads) that belong to the store's resource.
    void SetContactsDataSet(TDataSet *dataSet) { m_contactSource = dataSet; }
    TDataSet *ContactsDataSet() const { return m_contactSource; }
    QList<TVpContactMapping> ContactMappings;

    // The load filter: called before the events are read with the condition
    // the store would use ("<resource> = ? AND <start> >= ? AND <start> <= ?"
    // over the bound columns, values in order); it may narrow it further by
    // appending to both. Writes find their row by record id and resource and
    // do not go through it, so an event whose row no longer matches a
    // narrowed filter is still written to its own row.
    std::function<void(TDataSet &dataSet, bool useDateRange, int resourceId,
                       const QDateTime &first, const QDateTime &last, QString &condition,
                       QVariantList &values)>
        OnSetFilterCriteria;

protected:
    void Holding(TVpEvent &event) override;
    bool ReadEvents(const QDateTime &first, const QDateTime &last, QList<TVpEvent *> &events) override;
    bool InsertEvent(TVpEvent &event) override;
    bool UpdateEvent(TVpEvent &event) override;
    bool DeleteEvent(TVpEvent &event) override;
    bool ReadContacts(QList<TVpContact *> &contacts) override;
    // A derived column of the contact's row (phone kinds, the specialist's
    // colour), found by its record id as the data set holds it now.
    QVariant DeferredValue(const TVpContact &contact, TVpContactField field) const override;
    bool InsertContact(TVpContact &contact) override;
    bool UpdateContact(TVpContact &contact) override;
    bool DeleteContact(TVpContact &contact) override;

private:
    QString Column(TVpEventField field) const;
    // Makes the row of the event current, narrowing the data set to it when
    // the loaded rows do not hold it. False when there is no such row, or
    // (readFailed, the user told) when it could not be read.
    bool LocateRow(const TVpEvent &event, bool &readFailed);
    // True for the bindings a write stores (not the key, read-only,
    // calculated or looked-up columns).
    bool Written(const TVpFieldMapping &mapping) const;
    void WriteFields(const TVpEvent &event);
    // After a write: the record id and every column the store does not
    // write (the time stamp, derived text and colour) come back from the row.
    void ReadBack(TVpEvent &event);

    bool ResourceExists() const;
    // The written columns of the current row.
    QVariantList WrittenValues() const;
    // The event takes the current row's values, as stored.
    void ShowStoredRow(TVpEvent &event);
    // After another desk's change to an appointment edited in its dialog.
    void KeepTyped() const;
    // A client, specialist or treatment the event names was deleted at
    // another desk: said, and it waits for another to be chosen.
    void NamedRowGone(TVpEvent &event, const ERowChanged &refusal) const;
    // After another desk deleted the event's row: said, with what it held,
    // and the event leaves the planner.
    void Gone(const TVpEvent &event);
    // The event's row, as the data set holds it now, differs from what the
    // event showed (shown) in a field the store writes.
    bool RowDiffersFrom(const TVpEvent &shown) const;

    // VpFlexDataStoreContacts.cpp
    QString ContactColumn(TVpContactField field) const;
    bool LocateContact(const TVpContact &contact);
    void WriteContact(const TVpContact &contact);
    void ForgetRefusedChange(TVpContact &contact);
    void ReadBackContact(TVpContact &contact);

    TDataSet *m_events = nullptr;
    TDataSet *m_resources = nullptr;
    QString m_resourceKey;
    TDataSet *m_contactSource = nullptr;
    // What each held stored event showed when it began to be held: when it
    // is written, its row must not have been read again with other values
    // meanwhile (another desk's change), or the write would undo that
    // change unseen.
    QHash<const TVpEvent *, TVpEvent> m_shownWhenHeld;
};
