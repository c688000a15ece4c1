// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseErrorText.h"

#include "base/Catalogue.h"

namespace
{
// SQLite's primary result codes (the low byte of an extended one).
enum TSqliteCode {
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
};
} // namespace

QString ExplainDatabaseError(const QString &nativeCode)
{
    // A server's refusal of a row naming one deleted at another desk.
    if (nativeCode == QLatin1String("23503"))
        return GetText(3604);
    bool number = false;
    const int code = nativeCode.toInt(&number);
    if (!number)
        return {};
    switch (code & 0xff) {
    case ReadOnly:
        return GetText(3550);
    case Busy:
    case Locked:
        return GetText(3551);
    case Full:
        return GetText(3552);
    case IoError:
    case CantOpen:
        return GetText(3553);
    case Corrupt:
        return GetText(3554);
    default:
        return {};
    }
}
