// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/TextBoxCommands.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A line edit, a plain text edit or a rich text edit behind a focus widget.
struct TBox {
    // At most one of the three is set, as the classes exclude each other. The methods below try
    // line first, then plain, and otherwise take rich for granted, so apart from Valid and Hidden
    // they may only be called when Valid is true.
    QLineEdit *line = nullptr;
    QPlainTextEdit *plain = nullptr;
    QTextEdit *rich = nullptr;

    explicit TBox(const QWidget *widget)
    {
        // The const is dropped because the same struct serves both the questions of TextBoxAllows
        // and the changes of RunTextBoxCommand.
        auto *w = const_cast<QWidget *>(widget);
        if (!w)
            return;
        line = qobject_cast<QLineEdit *>(w);
        plain = qobject_cast<QPlainTextEdit *>(w);
        rich = qobject_cast<QTextEdit *>(w);
        // A spin box or an editable combo box holds the focus for its inner line edit, so that
        // edit is looked up here. A combo box that cannot be edited has none and stays invalid.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            line = spin->findChild<QLineEdit *>();
        if (auto *combo = qobject_cast<QComboBox *>(w))
            line = combo->lineEdit();
    }
    bool Valid() const { return line || plain || rich; }
    bool ReadOnly() const
    {
        return line ? line->isReadOnly() : plain ? plain->isReadOnly() : rich->isReadOnly();
    }
    QTextCursor Cursor() const { return plain ? plain->textCursor() : rich->textCursor(); }
    bool HasSelection() const
    {
        return line ? line->hasSelectedText() : Cursor().hasSelection();
    }
    bool Empty() const
    {
        return line ? line->text().isEmpty()
                    : (plain ? plain->document() : rich->document())->isEmpty();
    }
    bool AtEnd() const { return line ? line->cursorPosition() >= line->text().size() : Cursor().atEnd(); }
    // A password box gives nothing to the clipboard.
    bool Hidden() const { return line && line->echoMode() != QLineEdit::Normal; }
};

bool ClipboardHasText()
{
    // The clipboard can give a null pointer, which counts as no text.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

QWidget *FocusedTextBox(const QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    // A focus in another window, such as a dialog, does not count for this one.
    if (!focus || !window || focus->window() != window)
        return nullptr;
    return TBox(focus).Valid() ? focus : nullptr;
}

bool TextBoxAllows(const QWidget *box, TTextBoxCommand command)
{
    const TBox b(box);
    if (!b.Valid())
        return false;
    switch (command) {
    case TTextBoxCommand::Cut:
        return !b.ReadOnly() && b.HasSelection() && !b.Hidden();
    case TTextBoxCommand::Copy:
        return b.HasSelection() && !b.Hidden();
    case TTextBoxCommand::Paste:
        return !b.ReadOnly() && ClipboardHasText();
    case TTextBoxCommand::Delete:
        // Without a selection Delete takes the character after the cursor, so at the end there is
        // nothing to do: with "abc" and the cursor at 3 it is not allowed.
        return !b.ReadOnly() && (b.HasSelection() || !b.AtEnd());
    case TTextBoxCommand::SelectAll:
        return !b.Empty();
    }
    return false;
}

void RunTextBoxCommand(QWidget *box, TTextBoxCommand command)
{
    // Checks again, as focus, selection or clipboard may have changed since the command was
    // offered. It also makes sure that one pointer is set for the switch below.
    if (!TextBoxAllows(box, command))
        return;
    const TBox b(box);
    switch (command) {
    case TTextBoxCommand::Cut:
        b.line ? b.line->cut() : b.plain ? b.plain->cut() : b.rich->cut();
        break;
    case TTextBoxCommand::Copy:
        b.line ? b.line->copy() : b.plain ? b.plain->copy() : b.rich->copy();
        break;
    case TTextBoxCommand::Paste:
        b.line ? b.line->paste() : b.plain ? b.plain->paste() : b.rich->paste();
        break;
    case TTextBoxCommand::Delete:
        if (b.line) {
            b.line->del();
        } else {
            // textCursor gives a copy: deleteChar changes the document through it, and
            // setTextCursor then brings the editor's own cursor in line.
            QTextCursor cursor = b.Cursor();
            cursor.deleteChar();
            b.plain ? b.plain->setTextCursor(cursor) : b.rich->setTextCursor(cursor);
        }
        break;
    case TTextBoxCommand::SelectAll:
        b.line ? b.line->selectAll() : b.plain ? b.plain->selectAll() : b.rich->selectAll();
        break;
    }
}
