// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/WallClock.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <array>
#include <memory>

// Gives the fields of stored events that loading a window leaves for later
// (the description and the colour category, derived from other rows, and
// the user fields), for one event's row when the event is first asked for
// them.
class TVpEventSource
{
public:
    virtual ~TVpEventSource() = default;
    virtual QString Description(int row) const = 0;
    // -1 when the row has none.
    virtual int Category(int row) const = 0;
    // User field index as the row gives it: the column's value as read, a
    // date-time as a TWallClock.
    virtual QVariant UserValue(int row, int index) const = 0;
};

// One appointment of the planner's schedule. The planner knows nothing of
// what the user fields mean: the data store's column bindings give them
// their roles. An empty user field means "not set".
class TVpEvent
{
public:
    static constexpr int UserFieldCount = 6;

    explicit TVpEvent(int recordId = -1) : m_recordId(recordId) {}

    int RecordID() const { return m_recordId; }
    void SetRecordID(int value) { Assign(m_recordId, value); }

    // Start and end as the salon's clock shows them; the planner places and
    // sorts by these. The QDateTime forms are the local moments.
    TWallClock Start() const { return m_start; }
    void SetStart(const TWallClock &value) { Assign(m_start, value); }
    TWallClock End() const { return m_end; }
    void SetEnd(const TWallClock &value) { Assign(m_end, value); }
    QDateTime StartTime() const { return m_start.ToLocal(); }
    void SetStartTime(const QDateTime &value) { SetStart(TWallClock::FromLocal(value)); }
    QDateTime EndTime() const { return m_end.ToLocal(); }
    void SetEndTime(const QDateTime &value) { SetEnd(TWallClock::FromLocal(value)); }

    QString Description() const;
    void SetDescription(const QString &value);
    QString Note() const { return m_note; }
    void SetNote(const QString &value) { Assign(m_note, value); }

    int ResourceID() const { return m_resourceId; }
    void SetResourceID(int value) { Assign(m_resourceId, value); }
    // Colour category 0..9; anything else draws in the neutral colour.
    int Category() const;
    void SetCategory(int value);
    // What SetDerivedFrom leaves to the source.
    struct TFromSource {
        bool description = false;
        bool category = false;
        // One bit per user field.
        unsigned userFields = 0;
    };
    // The fields said are made from row of source when first asked; setting
    // one replaces what it would make.
    void SetDerivedFrom(const std::shared_ptr<const TVpEventSource> &source, int row, TFromSource fields);

    // The text of a user field. The value is kept as it was read and made
    // text only when asked, so loading a window formats nothing.
    QString UserField(int index) const { return UserText(UserValue(index)); }
    void SetUserField(int index, const QString &value) { SetUserValue(index, value); }
    const QVariant &UserValue(int index) const;
    // Marks the event changed only when the text differs.
    void SetUserValue(int index, const QVariant &value);
    // A number as its digits, a date-time in the stored form, null as empty.
    static QString UserText(const QVariant &value);
    QString UserField0() const { return UserField(0); }
    QString UserField1() const { return UserField(1); }
    QString UserField2() const { return UserField(2); }
    QString UserField3() const { return UserField(3); }
    QString UserField4() const { return UserField(4); }
    QString UserField5() const { return UserField(5); }
    void SetUserField0(const QString &value) { SetUserField(0, value); }
    void SetUserField1(const QString &value) { SetUserField(1, value); }
    void SetUserField2(const QString &value) { SetUserField(2, value); }
    void SetUserField3(const QString &value) { SetUserField(3, value); }
    void SetUserField4(const QString &value) { SetUserField(4, value); }
    void SetUserField5(const QString &value) { SetUserField(5, value); }

    // Length in whole minutes by the clock (never negative).
    qint64 DurationMinutes() const;
    // Moves the event to start at start, keeping its length by the clock.
    void MoveTo(const QDateTime &start);
    // The end, or the start when the end lies before it.
    TWallClock ShownEnd() const { return std::max(m_end, m_start); }

    bool Changed() const { return m_changed; }
    void SetChanged(bool value) { m_changed = value; }
    bool Deleted() const { return m_deleted; }
    void SetDeleted(bool value) { m_deleted = value; }
    // Its last write failed: what the planner shows is not what is stored.
    bool NotStored() const { return m_notStored; }
    void SetNotStored(bool value) { m_notStored = value; }
    // Its last write was refused for what it names (a client deleted
    // meanwhile): stored again as it is, it could only fail again.
    bool NeedsChange() const { return m_needsChange; }
    void SetNeedsChange(bool value) { m_needsChange = value; }

private:
    // A setter marks the event changed only when the value really differs.
    template <typename T>
    void Assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        m_changed = true;
    }

    int m_recordId;
    TWallClock m_start;
    TWallClock m_end;
    mutable QString m_description;
    QString m_note;
    int m_resourceId = 0;
    mutable int m_category = -1;
    std::shared_ptr<const TVpEventSource> m_source;
    int m_sourceRow = -1;
    mutable bool m_descriptionDue = false;
    mutable bool m_categoryDue = false;
    mutable unsigned m_userFieldsDue = 0;
    mutable std::array<QVariant, UserFieldCount> m_userValues;
    bool m_changed = false;
    bool m_deleted = false;
    bool m_notStored = false;
    bool m_needsChange = false;
};

// The order of a schedule: by start, then by end.
bool EarlierEvent(const TVpEvent *a, const TVpEvent *b);
// True when the event shows on one of the days first..last; an empty event
// shows on the day it starts, one without a start nowhere.
bool EventTouches(const TVpEvent &event, const QDate &first, const QDate &last);
