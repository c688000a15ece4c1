// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DisplayFormat.h"

#include <cmath>

namespace {

// Turns a number into text in two steps: ParsePattern reads the pattern into counts and flags, and
// FormatDisplay rounds the value once and builds the whole and decimal parts from that one result.
// What follows the digits in the pattern is appended unchanged, also to values that cannot be
// rounded.
struct Pattern {
    bool grouping = false;
    int minIntegerDigits = 0;
    int decimals = 0;
    QString suffix;
};

Pattern ParsePattern(const QString &text)
{
    Pattern pattern;
    bool inDecimals = false;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A dot counts as the decimal sign only before a digit mark; any other dot ends the digits
        // and starts the suffix.
        if (c == QLatin1Char('.') && !inDecimals && i + 1 < text.size()
            && (text.at(i + 1) == QLatin1Char('0') || text.at(i + 1) == QLatin1Char('#'))) {
            inDecimals = true;
        } else if (c == QLatin1Char(',') && !inDecimals) {
            pattern.grouping = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (inDecimals)
                ++pattern.decimals;
            else if (c == QLatin1Char('0'))
                ++pattern.minIntegerDigits;
        } else {
            break;
        }
    }
    pattern.suffix = text.mid(i);
    return pattern;
}

} // namespace

QString FormatDisplay(double value, const QString &pattern, const QLocale &locale)
{
    const Pattern p = ParsePattern(pattern);
    const double scale = std::pow(10.0, p.decimals);
    // Rounding before the split lets a carry reach the whole part: 0.999 with two decimals becomes
    // 100, so 1 and 00.
    const double rounded = std::round(std::fabs(value) * scale);
    // Not a number, infinite, or beyond what the pattern's digits can hold:
    // shown in full rather than cut.
    if (!std::isfinite(rounded))
        return locale.toString(value) + p.suffix;
    // A value that rounds to zero loses its sign: -0.004 with "0.00" gives "0.00".
    const bool negative = value < 0 && rounded > 0;
    // In doubles, so amounts beyond a 64-bit integer keep every digit.
    const double whole = std::floor(rounded / scale);
    // Division and multiplication of large doubles can be slightly off; the bound keeps the
    // fraction within its digits.
    const double fraction = qBound(0.0, rounded - whole * scale, scale - 1);

    QString integer;
    if (whole != 0 || p.minIntegerDigits > 0) {
        integer = QString::number(whole, 'f', 0).rightJustified(p.minIntegerDigits, QLatin1Char('0'));
        if (p.grouping) {
            // Working from the right keeps the remaining positions valid: 1234567 is split at 4,
            // then at 1.
            for (qsizetype pos = integer.size() - 3; pos > 0; pos -= 3)
                integer.insert(pos, locale.groupSeparator());
        }
    }
    QString text = negative ? locale.negativeSign() + integer : integer;
    if (p.decimals > 0)
        text += locale.decimalPoint()
                + QString::number(fraction, 'f', 0).rightJustified(p.decimals, QLatin1Char('0'));
    return text + p.suffix;
}
