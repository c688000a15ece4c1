// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/BirthdayFormat.h"

#include <QRegularExpression>

namespace
{
// A separator must read as itself in a date format and in an input mask:
// letters, digits, quotes and mask signs would be taken as fields or commands.
bool IsPlainSeparator(QChar c)
{
    return (c.isPunct() || c == QLatin1Char(' ')) && !QStringLiteral("'\"\\<>!#[]{}").contains(c);
}
} // namespace

QString BirthdayDateFormat(const QString &shortFormat)
{
    const qsizetype at = shortFormat.indexOf(QRegularExpression(QStringLiteral("[^dMy]")));
    const QString separator = at >= 0 && IsPlainSeparator(shortFormat.at(at)) ? shortFormat.mid(at, 1) : QStringLiteral("-");
    // Year first whether the locale writes "y" or "yy" (Hungarian, Japanese,
    // Lithuanian write "y").
    if (shortFormat.startsWith(QLatin1Char('y')))
        return QStringLiteral("yyyy") + separator + QStringLiteral("MM") + separator + QStringLiteral("dd");
    const bool monthFirst = shortFormat.indexOf(QLatin1Char('M')) < shortFormat.indexOf(QLatin1Char('d'));
    return monthFirst ? QStringLiteral("MM") + separator + QStringLiteral("dd") + separator + QStringLiteral("yyyy")
                      : QStringLiteral("dd") + separator + QStringLiteral("MM") + separator + QStringLiteral("yyyy");
}

QString BirthdayInputMask(const QString &dateFormat)
{
    QString mask = dateFormat;
    mask.replace(QRegularExpression(QStringLiteral("[dMy]")), QStringLiteral("9"));
    return mask + QStringLiteral("; ");
}
