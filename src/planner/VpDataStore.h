// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QHash>
#include <QObject>

class TVpContact;
class TVpEvent;

// The planner's schedule of one resource: the events of a loaded window of
// days around the current date, kept sorted by start, then end. Views read
// the events from here and ask it to write their changes. This base keeps
// the schedule in memory only; TVpFlexDataStore reads and writes a database.
class TVpCustomDataStore : public QObject
{
    Q_OBJECT

public:
    // Days loaded before and after the current date.
    static constexpr int DayBuffer = 62;

    explicit TVpCustomDataStore(QObject *parent = nullptr);
    ~TVpCustomDataStore() override;

    int ResourceID() const { return m_resourceId; }
    // Choosing a resource loads its events around the current date.
    void SetResourceID(int resourceId);

    QDate Date() const { return m_date; }
    // Moves the current date; loads again only when the date leaves the
    // loaded window.
    void SetDate(const QDate &date);
    // Makes sure the days first..last are loaded (a view showing several
    // days calls this), loading a window around first when they are not.
    void EnsureLoaded(const QDate &first, const QDate &last);
    QDate WindowFirst() const { return m_windowFirst; }
    QDate WindowLast() const { return m_windowLast; }
    // How often events were read from the source (navigation inside the
    // window must not read).
    int LoadCount() const { return m_loadCount; }

    // Every event held, sorted by start, then end (deleted ones included
    // until they are written).
    const QList<TVpEvent *> &Events() const { return m_events; }
    // The events that touch one of the days first..last, not deleted.
    QList<TVpEvent *> EventsBetween(const QDate &first, const QDate &last) const;
    bool Contains(const TVpEvent *event) const { return m_events.contains(event); }

    // A new, not yet stored event (RecordID -1) of the current resource.
    TVpEvent *AddEvent(const QDateTime &start, const QDateTime &end);
    // Forgets an event without writing anything (a new event that was not accepted).
    void DropEvent(TVpEvent *event);
    // Writes every changed and deleted event, then sorts again. Leaves alone
    // held events and those marked not stored (only WriteEvent retries them).
    // False when a write failed: that event stays in memory as it was,
    // marked not stored.
    bool PostEvents();
    // Writes this one event (new or changed) at the user's word, also when
    // an earlier write of it failed. False when the write failed.
    bool WriteEvent(TVpEvent *event);
    // The events whose last write failed.
    QList<TVpEvent *> NotStoredEvents() const;

    // An event being edited elsewhere: until LetGo, reloads keep it as it is
    // (also outside the window), PostEvents does not write it and views do
    // not drag it. Deleting it still destroys it.
    void Hold(TVpEvent *event);
    void LetGo(TVpEvent *event);
    bool Held(const TVpEvent *event) const { return event && m_held.contains(event); }
    // Reads the events of the window again.
    bool RefreshEvents();
    void SortEvents();

    // --- Contacts (VpDataStoreContacts.cpp): the card file of the resource ---
    const QList<TVpContact *> &Contacts() const { return m_contacts; }
    // A new, not yet stored contact (RecordID -1) of the current resource.
    TVpContact *AddContact();
    // Forgets a contact without writing anything (a new one not accepted).
    void DropContact(TVpContact *contact);
    // Writes every changed, new and deleted contact. False when a write
    // failed or was declined; that contact stays as it was (a declined
    // deletion is no longer marked deleted).
    bool PostContacts();
    // Reads the contacts of the resource again.
    bool RefreshContacts();

signals:
    // The set of contacts or their contents changed: grids repaint.
    void ContactsChanged();
    // A contact object is about to be destroyed: drop every pointer to it.
    void ContactAboutToBeDestroyed(TVpContact *contact);
    void DateChanged(const QDate &date);
    // The set of events or their contents changed: views repaint.
    void EventsChanged();
    // An event object is about to be destroyed: drop every pointer to it.
    void EventAboutToBeDestroyed(TVpEvent *event);

protected:
    // The event has just begun to be held.
    virtual void Holding(TVpEvent &) {}
    // Reads the events of [first, last] of the resource into events (the
    // current objects are offered for reuse by RecordID). The base keeps
    // what it holds.
    virtual bool ReadEvents(const QDateTime &first, const QDateTime &last, QList<TVpEvent *> &events);
    virtual bool InsertEvent(TVpEvent &event);
    virtual bool UpdateEvent(TVpEvent &event);
    virtual bool DeleteEvent(TVpEvent &event);

    virtual bool ReadContacts(QList<TVpContact *> &contacts);
    virtual bool InsertContact(TVpContact &contact);
    virtual bool UpdateContact(TVpContact &contact);
    virtual bool DeleteContact(TVpContact &contact);

    // Finds an object of the current schedule with the record id, or null.
    TVpEvent *TakeReusable(int recordId);

    // Told by a write that found the event's row changed (Stored: the event
    // now shows the row as stored) or deleted (Gone) at another desk: the
    // event is then not kept as not stored, since storing it again could
    // only fail or undo that desk's change unseen; a gone one leaves the
    // schedule once the write is over.
    enum class TRowNow { Stored, Gone };
    void RowChangedElsewhere(const TVpEvent &event, TRowNow now);

private:
    bool Load(const QDate &around);
    void Destroy(TVpEvent *event);
    // Reloads keep these as they are: held, not yet stored, or not stored
    // as shown.
    bool Kept(const TVpEvent *event) const;
    bool Write(TVpEvent &event);

    int m_resourceId = -1;
    QDate m_date = QDate::currentDate();
    QDate m_windowFirst;
    QDate m_windowLast;
    int m_loadCount = 0;
    QList<TVpEvent *> m_events;
    QList<TVpEvent *> m_reusable;           // in schedule order; null once taken
    QHash<int, qsizetype> m_reusableAt;     // the first of m_reusable with a RecordID
    bool m_reusableIdsRepeat = false;       // a RecordID is there more than once
    QList<const TVpEvent *> m_held;
    QHash<const TVpEvent *, TRowNow> m_changedElsewhere; // during a write
    QList<TVpContact *> m_contacts;
};
