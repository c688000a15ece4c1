// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Each arrow click goes through Step, which takes its start from the associated box, and
// SetPosition, which keeps the result in range and writes it back, before Click tells listeners.
TUpDown::TUpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto [button, arrow, delta] : {std::tuple{m_up, Qt::UpArrow, 1}, std::tuple{m_down, Qt::DownArrow, -1}}) {
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setFixedSize(16, 11);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, delta = delta] { Step(delta); });
    }
}

void TUpDown::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    // Brings a position that the new range excludes back to the nearest limit and rewrites the
    // box.
    SetPosition(m_position);
}

void TUpDown::SetPosition(int value)
{
    m_position = std::clamp(value, m_minimum, m_maximum);
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}

// Steps from the number the box shows; from the last position when it shows none.
void TUpDown::Step(int delta)
{
    int from = m_position;
    if (m_associate) {
        bool ok = false;
        const int typed = m_associate->text().trimmed().toInt(&ok);
        // Typed numbers are limited before the step: in 0 to 100, a typed 250 counts as 100, so
        // down gives 99.
        if (ok)
            from = std::clamp(typed, m_minimum, m_maximum);
    }
    SetPosition(from + delta);
    emit Click();
}
