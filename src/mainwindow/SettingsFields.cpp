// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/SettingsFields.h"

#include "mainwindow/FocusExit.h"
#include "widgets/LengthLimit.h"
#include "widgets/LsAlignEdit.h"
#include "widgets/WholeCharacters.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace SettingsFields {

// Builds the labelled boxes and section titles of the settings page and gives the boxes their
// input rules. The widgets start without a parent and pass to the page when they are placed in its
// grid. Titles and labels come back without text, and SetLabelText fills in a label later through
// the control it belongs to. That works once Labelled has placed the control, because the label is
// looked up in the control's parent.
QLabel *SectionTitle(const QString &name, QGridLayout *grid, int row)
{
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 12, 0, 4);
    const auto line = [holder] {
        auto *frame = new QFrame(holder);
        frame->setFrameShape(QFrame::HLine);
        frame->setFrameShadow(QFrame::Sunken);
        return frame;
    };
    auto *title = new QLabel(holder);
    title->setObjectName(name);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(line(), 1);
    layout->addWidget(title);
    layout->addWidget(line(), 1);
    // Spans three columns, and the equal stretch of both lines keeps the title in the middle.
    grid->addWidget(holder, row, 0, 1, 3);
    return title;
}

QLabel *Labelled(QWidget *control, const QString &labelName, QGridLayout *grid, int row, int column,
                 QWidget *beside, int columnSpan)
{
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 12, 4);
    layout->setSpacing(2);
    auto *label = new QLabel(cell);
    label->setObjectName(labelName);
    // The buddy lets a shortcut letter in the label's text move the focus to the control.
    label->setBuddy(control);
    layout->addWidget(label);
    auto *line = new QHBoxLayout;
    line->setSpacing(2);
    line->addWidget(control);
    if (beside)
        line->addWidget(beside);
    line->addStretch(1);
    // This makes the cell the parent of the control and of the widget beside it; SetLabelText
    // relies on that to find the label.
    layout->addLayout(line);
    grid->addWidget(cell, row, column, 1, columnSpan);
    return label;
}

QLineEdit *TextEdit(const QString &name, int width)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    KeepWholeCharacters(edit);
    SayLengthLimitOf(edit);
    return edit;
}

void RefuseControlCharacters(QLineEdit *edit)
{
    // The validator matches the whole text, so one character from 0x00 to 0x1f, a tab or line
    // break included, is enough to refuse it. The star lets the box be empty.
    const QRegularExpression noControls(QStringLiteral("[^\\x00-\\x1f]*"));
    edit->setValidator(new QRegularExpressionValidator(noControls, edit));
}

void OnEdited(QLineEdit *box, std::function<void()> handler)
{
    OnExit(box, [box, handler = std::move(handler)] {
        // Typing sets the modified flag and setText clears it, so a value put there by the page
        // does not count as an edit.
        if (!box->isModified())
            return;
        // Cleared before the handler runs, so that leaving the box again does not store the same
        // edit twice, even if the handler itself moves the focus.
        box->setModified(false);
        handler();
    });
}

TLsAlignEdit *NumberEdit(const QString &name, TKeys keys)
{
    auto *edit = new TLsAlignEdit;
    edit->setObjectName(name);
    edit->setFixedWidth(60);
    // PositiveNumber turns on both filters, Number just the first, and Any neither.
    edit->SetRealValueOnly(keys != TKeys::Any);
    edit->SetPositiveOnly(keys == TKeys::PositiveNumber);
    KeepWholeCharacters(edit);
    SayLengthLimitOf(edit);
    RefuseControlCharacters(edit);
    return edit;
}

void SetLabelText(QWidget *control, const QString &text)
{
    // Labelled creates its label in the cell before the other widgets join, so the label is found
    // first even if the widget beside the control is a QLabel too. The control must already have a
    // parent here.
    if (auto *label = control->parentWidget()->findChild<QLabel *>())
        label->setText(text);
    control->setAccessibleName(text);
}

} // namespace SettingsFields
