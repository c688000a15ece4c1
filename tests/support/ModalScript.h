// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

// Answers modal windows in order while the code under test runs them: each
// step waits until a window of its type is the active modal one, then acts
// on it. Steps left over show which windows never came.
class TModalScript : public QObject
{
public:
    TModalScript()
    {
        connect(&m_timer, &QTimer::timeout, this, &TModalScript::Tick);
        m_timer.start(10);
    }

    template <class T, class F>
    TModalScript &Then(F action)
    {
        m_steps.append({[](QWidget *widget) { return qobject_cast<T *>(widget) != nullptr; },
                        [action](QWidget *widget) { action(*qobject_cast<T *>(widget)); }});
        return *this;
    }

    int StepsLeft() const { return int(m_steps.size()); }

private:
    struct TStep
    {
        std::function<bool(QWidget *)> matches;
        std::function<void(QWidget *)> act;
    };

    void Tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_steps.isEmpty() || !modal || !modal->isVisible() || !m_steps.first().matches(modal))
            return;
        // Taken first: the action may run a nested event loop that needs the next step.
        const TStep step = m_steps.takeFirst();
        step.act(modal);
    }

    QTimer m_timer;
    QList<TStep> m_steps;
};
