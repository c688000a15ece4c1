// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/FocusExit.h"

#include <QFocusEvent>
#include <QWidget>

namespace {

// Watches a control's events and calls the handler when the focus goes out for a reason other than
// a popup or a change of active window.
class TExitWatcher : public QObject
{
public:
    TExitWatcher(QWidget *control, std::function<void()> handler)
        : QObject(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_handler();
        }
        // The event is passed on, so the control still handles its own loss of focus.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void OnExit(QWidget *control, std::function<void()> handler)
{
    // The control is the watcher's parent and deletes it, so no pointer is kept.
    new TExitWatcher(control, std::move(handler));
}
