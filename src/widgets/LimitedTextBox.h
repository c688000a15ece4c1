// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// A multi-line text box that takes at most a given number of characters
// from the user, as a limited line edit does: typing stops at the limit and
// a paste or drop is cut to what fits, without splitting a character; either
// says the limit at once (see LengthLimit.h). Text put in by the program is
// shown whole. Tab moves the focus on.
class TLimitedTextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    // For a column without a length limit. Qt wraps a paragraph that has no
    // place to break in time that grows with the square of its length (a
    // million such characters took minutes); this many take a blink.
    static constexpr int UnlimitedColumn = 32767;

    explicit TLimitedTextBox(int maxLength, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Characters that can still be added in place of the selection.
    qsizetype Room() const;

    int m_maxLength;
};
