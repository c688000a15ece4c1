// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DisplayFormat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Any number in any of a few locales with any pattern formats without a
// crash or undefined behaviour; the program's own patterns show every
// finite number of 1 or more with its digits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < sizeof(double) + 1)
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    static const QList<QLocale> locales = {QLocale::c(), QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("nl_NL")),
                                           QLocale(QStringLiteral("de_CH")), QLocale(QStringLiteral("hi_IN"))};
    const QLocale &locale = locales.at(data[sizeof value] % locales.size());
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char *>(data) + sizeof value + 1,
                                              qsizetype(size - sizeof value - 1));
    FormatDisplay(value, pattern, locale);
    if (!std::isfinite(value) || std::fabs(value) < 1)
        return 0;
    for (const char *own : {"#,##0.00", "#,###.00", "##0 min.", "# min.", "##.00"}) {
        const QString shown = FormatDisplay(value, QString::fromLatin1(own), locale);
        bool digit = false;
        for (QChar c : shown)
            digit = digit || c.isDigit();
        if (!digit)
            __builtin_trap();
    }
    return 0;
}
