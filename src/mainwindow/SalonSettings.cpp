// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/SalonSettings.h"

#include "base/TypedNumber.h"

#include <algorithm>
#include <cmath>

// Cleans up what is typed or stored on the settings page: terms, hours and print margins.
QString NormalisedTerm(const QString &typed)
{
    const QString term = typed.trimmed();
    if (term.isEmpty())
        return term;
    return term.left(1).toUpper() + term.mid(1).toLower();
}

QString StoredHourText(const QString &typed)
{
    return typed.trimmed().remove(QLatin1Char(':')).left(2);
}

double PrintMarginValue(const QString &stored)
{
    const std::optional<double> value = ReadTypedDecimal(stored);
    // Infinity and NaN are turned away before the clamp, which would let NaN through and would
    // make an infinite margin the largest one.
    if (!value || !std::isfinite(*value))
        return 0;
    return std::clamp(*value, 0.0, MaxPrintMargin);
}
