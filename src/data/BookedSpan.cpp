// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/BookedSpan.h"

#include "data/DbSession.h"

#include <QSqlQuery>
#include <QVariant>

std::optional<TBookedSpan> FirstOverlap(const TDbSession &session, int specialistId,
                                        const QDateTime &start, const QDateTime &end,
                                        int exceptId)
{
    // Stored is the start and the length: read the starts that can reach
    // into the span, then compare ends here, portably.
    QSqlQuery query = session.Exec(
        QStringLiteral("SELECT id, date, duration FROM appointment WHERE employee_id = ? AND id <> ? "
                       "AND date < ? AND date > ? ORDER BY date, id"),
        {specialistId, exceptId, end, start.addDays(-1)});
    while (query.next()) {
        const QDateTime otherStart = query.value(1).toDateTime();
        const QDateTime otherEnd = otherStart.addSecs(60 * query.value(2).toLongLong());
        if (otherEnd > start)
            return TBookedSpan{query.value(0).toInt(), otherStart, otherEnd};
    }
    return std::nullopt;
}
