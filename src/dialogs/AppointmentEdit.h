// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/AppointmentValues.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class TDataModule1;
class TVpCustomDataStore;

// One change of a planner appointment on its way to the store: the dialog's
// edit, a drag, a typed note, a deletion. It is the only road that writes
// an appointment after changing it. It keeps what the appointment was at
// the start, to give it back on cancel or refusal, and asks about a double
// booking once, right before the write. A question or the dialog runs a
// nested event loop in which a reload or a deletion may destroy the
// appointment: from then on Appointment() is null and nothing touches it.
class TAppointmentEdit : public QObject
{
    Q_OBJECT

public:
    // WhileEdited is for an edit that waits on the user: until it ends,
    // reloads keep the appointment as it is, nothing else stores or drags
    // it, and its write must find its row as it was at the start.
    enum class THold { No, WhileEdited };
    // Always: the user accepted it, so it is written even unchanged (a
    // booking whose store failed is tried again).
    enum class TWrite { IfChanged, Always };

    TAppointmentEdit(TDataModule1 &data, TVpCustomDataStore &store, TVpEvent &appointment,
                     THold hold = THold::No);
    ~TAppointmentEdit() override;

    TVpEvent *Appointment() const;
    TVpCustomDataStore *DataStore() const { return m_store; }
    // Not stored yet. A booking whose store failed counts as stored: a
    // cancelled edit keeps it.
    bool IsNew() const { return m_new; }
    QDateTime OpeningStart() const { return m_before.StartTime(); }
    // Its values, times or note differ from those at the start.
    bool Changed() const;

    // Asks first when the appointment, with a new time or specialist,
    // overlaps another of the specialist's; a time and specialist agreed
    // to are not asked about again. False when refused or gone.
    bool MayBook();
    // Moves it to start (and to specialist when given, with the colour
    // category of that specialist's lane), asking first, and writes it.
    bool Move(const QDateTime &start, const std::optional<QString> &specialist, int category);
    void SetNote(const QString &note);
    // Asks first (MayBook), then writes; a refused change is undone. False
    // when refused, gone or not written.
    bool Store(TWrite write = TWrite::IfChanged);
    // The appointment as it was at the start, still held.
    void Restore();
    // Without storing: a new booking leaves the planner, a stored one takes
    // its starting values back.
    void Cancel();
    // The dialog's answer: stores on accepted, cancels otherwise.
    void Finish(bool accepted);
    bool Delete();

signals:
    // The appointment was destroyed during the edit.
    void Gone();

private:
    struct TSpan {
        QDateTime start;
        QDateTime end;
        std::optional<int> specialist;
        bool operator==(const TSpan &) const = default;
    };
    TSpan OpeningSpan() const;
    static TSpan SpanOf(const TVpEvent &event);
    bool Agree(const TSpan &span);
    bool Write(TWrite write);
    void LetGo();

    TDataModule1 &m_data;
    QPointer<TVpCustomDataStore> m_store;
    TVpEvent *m_appointment;
    // The before-image: the appointment as it was at the start.
    const TVpEvent m_before;
    const bool m_new;
    bool m_held = false;
    std::optional<TSpan> m_agreed;
};

// The salon's road for the day view's changes: each edit, drag and deletion
// goes through an edit session; an edit is shown in the dialog editDialog
// opens (true when the user accepted it).
TVpOwnerChanges AppointmentChanges(TDataModule1 &data,
                                   std::function<bool(TVpDayView &view, TAppointmentEdit &edit)> editDialog);
