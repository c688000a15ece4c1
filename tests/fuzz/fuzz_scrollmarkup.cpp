// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/MovieScrollMarkup.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Any bytes, read as a credits line, must parse without a crash, and the
// display text never holds a bracket or more characters than the line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const TScrollLine parsed = ParseScrollLine(line);
    if (parsed.text.size() > line.size() || parsed.text.contains(QLatin1Char('['))
        || parsed.text.contains(QLatin1Char(']')))
        __builtin_trap();
    if (parsed.pointSize && *parsed.pointSize <= 0)
        __builtin_trap();
    return 0;
}
