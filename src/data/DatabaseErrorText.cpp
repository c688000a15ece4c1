// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DatabaseErrorText.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"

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
        return GetText(Txt::RecordChangedDeletedAnother);
    bool number = false;
    const int code = nativeCode.toInt(&number);
    if (!number)
        return {};
    switch (code & 0xff) {
    case ReadOnly:
        return GetText(Txt::DatabaseFileCannotWritten);
    case Busy:
    case Locked:
        return GetText(Txt::AnotherProgramChangingDatabase);
    case Full:
        return GetText(Txt::DiskFullNothingStored);
    case IoError:
    case CantOpen:
        return GetText(Txt::DatabaseFileCannotReached);
    case Corrupt:
        return GetText(Txt::DatabaseFileDamagedNothing);
    default:
        return {};
    }
}
