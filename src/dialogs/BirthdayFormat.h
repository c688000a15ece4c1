// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The birthday field's date format from a short date format as QLocale
// gives it: the same order of day, month and year, with a two-digit day and
// month, a four-digit year and the format's separator (when it is a plain
// punctuation mark or blank, else "-").
QString BirthdayDateFormat(const QString &shortFormat);

// The input mask of that format: a digit for each d, M and y, blanks for
// digits not typed.
QString BirthdayInputMask(const QString &dateFormat);
