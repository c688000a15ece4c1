// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

// Lets a form see every key pressed in it before the control with the focus
// does, whichever control that is. The handler returns true when it has
// dealt with the key, which then goes no further.
class TKeyPreview : public QObject
{
    Q_OBJECT

public:
    using THandler = std::function<bool(QKeyEvent *)>;

    // Owned by form.
    TKeyPreview(QWidget *form, THandler handler);
    ~TKeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_form;
    THandler m_handler;
};

// Enter confirms and Escape cancels a form; true when the key was one of them.
bool ConfirmOrCancelKey(int key, const std::function<void()> &confirm, const std::function<void()> &cancel);
