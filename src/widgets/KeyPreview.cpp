// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/KeyPreview.h"

#include <QCoreApplication>
#include <QKeyEvent>

// Registers as a filter on the whole application, narrows the stream to key presses in one form,
// and hands those to the form's handler, whose answer decides whether the key travels on.
TKeyPreview::TKeyPreview(QWidget *form, THandler handler)
    : QObject(form), m_form(form), m_handler(std::move(handler))
{
    // Keys go to the focus widget first; only an application-wide filter
    // sees them before it does.
    QCoreApplication::instance()->installEventFilter(this);
}

TKeyPreview::~TKeyPreview()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    // m_form reads null once the form is being destroyed.
    if (event->type() != QEvent::KeyPress || !m_form || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // isAncestorOf stops at window borders, so keys typed in a dialog opened over the form are
    // left alone.
    if (widget != m_form && !m_form->isAncestorOf(widget))
        return false;
    return m_handler(static_cast<QKeyEvent *>(event));
}

bool ConfirmOrCancelKey(int key, const std::function<void()> &confirm, const std::function<void()> &cancel)
{
    if (key == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        confirm();
        return true;
    }
    return false;
}
