// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/StoredDate.h"

#include <cstddef>
#include <cstdint>

// Any text read as a stored date gives no moment or one that, written in
// the stored form, reads back as the same moment.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QDateTime moment = ReadStoredDateTime(text);
    if (!moment.isValid())
        return 0;
    const QString stored = moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (ReadStoredDateTime(stored) != moment)
        __builtin_trap();
    return 0;
}
