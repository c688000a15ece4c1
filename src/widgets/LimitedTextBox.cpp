// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/LimitedTextBox.h"

#include "widgets/LengthLimit.h"
#include "widgets/WholeCharacters.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace
{
// The characters a key press types into the box; 0 for keys that only edit,
// move or call a command.
qsizetype TypedLength(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return 1;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() ? text.size() : 0;
}
} // namespace

TLimitedTextBox::TLimitedTextBox(int maxLength, QWidget *parent)
    : QPlainTextEdit(parent), m_maxLength(maxLength)
{
    // Tab moves on, as in every box: a TAB typed into a note is never meant.
    setTabChangesFocus(true);
}

qsizetype TLimitedTextBox::Room() const
{
    const QTextCursor cursor = textCursor();
    const qsizetype kept = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    return qMax<qsizetype>(0, m_maxLength - kept);
}

void TLimitedTextBox::keyPressEvent(QKeyEvent *event)
{
    const qsizetype typed = isReadOnly() ? 0 : TypedLength(event);
    if (typed > Room()) {
        SayLengthLimit(this, m_maxLength);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TLimitedTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const qsizetype room = Room();
    if (isReadOnly() || event->commitString().size() <= room) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(WholeCharactersLeft(event->commitString(), room), event->replacementStart(),
                        event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    SayLengthLimit(this, m_maxLength);
}

void TLimitedTextBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // A line break of two characters becomes one paragraph end.
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const qsizetype room = Room();
    if (text.size() <= room) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    textCursor().insertText(WholeCharactersLeft(text, room));
    ensureCursorVisible();
    SayLengthLimit(this, m_maxLength);
}
