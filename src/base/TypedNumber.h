// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// Reads an amount the user typed, in any locale: "," and "." are both taken
// as the decimal separator wherever the text allows only one reading, so
// "25,50" and "25.50" are 25.5 everywhere and "1.234,56" and "1,234.56" are
// both 1234.56. Only "1,234" and "1.234" can be read both ways; there the
// locale's decimal separator decides. Groups must hold three digits.
// Blanks and the locale's own group separator are ignored. Nothing when the
// text is empty or not a number.
std::optional<double> ReadTypedDecimal(const QString &text, const QLocale &locale = QLocale());
