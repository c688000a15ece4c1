// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/TypedNumber.h"

#include <QStringList>

#include <algorithm>

namespace {

bool AllDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// "1,234,567" with the given separator: the first group one to three
// digits, every other exactly three.
bool Grouped(const QString &whole, QChar separator)
{
    const QStringList groups = whole.split(separator);
    if (groups.first().size() > 3 || !AllDigits(groups.first()))
        return false;
    // split returns at least one group, so begin() + 1 is valid; with a single group there is
    // nothing left to check.
    return std::all_of(groups.cbegin() + 1, groups.cend(),
                       [](const QString &group) { return group.size() == 3 && AllDigits(group); });
}

} // namespace

std::optional<double> ReadTypedDecimal(const QString &typed, const QLocale &locale)
{
    // simplified first turns tabs and other white space into plain blanks, so that one remove
    // takes them all.
    QString text = typed.simplified().remove(QLatin1Char(' '));
    // A comma or point has to stay, even where the locale groups with it, because the counts below
    // decide its meaning.
    const QString localGroup = locale.groupSeparator();
    if (localGroup != QLatin1String(",") && localGroup != QLatin1String("."))
        text.remove(localGroup);
    QString sign;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        sign = text.left(1);
        text.remove(0, 1);
    }
    if (text.isEmpty())
        return std::nullopt;

    const int commas = int(text.count(QLatin1Char(',')));
    const int points = int(text.count(QLatin1Char('.')));
    QString whole = text;
    QString fraction;
    if (commas > 0 && points > 0) {
        // Both: the last one is the decimal separator, the other groups.
        const qsizetype lastComma = text.lastIndexOf(QLatin1Char(','));
        const qsizetype lastPoint = text.lastIndexOf(QLatin1Char('.'));
        const QChar decimal = lastComma > lastPoint ? QLatin1Char(',') : QLatin1Char('.');
        const QChar group = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        // "1.234,56" splits into "1.234" and "56" and gives 1234.56; "1,2.3,4" is refused, as its
        // decimal separator occurs twice.
        if (text.count(decimal) != 1)
            return std::nullopt;
        const qsizetype at = text.lastIndexOf(decimal);
        whole = text.left(at);
        fraction = text.mid(at + 1);
        if (!Grouped(whole, group))
            return std::nullopt;
        whole.remove(group);
    } else if (commas + points == 1) {
        const QChar separator = commas == 1 ? QLatin1Char(',') : QLatin1Char('.');
        const qsizetype at = text.indexOf(separator);
        const QString before = text.left(at);
        const QString after = text.mid(at + 1);
        // "1,234" could be grouped, so the locale decides: 1234 where the decimal separator is a
        // point, 1.234 where it is a comma. "1234,567" and ",500" cannot be, and are read as
        // decimals everywhere.
        const bool couldGroup = after.size() == 3 && before.size() >= 1 && before.size() <= 3;
        const bool groups = couldGroup && locale.decimalPoint() != QString(separator);
        if (groups) {
            whole = before + after;
        } else {
            // ",5" becomes 0.5, while "5," leaves the fraction empty and reads as 5.
            whole = before.isEmpty() ? QStringLiteral("0") : before;
            fraction = after;
        }
    } else if (commas + points > 1) {
        // One kind, several times: group separators of a whole number.
        const QChar group = commas > 0 ? QLatin1Char(',') : QLatin1Char('.');
        if (!Grouped(text, group))
            return std::nullopt;
        whole = text;
        whole.remove(group);
    }
    // The final check for all branches; it also catches letters in a text without separators.
    if (!AllDigits(whole) || (!fraction.isEmpty() && !AllDigits(fraction)))
        return std::nullopt;
    bool ok = false;
    const QString plain = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    // ok also turns false when the number is too large for a double.
    const double value = (sign + plain).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
