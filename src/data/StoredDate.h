// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

// The moment a stored date text stands for: "yyyy-MM-ddTHH:mm:ss.zzz" (the
// form every date is written in), or the same without milliseconds; an
// invalid QDateTime for anything else.
QDateTime ReadStoredDateTime(const QString &text);
