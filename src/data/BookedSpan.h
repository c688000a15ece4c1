// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <optional>

class TDbSession;

// A stored appointment of a specialist, as a time span.
struct TBookedSpan
{
    int id = 0;
    QDateTime start;
    QDateTime end;
};

// The earliest stored appointment of specialistId other than exceptId that
// overlaps [start, end); none when there is none. Appointments longer than
// a day are not looked for (no booking can be that long). Throws
// EDatabaseError.
std::optional<TBookedSpan> FirstOverlap(const TDbSession &session, int specialistId,
                                        const QDateTime &start, const QDateTime &end,
                                        int exceptId);
