// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLineEdit;

// A line edit's length limit counts UTF-16 units, so a pasted text cut to it
// can end in half of a character such as an emoji; stored, that half is
// garbage. From this call on, a half left by such a cut is dropped at once.
void KeepWholeCharacters(QLineEdit *edit);

// The first count units of text, one less when that would keep only the
// first half of a character.
QString WholeCharactersLeft(const QString &text, qsizetype count);
