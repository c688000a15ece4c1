// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpEvent.h"

// Fills an event's description, category and user fields from its source row when each is first
// read, and does the clock arithmetic that places an event in the schedule. SetDerivedFrom stores
// the source, the row and a due flag for each field; a getter clears the flag, fetches the value
// and keeps it for later calls. The setters of these fields run the getter first, so a fetch still
// due cannot overwrite the new value afterwards.
QString TVpEvent::Description() const
{
    if (m_descriptionDue) {
        m_descriptionDue = false;
        m_description = m_source->Description(m_sourceRow);
    }
    return m_description;
}

void TVpEvent::SetDescription(const QString &value)
{
    // Made first, so the event is marked changed only by a real change.
    Description();
    Assign(m_description, value);
}

int TVpEvent::Category() const
{
    if (m_categoryDue) {
        m_categoryDue = false;
        m_category = m_source->Category(m_sourceRow);
    }
    return m_category;
}

void TVpEvent::SetCategory(int value)
{
    Category();
    Assign(m_category, value);
}

void TVpEvent::SetDerivedFrom(const std::shared_ptr<const TVpEventSource> &source, int row, TFromSource fields)
{
    m_source = source;
    m_sourceRow = row;
    m_descriptionDue = fields.description && source;
    m_categoryDue = fields.category && source;
    // Bits beyond the six user fields are dropped: the mask is 63, so 0x41 leaves 0x01.
    m_userFieldsDue = source ? fields.userFields & ((1u << UserFieldCount) - 1) : 0;
}

const QVariant &TVpEvent::UserValue(int index) const
{
    QVariant &kept = m_userValues.at(index);
    const unsigned bit = 1u << index;
    if (m_userFieldsDue & bit) {
        m_userFieldsDue &= ~bit;
        kept = m_source->UserValue(m_sourceRow, index);
    }
    return kept;
}

void TVpEvent::SetUserValue(int index, const QVariant &value)
{
    // Made first, so the event is marked changed only by a real change.
    UserValue(index);
    QVariant &kept = m_userValues.at(index);
    // Values of different types are compared by their text, so typing "5" over a stored number 5
    // changes nothing.
    const bool same = kept.metaType() == value.metaType() ? kept == value : UserText(kept) == UserText(value);
    if (same)
        return;
    kept = value;
    m_changed = true;
}

QString TVpEvent::UserText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<TWallClock>())
        return value.value<TWallClock>().ToStored();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODateWithMs);
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

qint64 TVpEvent::DurationMinutes() const
{
    if (!m_start.IsValid() || !m_end.IsValid() || m_end <= m_start)
        return 0;
    return m_start.SecsTo(m_end) / 60;
}

void TVpEvent::MoveTo(const QDateTime &start)
{
    // An end before the start counts as length 0: 10:00 to 09:00 moved to 14:00 becomes 14:00 to
    // 14:00.
    const qint64 seconds = m_start.IsValid() && m_end.IsValid() ? qMax<qint64>(0, m_start.SecsTo(m_end)) : 0;
    const TWallClock wallStart = TWallClock::FromLocal(start);
    SetStart(wallStart);
    SetEnd(wallStart.AddSecs(seconds));
}

bool EarlierEvent(const TVpEvent *a, const TVpEvent *b)
{
    if (a->Start() != b->Start())
        return a->Start() < b->Start();
    return a->End() < b->End();
}

bool EventTouches(const TVpEvent &event, const QDate &first, const QDate &last)
{
    const TWallClock start = event.Start();
    if (!start.IsValid())
        return false;
    const TWallClock from(first, QTime(0, 0));
    const TWallClock to(last.addDays(1), QTime(0, 0));
    // The start >= from part keeps an event of no length at midnight of the first day, whose end
    // is not after from.
    return start < to && (event.ShownEnd() > from || start >= from);
}
