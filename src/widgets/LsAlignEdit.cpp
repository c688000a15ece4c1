// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/LsAlignEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

namespace {

// Filters typed keys for numeric entry and recolours the box as the focus comes and goes. A key
// press first passes a test for keys that type nothing, which go straight to QLineEdit; the rest
// is reduced to one character that is accepted, swapped for the locale's decimal separator, or
// refused. The colour setters and both focus handlers share one routine that writes the background
// into the palette.
bool IsDecimalKey(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Keys that type no character: editing and navigation keys, and the keys
// the form handles (Enter, Escape, Tab).
bool TypesNoCharacter(const QKeyEvent &event)
{
    // These keys can carry text, such as a carriage return for Enter, so the empty-text test at
    // the end would not recognise them.
    switch (event.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        break;
    }
    // Ctrl with a letter types a control character (Ctrl+V is 22).
    const bool controlLetter = event.modifiers().testFlag(Qt::ControlModifier)
                               && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z;
    return event.text().isEmpty() && !controlLetter;
}

} // namespace

TLsAlignEdit::TLsAlignEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_colorNormal(palette().color(QPalette::Base))
    , m_colorFocused(palette().color(QPalette::ToolTipBase))
{
    // Both colours were read from the palette beforehand, since this call overwrites its Base
    // colour.
    ShowBackground(false);
}

void TLsAlignEdit::SetAlignment(TAlignment value)
{
    m_alignment = value;
    switch (value) {
    case TAlignment::Left:
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case TAlignment::Right:
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case TAlignment::Center:
        setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        break;
    }
}

void TLsAlignEdit::SetColorNormal(const QColor &value)
{
    m_colorNormal = value;
    ShowBackground(hasFocus());
}

void TLsAlignEdit::SetColorFocused(const QColor &value)
{
    m_colorFocused = value;
    ShowBackground(hasFocus());
}

void TLsAlignEdit::ShowBackground(bool focused)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, focused ? m_colorFocused : m_colorNormal);
    setPalette(colours);
}

QChar TLsAlignEdit::FilteredCharacter(QChar typed) const
{
    QChar c = typed;
    // Mapping comes first: where the locale uses a comma, a typed "." goes on as ",". A locale
    // with some other separator leaves the character as typed.
    if (IsDecimalKey(c)) {
        const QString separator = QLocale().decimalPoint();
        if (separator == QLatin1String(",") || separator == QLatin1String("."))
            c = separator.at(0);
    }
    if (m_positiveOnly && c == QLatin1Char('-'))
        return {};
    if (m_integerOnly && IsDecimalKey(c))
        return {};
    // isDigit also accepts decimal digits of other scripts, not just 0 to 9.
    if (c.isDigit() || IsDecimalKey(c) || c == QLatin1Char('-'))
        return c;
    return {};
}

void TLsAlignEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_realValueOnly || event->key() == Qt::Key_Backspace || TypesNoCharacter(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A Ctrl+letter press without text gets its control code: V is the 22nd letter, so 22. The
    // filter refuses that code, so Ctrl+V does not paste while the filter is on.
    const QChar typed = event->text().isEmpty() ? QChar(event->key() - Qt::Key_A + 1) : event->text().at(0);
    const QChar accepted = FilteredCharacter(typed);
    if (accepted.isNull() || event->text().size() != 1) {
        event->accept();
        return;
    }
    if (accepted == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The replacement character needs an event of its own, which keeps the key, modifiers and
    // repeat data of the original.
    QKeyEvent mapped(event->type(), event->key(), event->modifiers(), QString(accepted),
                     event->isAutoRepeat(), ushort(event->count()));
    QLineEdit::keyPressEvent(&mapped);
}

void TLsAlignEdit::focusInEvent(QFocusEvent *event)
{
    ShowBackground(true);
    QLineEdit::focusInEvent(event);
    const bool byKeyboard = event->reason() == Qt::TabFocusReason
                            || event->reason() == Qt::BacktabFocusReason
                            || event->reason() == Qt::ShortcutFocusReason;
    // Runs after the base handler, which may itself select the text on keyboard focus; deselect
    // undoes that. A mouse click keeps the cursor where it was put.
    if (byKeyboard && m_autoSelect)
        selectAll();
    else if (byKeyboard)
        deselect();
}

void TLsAlignEdit::focusOutEvent(QFocusEvent *event)
{
    ShowBackground(false);
    QLineEdit::focusOutEvent(event);
}
