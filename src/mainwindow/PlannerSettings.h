// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How the stored salon settings become the planner's configuration; pure
// functions, so the rules are tested without a window.

// The stored text as a whole number; fallback when it is not one.
int StoredWholeNumber(const QString &text, int fallback);

// base × scale ÷ 10, rounded to the nearest whole number, halves to the even one.
int ScaledFontSize(int base, int scale);

// The day planner's font sizes in points for the stored scales HEAD_SCALE
// and DESC_SCALE (10 where a scale is not a whole number).
struct TPlannerFontSizes
{
    int hour = 0;
    int minute = 0;
    int heading = 0;
    int text = 0;
};
TPlannerFontSizes PlannerFontSizes(const QString &headScale, const QString &descScale);

// The working range from DAY_START and DAY_END in whole hours; 8 to 17 when
// either is not a whole hour of the day.
struct TWorkingRange
{
    int startHour = 8;
    int endHour = 17;
};
TWorkingRange WorkingRange(const QString &dayStart, const QString &dayEnd);

// The slot-size position stored in GRANUL ("0".."6"), or -1 for anything else.
int StoredGranularity(const QString &text);

// The day count stored in APPDAYS: a whole number, kept within 1..7.
int StoredDayCount(const QString &text);
