// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Two small arrows beside a box that step the whole number in it within a
// range. They never take the focus, so the box is not left by a click on them.
class TUpDown : public QWidget
{
    Q_OBJECT

public:
    explicit TUpDown(QWidget *parent = nullptr);

    // The box the arrows step; it shows the position.
    void SetAssociate(QLineEdit *box) { m_associate = box; }
    void SetRange(int minimum, int maximum);
    int Position() const { return m_position; }
    // Kept within the range; the box shows it.
    void SetPosition(int value);

    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }

signals:
    // An arrow was clicked and the position stepped.
    void Click();

private:
    void Step(int delta);

    QToolButton *m_up;
    QToolButton *m_down;
    QLineEdit *m_associate = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
};
