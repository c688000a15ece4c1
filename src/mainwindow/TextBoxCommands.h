// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The standard clipboard and selection commands on a text box: a line edit
// (also inside a spin box or an editable combo box) or a multi-line text edit.
enum class TTextBoxCommand { Cut, Copy, Paste, Delete, SelectAll };

// The text box that has the keyboard focus inside window, or nullptr.
QWidget *FocusedTextBox(const QWidget *window);

// Whether the box allows the command now: Cut and Copy need a selection (Cut
// and Paste a box that can be written, Paste text on the clipboard), Delete a
// selection or a character after the cursor, Select All some text.
bool TextBoxAllows(const QWidget *box, TTextBoxCommand command);

// Runs the command on the box; Delete removes the selection, or without one
// the character after the cursor, as the Del key does.
void RunTextBoxCommand(QWidget *box, TTextBoxCommand command);
