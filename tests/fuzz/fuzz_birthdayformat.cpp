// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/BirthdayFormat.h"

#include <QDate>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

// Any text as the locale's short date format gives a birthday format with
// day, month and four-digit year once each, a mask of digits and that
// separator only, and a date written in it reads back as the same date.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString shortFormat = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString format = BirthdayDateFormat(shortFormat);
    if (format.size() != 10 || format.count(QStringLiteral("dd")) != 1 || format.count(QStringLiteral("MM")) != 1
        || format.count(QStringLiteral("yyyy")) != 1)
        __builtin_trap();
    const QString separator = QString(format).remove(QRegularExpression(QStringLiteral("[dMy]")));
    if (separator.size() != 2 || separator.at(0) != separator.at(1))
        __builtin_trap();
    const QString mask = BirthdayInputMask(format);
    if (mask != QString(format).replace(QRegularExpression(QStringLiteral("[dMy]")), QStringLiteral("9")) + QStringLiteral("; "))
        __builtin_trap();
    for (const QDate date : {QDate(1987, 11, 23), QDate(2004, 2, 29), QDate(1901, 1, 1)})
        if (QDate::fromString(date.toString(format), format) != date)
            __builtin_trap();
    return 0;
}
