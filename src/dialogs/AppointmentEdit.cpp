// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AppointmentEdit.h"

#include "dialogs/DoubleBooking.h"
#include "planner/VpDataStore.h"

// Guides one appointment from the copy taken at the start, m_before, to a write, a restore or a
// deletion. Store and Move put the time and specialist through Agree before Write hands the event
// to the store; Restore and Cancel work from m_before. Methods go through Appointment() before
// touching the event, and again after a question, since it may be destroyed meanwhile.
// AppointmentChanges wraps each change from the day view in a session that lives for that one
// callback.
TAppointmentEdit::TAppointmentEdit(TDataModule1 &data, TVpCustomDataStore &store, TVpEvent &appointment,
                                   THold hold)
    : m_data(data), m_store(&store), m_appointment(&appointment), m_before(appointment),
      m_new(appointment.RecordID() == -1 && !appointment.NotStored())
{
    connect(&store, &TVpCustomDataStore::EventAboutToBeDestroyed, this, [this](TVpEvent *event) {
        if (event != m_appointment)
            return;
        // Cleared before the signal, so a slot on Gone() already sees a null Appointment() and the
        // destructor has no hold left to release.
        m_appointment = nullptr;
        m_held = false;
        emit Gone();
    });
    // An appointment another edit holds stays that edit's.
    if (hold == THold::WhileEdited && !store.Held(&appointment)) {
        store.Hold(&appointment);
        m_held = true;
    }
}

TAppointmentEdit::~TAppointmentEdit()
{
    LetGo();
}

TVpEvent *TAppointmentEdit::Appointment() const
{
    // m_store is a QPointer, so a destroyed store makes the appointment count as gone too.
    return m_store ? m_appointment : nullptr;
}

void TAppointmentEdit::LetGo()
{
    // m_held is set only for a hold this edit took itself, so another edit's hold is not released
    // here. Repeated calls do nothing.
    if (m_held && Appointment())
        m_store->LetGo(m_appointment);
    m_held = false;
}

bool TAppointmentEdit::Changed() const
{
    const TVpEvent *event = Appointment();
    if (!event)
        return false;
    return TAppointmentValues::FromEvent(*event) != TAppointmentValues::FromEvent(m_before)
           || event->StartTime() != m_before.StartTime() || event->EndTime() != m_before.EndTime()
           || event->Note() != m_before.Note();
}

TAppointmentEdit::TSpan TAppointmentEdit::SpanOf(const TVpEvent &event)
{
    return {event.StartTime(), event.EndTime(), TAppointmentValues::FromEvent(event).specialist};
}

TAppointmentEdit::TSpan TAppointmentEdit::OpeningSpan() const
{
    return SpanOf(m_before);
}

bool TAppointmentEdit::Agree(const TSpan &span)
{
    if (!Appointment())
        return false;
    // A stored appointment at its opening span already stands and needs no question; a new one is
    // asked about even there. m_agreed keeps only the latest yes: after agreeing to 10:00 to
    // 11:00, a change to 10:30 asks again.
    if ((!m_new && span == OpeningSpan()) || span == m_agreed)
        return true;
    const QVariant specialist = span.specialist ? QVariant(*span.specialist) : QVariant();
    // The leading :: selects the free function; without it the member MayBook would be found.
    const bool agreed = ::MayBook(m_data, specialist, span.start, span.end, m_appointment->RecordID());
    // The appointment may have been destroyed while the question was open, and then even a yes
    // counts as refused.
    if (!Appointment())
        return false;
    if (agreed)
        m_agreed = span;
    return agreed;
}

bool TAppointmentEdit::MayBook()
{
    return Appointment() && Agree(SpanOf(*m_appointment));
}

bool TAppointmentEdit::Move(const QDateTime &start, const std::optional<QString> &specialist, int category)
{
    if (!Appointment())
        return false;
    TSpan span = SpanOf(*m_appointment);
    // The end is worked out before the start is overwritten, which keeps the length: 10:00 to
    // 10:45 moved to 14:00 ends at 14:45.
    span.end = start.addSecs(span.start.secsTo(span.end));
    span.start = start;
    if (specialist) {
        bool ok = false;
        const int id = specialist->toInt(&ok);
        // A lane key that is not a whole number leaves the appointment without a specialist.
        span.specialist = ok ? std::optional(id) : std::nullopt;
    }
    // Only the local span has changed so far, so a refusal needs no Restore, unlike in Store.
    if (!Agree(span))
        return false;
    m_appointment->MoveTo(start);
    if (specialist) {
        TAppointmentValues values = TAppointmentValues::FromEvent(*m_appointment);
        values.specialist = span.specialist;
        values.ToEvent(*m_appointment);
        m_appointment->SetCategory(category);
    }
    return Write(TWrite::IfChanged);
}

void TAppointmentEdit::SetNote(const QString &note)
{
    if (Appointment())
        m_appointment->SetNote(note);
}

bool TAppointmentEdit::Store(TWrite write)
{
    if (!MayBook()) {
        Restore();
        return false;
    }
    return Write(write);
}

// Callers must have checked Appointment() first, as the event is used here unchecked. The hold
// ends in either mode, and an unchanged event under IfChanged counts as success without a write.
bool TAppointmentEdit::Write(TWrite write)
{
    LetGo();
    if (write == TWrite::Always)
        m_appointment->SetChanged(true);
    else if (!m_appointment->Changed())
        return true;
    return m_store->WriteEvent(m_appointment);
}

void TAppointmentEdit::Restore()
{
    TVpEvent *event = Appointment();
    // A new booking has no stored state to go back to and keeps its values; Cancel drops it
    // instead.
    if (!event || m_new)
        return;
    for (int i = 0; i < TVpEvent::UserFieldCount; ++i)
        event->SetUserValue(i, m_before.UserValue(i));
    event->SetStart(m_before.Start());
    event->SetEnd(m_before.End());
    event->SetNote(m_before.Note());
    event->SetDescription(m_before.Description());
    event->SetCategory(m_before.Category());
    // Follows the setters so that the restored event ends up unmarked, and a later IfChanged write
    // skips it.
    event->SetChanged(false);
    // The start may have moved back, so the store's order has to be renewed.
    m_store->SortEvents();
}

void TAppointmentEdit::Cancel()
{
    if (!Appointment())
        return;
    // Restored while still held, so that the starting values are back before the hold ends.
    Restore();
    LetGo();
    if (m_new)
        m_store->DropEvent(m_appointment);
    else
        m_store->PostEvents();
}

void TAppointmentEdit::Finish(bool accepted)
{
    if (accepted)
        Store(TWrite::Always);
    else
        Cancel();
}

bool TAppointmentEdit::Delete()
{
    if (!Appointment())
        return false;
    LetGo();
    m_appointment->SetDeleted(true);
    m_store->PostEvents();
    return true;
}

TVpOwnerChanges AppointmentChanges(TDataModule1 &data,
                                   std::function<bool(TVpDayView &view, TAppointmentEdit &edit)> editDialog)
{
    TVpOwnerChanges changes;
    changes.Edit = [&data, editDialog = std::move(editDialog)](TVpDayView &view, TVpEvent &event) {
        if (!view.DataStore())
            return;
        TAppointmentEdit edit(data, *view.DataStore(), event, TAppointmentEdit::THold::WhileEdited);
        // The dialog returns before Finish runs. If the event vanished meanwhile, Store and Cancel
        // find it gone and do nothing.
        edit.Finish(editDialog(view, edit));
    };
    changes.Move = [&data](TVpDayView &view, TVpEvent &event, const TVpDrop &drop) {
        if (!view.DataStore())
            return;
        TAppointmentEdit edit(data, *view.DataStore(), event);
        // A drop within the same lane passes no specialist, so Move leaves specialist and category
        // alone and changes only the time.
        edit.Move(drop.start, drop.otherLane ? std::optional(drop.laneKey) : std::nullopt, drop.category);
    };
    changes.Delete = [&data](TVpDayView &view, TVpEvent &event) {
        if (!view.DataStore())
            return;
        // The session exists before the confirmation is shown, so it notices if the event is
        // destroyed during the question; Delete then returns false.
        TAppointmentEdit edit(data, *view.DataStore(), event);
        if (view.ConfirmDelete(event))
            edit.Delete();
    };
    return changes;
}
