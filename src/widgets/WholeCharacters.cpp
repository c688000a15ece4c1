// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/WholeCharacters.h"

#include <QLineEdit>

namespace
{
// text without the halves of surrogate pairs that stand alone.
QString WithoutLoneHalves(const QString &text)
{
    QString whole;
    whole.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The test of i + 1 comes first, so a high half at the very end never reads past the text.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            whole += c;
            whole += text.at(++i);
        } else if (!c.isSurrogate()) {
            whole += c;
        }
    }
    return whole;
}
} // namespace

void KeepWholeCharacters(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString whole = WithoutLoneHalves(text);
        // The setText below emits textChanged again; that second call finds nothing to drop and
        // ends here.
        if (whole.size() == text.size())
            return;
        const int cursor = edit->cursorPosition();
        // Still the user's change: setText alone would mark it the program's.
        const bool typed = edit->isModified();
        edit->setText(whole);
        edit->setModified(typed);
        // setText moves the cursor to the end, so the old place is restored, within the shorter
        // text.
        edit->setCursorPosition(qMin(cursor, int(whole.size())));
    });
}

QString WholeCharactersLeft(const QString &text, qsizetype count)
{
    if (count <= 0)
        return {};
    // For "a" and an emoji, three units, a count of 2 becomes 1.
    if (count < text.size() && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}
