// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/LengthLimit.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{
// Shows a small label naming the limit when a text box is full, and hides it again when there is
// room. Each box carries a pointer to its label in a dynamic property, so showing and hiding find
// the same label without a shared table. A line edit gets a watcher object that follows its
// signals and key presses; a multi-line box is reported by its caller, and the first report
// connects the hiding.
const char *const MarkProperty = "lengthLimitMark";

// The mark of box, made on first use as a child of parent.
QLabel *MarkOf(QWidget *box, QWidget *parent)
{
    auto *mark = qobject_cast<QLabel *>(box->property(MarkProperty).value<QObject *>());
    if (!mark) {
        mark = new QLabel(parent);
        mark->setObjectName(QStringLiteral("LengthLimitMark"));
        mark->setAutoFillBackground(true);
        mark->setBackgroundRole(QPalette::ToolTipBase);
        mark->setForegroundRole(QPalette::ToolTipText);
        mark->setFrameShape(QFrame::Box);
        mark->setContentsMargins(3, 0, 3, 0);
        box->setProperty(MarkProperty, QVariant::fromValue<QObject *>(mark));
        // The label is a child of parent, which may outlive box, so deleting the box has to take
        // the label along.
        QObject::connect(box, &QObject::destroyed, mark, &QObject::deleteLater);
    }
    return mark;
}

void ShowMark(QLabel *mark, int maxLength, const QPoint &bottomRight)
{
    mark->setText(GetText(Txt::MostCharacters).arg(maxLength));
    mark->setAccessibleName(mark->text());
    mark->adjustSize();
    // Clamped to the parent's top left: a mark 120 wide with its right edge at 80 lands at x 0,
    // not -40.
    mark->move(qMax(0, bottomRight.x() - mark->width()), qMax(0, bottomRight.y() - mark->height()));
    mark->raise();
    mark->show();
}

void HideMark(QObject *box)
{
    if (auto *mark = qobject_cast<QLabel *>(box->property(MarkProperty).value<QObject *>()))
        mark->hide();
}

class TFullBoxWatch : public QObject
{
public:
    explicit TFullBoxWatch(QLineEdit *edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
        // textEdited is not emitted for setText, so text filled in by the program raises no mark;
        // textChanged below covers both, so any shortening hides it.
        connect(edit, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (text.size() >= m_edit->maxLength())
                SayLengthLimit(m_edit);
        });
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (text.size() < m_edit->maxLength())
                HideMark(m_edit);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && event->type() == QEvent::FocusOut)
            HideMark(m_edit);
        // A key typed into a full box changes nothing and emits no textEdited, so it has to be
        // caught here. A selection would be replaced and make room, hence the test for it.
        if (watched == m_edit && event->type() == QEvent::KeyPress && !m_edit->isReadOnly()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint()
                                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (typing && !m_edit->hasSelectedText() && m_edit->text().size() >= m_edit->maxLength())
                SayLengthLimit(m_edit);
        }
        return false;
    }

private:
    QLineEdit *m_edit;
};
} // namespace

// Under the box, right-aligned, so it hides none of the text.
void SayLengthLimit(QLineEdit *box)
{
    QWidget *window = box->window();
    ShowMark(MarkOf(box, window), box->maxLength(), box->mapTo(window, QPoint(box->width(), box->height() + 18)));
}

// In the lower right corner of the text.
void SayLengthLimit(QPlainTextEdit *box, int maxLength)
{
    QLabel *mark = MarkOf(box, box->viewport());
    // Connects once per box, however often the limit is hit. The lambda keeps the maxLength of
    // that first call.
    if (!box->property("lengthMarkWatched").toBool()) {
        box->setProperty("lengthMarkWatched", true);
        QObject::connect(box, &QPlainTextEdit::textChanged, mark, [box, maxLength] {
            // characterCount includes the final paragraph end, so an empty document counts 1.
            if (box->document()->characterCount() - 1 < maxLength)
                HideMark(box);
        });
    }
    ShowMark(mark, maxLength, QPoint(box->viewport()->width() - 2, box->viewport()->height() - 2));
    Ui().Beep();
}

void SayLengthLimitOf(QLineEdit *edit)
{
    // The edit is the watcher's parent and deletes it.
    new TFullBoxWatch(edit);
}
