// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/WallClock.h"

namespace {

// The number written by `count` digits at `at`, or -1.
int Digits(QStringView text, qsizetype at, int count)
{
    // Reads only ASCII digits, and the caller must know that at + count lies within the text:
    // Digits("2024-03-05", 5, 2) gives 3.
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Indexes without a bounds check, so the length has to be tested first.
bool Is(QStringView text, qsizetype at, char16_t c)
{
    return text[at].unicode() == c;
}

// A kept wall clock still reads as a date-time or as text wherever a
// variant is asked for one; the time zone is asked only then.
const bool ConvertersRegistered = QMetaType::registerConverter<TWallClock, QDateTime>(&TWallClock::ToLocal)
                                  && QMetaType::registerConverter<TWallClock, QString>(&TWallClock::ToStored);

} // namespace

TWallClock::TWallClock(const QDate &date, const QTime &time)
{
    // An invalid date or time leaves m_msecs at Invalid. Julian day 2451545 at 00:00:01 becomes
    // 2451545 * 86400000 + 1000.
    if (date.isValid() && time.isValid())
        m_msecs = date.toJulianDay() * MSecsPerDay + time.msecsSinceStartOfDay();
}

TWallClock TWallClock::FromLocal(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    if (moment.timeSpec() != Qt::LocalTime)
        return FromLocal(moment.toLocalTime());
    return {moment.date(), moment.time()};
}

TWallClock TWallClock::FromStored(QStringView text)
{
    const qsizetype length = text.size();
    // The length test comes first and guards the indexing: 16 ends at the minutes, 19 at the
    // seconds, 23 at the milliseconds.
    const bool plain = (length == 16 || length == 19 || length == 23) && Is(text, 4, u'-') && Is(text, 7, u'-')
                       && (Is(text, 10, u'T') || Is(text, 10, u' ')) && Is(text, 13, u':')
                       && (length == 16 || Is(text, 16, u':')) && (length != 23 || Is(text, 19, u'.'));
    if (plain) {
        const QDate date(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
        const int hour = Digits(text, 11, 2);
        const int minute = Digits(text, 14, 2);
        const int second = length > 16 ? Digits(text, 17, 2) : 0;
        const int msec = length > 19 ? Digits(text, 20, 3) : 0;
        // An unreadable part arrives as -1 and is refused here, as is 24:00; the constructor
        // refuses an impossible date such as 30 February.
        if (QTime::isValid(hour, minute, second, msec))
            return {date, QTime(hour, minute, second, msec)};
        return {};
    }
    const QString copy = text.toString();
    QDateTime moment = QDateTime::fromString(copy, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(copy, Qt::ISODate);
    return FromLocal(moment);
}

QDate TWallClock::Date() const
{
    if (!IsValid())
        return {};
    // Rounds down where plain division rounds towards zero: -1 ms gives day -1, and -86400001
    // gives day -2.
    return QDate::fromJulianDay(m_msecs >= 0 ? m_msecs / MSecsPerDay : (m_msecs + 1) / MSecsPerDay - 1);
}

QTime TWallClock::Time() const
{
    if (!IsValid())
        return {};
    // The remainder takes the sign of m_msecs, so -1 becomes 86399999, or 23:59:59.999 of the day
    // Date() gives.
    const qint64 rest = m_msecs % MSecsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(rest < 0 ? rest + MSecsPerDay : rest));
}

int TWallClock::MinuteOfDay() const
{
    // 13:45:50 gives 825. Invalid gives 0, the same as midnight.
    const QTime time = Time();
    return time.isValid() ? time.hour() * 60 + time.minute() : 0;
}

TWallClock TWallClock::AddSecs(qint64 seconds) const
{
    // Counts on the wall clock, so a daylight saving change adds or drops no hour.
    return IsValid() ? TWallClock(m_msecs + seconds * 1000) : TWallClock();
}

qint64 TWallClock::SecsTo(const TWallClock &other) const
{
    if (!IsValid() || !other.IsValid())
        return 0;
    // Rounds towards zero: 1999 ms is 1 second. Negative when other is earlier.
    return (other.m_msecs - m_msecs) / 1000;
}

QDateTime TWallClock::ToLocal() const
{
    return IsValid() ? QDateTime(Date(), Time()) : QDateTime();
}

QString TWallClock::ToStored() const
{
    const QDate date = Date();
    // Only years 0 to 9999 fit the four-digit form; others, and the invalid clock, are left to Qt.
    if (!IsValid() || date.year() < 0 || date.year() > 9999)
        return ToLocal().toString(Qt::ISODateWithMs);
    const QTime time = Time();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", date.year(), date.month(), date.day(),
                             time.hour(), time.minute(), time.second(), time.msec());
}
