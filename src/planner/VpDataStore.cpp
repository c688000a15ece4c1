// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpDataStore.h"

#include "planner/VpContact.h"
#include "planner/VpEvent.h"

#include <algorithm>
#include <utility>

// Owns the events and contacts of a planner and keeps the events sorted for a window of days
// around a date. Load reads that window through ReadEvents, offers the existing event objects for
// reuse and destroys those not taken. Edits reach storage through Write and DeleteEvent; the read,
// insert, update and delete methods here do no storage work and report success. Record id -1 marks
// an event that has no row yet.
TVpCustomDataStore::TVpCustomDataStore(QObject *parent) : QObject(parent) {}

TVpCustomDataStore::~TVpCustomDataStore()
{
    qDeleteAll(m_events);
    qDeleteAll(m_contacts);
}

void TVpCustomDataStore::SetResourceID(int resourceId)
{
    m_resourceId = resourceId;
    Load(m_date);
}

void TVpCustomDataStore::SetDate(const QDate &date)
{
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    // Loading comes before the signal, so listeners find the new date's events in place.
    EnsureLoaded(date, date);
    emit DateChanged(date);
}

void TVpCustomDataStore::EnsureLoaded(const QDate &first, const QDate &last)
{
    if (m_resourceId < 0 || !first.isValid())
        return;
    const bool inside = m_windowFirst.isValid() && first >= m_windowFirst && last <= m_windowLast;
    if (!inside)
        Load(first);
}

bool TVpCustomDataStore::RefreshEvents()
{
    // Load put the window's start DayBuffer days before its centre, so adding them back reads the
    // same window again, even if m_date has since moved inside it.
    return Load(m_windowFirst.isValid() ? m_windowFirst.addDays(DayBuffer) : m_date);
}

bool TVpCustomDataStore::Load(const QDate &around)
{
    if (m_resourceId < 0)
        return false;
    const QDate first = around.addDays(-DayBuffer);
    const QDate last = around.addDays(DayBuffer);
    QList<TVpEvent *> kept;
    m_reusable.clear();
    m_reusableAt.clear();
    m_reusableAt.reserve(m_events.size());
    m_reusableIdsRepeat = false;
    for (TVpEvent *event : std::as_const(m_events)) {
        if (Kept(event)) {
            kept.append(event);
            continue;
        }
        // The index holds the first event of each record id. Repeats are only flagged, which
        // spares TakeReusable a search in the usual case.
        if (!m_reusableAt.contains(event->RecordID()))
            m_reusableAt.insert(event->RecordID(), m_reusable.size());
        else
            m_reusableIdsRepeat = true;
        m_reusable.append(event);
    }
    QList<TVpEvent *> loaded;
    const bool ok = ReadEvents(first.startOfDay(), QDateTime(last, QTime(23, 59, 59, 999)), loaded);
    ++m_loadCount;
    // m_events has not been replaced yet, so after a failed read the old events and the old window
    // remain in use.
    if (!ok) {
        m_reusable.clear();
        m_reusableAt.clear();
        return false;
    }
    // What the planner keeps wins over its row read again, wherever it lies.
    for (const TVpEvent *event : std::as_const(kept)) {
        // New events share the id -1, which identifies no row.
        if (event->RecordID() == -1)
            continue;
        // Going backwards keeps the indexes still to be visited valid when an entry is taken out.
        for (qsizetype i = loaded.size() - 1; i >= 0; --i) {
            if (loaded.at(i)->RecordID() == event->RecordID())
                delete loaded.takeAt(i);
        }
    }
    // What was not taken again is gone.
    for (TVpEvent *event : std::as_const(m_reusable)) {
        // TakeReusable leaves a null where it handed an event out.
        if (event)
            Destroy(event);
    }
    m_reusable.clear();
    m_reusableAt.clear();
    loaded.append(kept);
    m_events = loaded;
    m_windowFirst = first;
    m_windowLast = last;
    SortEvents();
    emit EventsChanged();
    return true;
}

bool TVpCustomDataStore::Kept(const TVpEvent *event) const
{
    // Reading these again would lose something: a new event has no row, an unstored one has edits
    // the row lacks, and a held one is in use.
    return event->RecordID() == -1 || event->NotStored() || Held(event);
}

TVpEvent *TVpCustomDataStore::TakeReusable(int recordId)
{
    const qsizetype at = recordId == -1 ? -1 : m_reusableAt.value(recordId, -1);
    if (at < 0)
        return nullptr;
    // The slot is emptied so that no object is handed out twice. If two events have id 7, the
    // first call takes the indexed one and the second goes on to the search below.
    if (TVpEvent *event = std::exchange(m_reusable[at], nullptr))
        return event;
    if (!m_reusableIdsRepeat)
        return nullptr;
    for (TVpEvent *&event : m_reusable) {
        if (event && event->RecordID() == recordId)
            return std::exchange(event, nullptr);
    }
    return nullptr;
}

bool TVpCustomDataStore::ReadEvents(const QDateTime &, const QDateTime &, QList<TVpEvent *> &events)
{
    // Hands all the old events back, so Load finds nothing left over to destroy.
    events = std::exchange(m_reusable, {});
    return true;
}

bool TVpCustomDataStore::InsertEvent(TVpEvent &)
{
    return true;
}

bool TVpCustomDataStore::UpdateEvent(TVpEvent &)
{
    return true;
}

bool TVpCustomDataStore::DeleteEvent(TVpEvent &)
{
    return true;
}

QList<TVpEvent *> TVpCustomDataStore::EventsBetween(const QDate &first, const QDate &last) const
{
    QList<TVpEvent *> result;
    for (TVpEvent *event : m_events) {
        if (!event->Deleted() && EventTouches(*event, first, last))
            result.append(event);
    }
    return result;
}

TVpEvent *TVpCustomDataStore::AddEvent(const QDateTime &start, const QDateTime &end)
{
    auto *event = new TVpEvent(-1);
    event->SetResourceID(m_resourceId);
    event->SetStartTime(start);
    event->SetEndTime(end);
    // PostEvents passes over the new event until something marks it as changed.
    event->SetChanged(false);
    m_events.append(event);
    SortEvents();
    emit EventsChanged();
    return event;
}

void TVpCustomDataStore::DropEvent(TVpEvent *event)
{
    if (!m_events.removeOne(event))
        return;
    Destroy(event);
    emit EventsChanged();
}

void TVpCustomDataStore::Destroy(TVpEvent *event)
{
    // Listeners must let go of their pointers while the event still exists. Taking it off the held
    // list keeps a dead address out of there too.
    emit EventAboutToBeDestroyed(event);
    m_held.removeAll(event);
    delete event;
}

void TVpCustomDataStore::Hold(TVpEvent *event)
{
    if (!event || m_held.contains(event))
        return;
    m_held.append(event);
    Holding(*event);
}

void TVpCustomDataStore::LetGo(TVpEvent *event)
{
    m_held.removeAll(event);
}

bool TVpCustomDataStore::PostEvents()
{
    bool allWritten = true;
    // A copy, because the loop and Write can remove events from m_events.
    const QList<TVpEvent *> events = m_events;
    for (TVpEvent *event : events) {
        if (event->Deleted()) {
            // A new event has no row to delete. If deleting a row fails, the event becomes visible
            // again.
            if (event->RecordID() != -1 && !DeleteEvent(*event)) {
                event->SetDeleted(false);
                allWritten = false;
                continue;
            }
            m_events.removeOne(event);
            Destroy(event);
        } else if (event->Changed() && !event->NotStored() && !Held(event)) {
            // Write stands first so that one failure does not keep the later events from being
            // written.
            allWritten = Write(*event) && allWritten;
        }
    }
    SortEvents();
    emit EventsChanged();
    return allWritten;
}

bool TVpCustomDataStore::WriteEvent(TVpEvent *event)
{
    if (!event || !m_events.contains(event))
        return false;
    // An event with nothing to write counts as written. Write may destroy the event, so it is not
    // used afterwards.
    const bool written = !(event->Changed() || event->NotStored() || event->RecordID() == -1)
                         || Write(*event);
    SortEvents();
    emit EventsChanged();
    return written;
}

bool TVpCustomDataStore::Write(TVpEvent &event)
{
    event.SetNeedsChange(false);
    const bool written = event.RecordID() == -1 ? InsertEvent(event) : UpdateEvent(event);
    // An entry for this event means its row was reported as changed or gone elsewhere, and the
    // result is then false whatever the write returned.
    const auto elsewhere = m_changedElsewhere.constFind(&event);
    if (elsewhere != m_changedElsewhere.cend()) {
        // Copied out first, as erasing ends the iterator's validity.
        const TRowNow now = *elsewhere;
        m_changedElsewhere.erase(elsewhere);
        if (now == TRowNow::Gone) {
            m_events.removeOne(&event);
            Destroy(&event);
            return false;
        }
        event.SetChanged(false);
        event.SetNotStored(false);
        return false;
    }
    if (written)
        event.SetChanged(false);
    // The mark makes Kept hold on to the event at the next Load, so the unsaved edit survives.
    event.SetNotStored(!written);
    return written;
}

void TVpCustomDataStore::RowChangedElsewhere(const TVpEvent &event, TRowNow now)
{
    m_changedElsewhere.insert(&event, now);
}

QList<TVpEvent *> TVpCustomDataStore::NotStoredEvents() const
{
    QList<TVpEvent *> result;
    for (TVpEvent *event : m_events) {
        if (event->NotStored())
            result.append(event);
    }
    return result;
}

void TVpCustomDataStore::SortEvents()
{
    std::stable_sort(m_events.begin(), m_events.end(), EarlierEvent);
}
