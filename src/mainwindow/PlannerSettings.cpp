// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/PlannerSettings.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// Turns stored setting texts into numbers the day planner can use, with a default for whatever
// cannot be read. StoredWholeNumber does the parsing for scales, hours and day count, while the
// slot size is matched as text. No state is kept between calls.
int StoredWholeNumber(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

// Base 11 at scale 15 is 16.5 and gives 16; at scale 10 the base size is unchanged.
int ScaledFontSize(int base, int scale)
{
    // nearbyint rounds halves to even in the default rounding mode. A scale
    // of 0 or below still gives a font: the smallest there is.
    return std::max(1, int(std::nearbyint(double(base) * scale / 10.0)));
}

TPlannerFontSizes PlannerFontSizes(const QString &headScale, const QString &descScale)
{
    const int head = StoredWholeNumber(headScale, 10);
    const int desc = StoredWholeNumber(descScale, 10);
    return {ScaledFontSize(18, head), ScaledFontSize(10, head), ScaledFontSize(11, head),
            ScaledFontSize(10, desc)};
}

TWorkingRange WorkingRange(const QString &dayStart, const QString &dayEnd)
{
    // The fallback -1 fails the hour test below, so one unreadable hour brings back the default
    // for both: "9" and "x" give 8 to 17, not 9 to 17.
    const int start = StoredWholeNumber(dayStart, -1);
    const int end = StoredWholeNumber(dayEnd, -1);
    const auto isHour = [](int hour) { return hour >= 0 && hour <= 24; };
    if (!isHour(start) || !isHour(end))
        return {};
    return {start, end};
}

int StoredGranularity(const QString &text)
{
    static const QStringList positions{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                       QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                       QStringLiteral("6")};
    // An exact text match: "03" or " 3" gives -1, although both would parse as 3.
    return int(positions.indexOf(text));
}

int StoredDayCount(const QString &text)
{
    // "0" gives 1, "12" gives 7, and unreadable text gives 1.
    return std::clamp(StoredWholeNumber(text, 1), 1, 7);
}
