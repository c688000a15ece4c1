// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/StoredDate.h"

// Tries the ISO form with milliseconds first, and plain ISO only when that fails.
QDateTime ReadStoredDateTime(const QString &text)
{
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    return moment.isValid() ? moment : QDateTime::fromString(text, Qt::ISODate);
}
