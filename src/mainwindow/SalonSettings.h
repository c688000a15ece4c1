// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How the settings page reads what the user typed and what is stored; pure
// functions, so the rules are tested without a window.

// A term as the salon uses it: trimmed, the first character upper-cased and
// every other one lower-cased ("nail STYLIST" gives "Nail stylist").
QString NormalisedTerm(const QString &typed);

// An opening or closing hour as stored: trimmed, without ":", at most two characters.
QString StoredHourText(const QString &typed);

// A print margin in millimetres: the stored text read as a decimal number
// (0 when it is not one), kept within 0 to MaxPrintMargin.
inline constexpr double MaxPrintMargin = 100.0;
double PrintMarginValue(const QString &stored);
