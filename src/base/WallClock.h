// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QTime>

#include <compare>
#include <limits>

// A moment as the salon's clock shows it: a date and a time of day, no time
// zone. Dates are stored in this form, and the planner places and compares
// them by it; only ToLocal() asks the time zone, which costs a system call
// in glibc, so hot paths stay in wall-clock time.
class TWallClock
{
public:
    // Invalid.
    TWallClock() = default;
    TWallClock(const QDate &date, const QTime &time);
    // The wall clock of a moment as the local clock reads it.
    static TWallClock FromLocal(const QDateTime &moment);
    // The stored text form "yyyy-MM-ddTHH:mm[:ss[.zzz]]" (or a blank for
    // the "T"), read directly; other ISO 8601 forms through QDateTime.
    // Invalid when the text is no date-time.
    static TWallClock FromStored(QStringView text);

    bool IsValid() const { return m_msecs != Invalid; }
    QDate Date() const;
    QTime Time() const;
    int MinuteOfDay() const;
    TWallClock AddSecs(qint64 seconds) const;
    qint64 SecsTo(const TWallClock &other) const;
    // The local moment; invalid stays invalid.
    QDateTime ToLocal() const;
    // "yyyy-MM-ddTHH:mm:ss.zzz", as a local QDateTime writes itself.
    QString ToStored() const;

    auto operator<=>(const TWallClock &other) const = default;

private:
    static constexpr qint64 Invalid = std::numeric_limits<qint64>::min();
    static constexpr qint64 MSecsPerDay = 24 * 60 * 60 * 1000;

    explicit TWallClock(qint64 msecs) : m_msecs(msecs) {}

    qint64 m_msecs = Invalid; // since midnight of Julian day 0
};

Q_DECLARE_TYPEINFO(TWallClock, Q_PRIMITIVE_TYPE);
Q_DECLARE_METATYPE(TWallClock)
