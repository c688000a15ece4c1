// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A box that takes at most so many characters says so the moment typing or
// a paste reaches that limit: a mark at the box names the limit until the
// text is shorter again (a multi-line box also beeps, as it did before).
// Nothing is cut without a word.

// Shows the mark on box now; it goes once box holds fewer than maxLength
// characters.
void SayLengthLimit(QLineEdit *box);
void SayLengthLimit(QPlainTextEdit *box, int maxLength);

// From this call on, edit shows the mark whenever the user's typing,
// pasting or dropping fills it up to its maximum length, or presses on when
// it is full.
void SayLengthLimitOf(QLineEdit *edit);
