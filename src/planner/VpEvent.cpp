#include "planner/VpEvent.h"

qint64 TVpEvent::DurationMinutes() const
{
    if (!m_startTime.isValid() || !m_endTime.isValid() || m_endTime <= m_startTime)
        return 0;
    return m_startTime.secsTo(m_endTime) / 60;
}

void TVpEvent::MoveTo(const QDateTime &start)
{
    const qint64 seconds = m_startTime.isValid() && m_endTime.isValid()
                               ? qMax<qint64>(0, m_startTime.secsTo(m_endTime))
                               : 0;
    SetStartTime(start);
    SetEndTime(start.addSecs(seconds));
}
