// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// Formats a number with one of the display patterns the program uses:
// "#,##0.00", "#,###.00", "##0 min.", "# min.", "##.00".
// "," asks for group separators, "." for the decimal separator (both the
// locale's); each "0" is a digit always shown, each "#" one shown only when
// needed, so 0 with "#,###.00" gives ".00". Text after the digits is kept.
QString FormatDisplay(double value, const QString &pattern, const QLocale &locale = QLocale());
