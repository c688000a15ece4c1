// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpContactButtonBar.h"

#include "planner/VpContactGrid.h"

#include <QMouseEvent>
#include <QPainter>

// Draws the letters A to Z as a column of raised buttons and turns a click on one into a jump in
// the linked grid. Painting and hit testing both divide the current height by the letter count, so
// they agree at any size. A press stores the button's index in m_pressed, and the release compares
// against it before it calls the grid.
TVpContactButtonBar::TVpContactButtonBar(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(40);
    setMinimumHeight(26 * 10);
    setAccessibleName(QStringLiteral("A-Z"));
}

QString TVpContactButtonBar::Letters()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

QRect TVpContactButtonBar::ButtonRect(int index) const
{
    // Multiplying before dividing spreads the leftover pixels: at height 270, button 2 gets rows
    // 20 to 30, one more than button 0 with rows 0 to 9.
    const int count = int(Letters().size());
    const int top = height() * index / count;
    const int bottom = height() * (index + 1) / count;
    return {1, top + 1, width() - 2, bottom - top - 2};
}

QChar TVpContactButtonBar::LetterAt(const QPoint &point) const
{
    if (!rect().contains(point))
        return {};
    const int index = point.y() * int(Letters().size()) / qMax(1, height());
    return Letters().at(qBound(0, index, int(Letters().size()) - 1));
}

void TVpContactButtonBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QString letters = Letters();
    for (int i = 0; i < letters.size(); ++i) {
        const QRect button = ButtonRect(i);
        const bool down = i == m_pressed;
        painter.fillRect(button, down ? QColor(160, 160, 160) : QColor(210, 210, 210));
        painter.setPen(down ? QColor(79, 79, 79) : QColor(248, 244, 237));
        painter.drawLine(button.topLeft(), button.topRight());
        painter.drawLine(button.topLeft(), button.bottomLeft());
        painter.setPen(down ? QColor(248, 244, 237) : QColor(79, 79, 79));
        painter.drawLine(button.bottomLeft(), button.bottomRight());
        painter.drawLine(button.topRight(), button.bottomRight());
        painter.setPen(Qt::black);
        painter.drawText(button, Qt::AlignCenter, QString(letters.at(i)));
    }
}

void TVpContactButtonBar::mousePressEvent(QMouseEvent *event)
{
    const QChar letter = LetterAt(event->position().toPoint());
    // An index of -1 matches no button in paintEvent.
    m_pressed = letter.isNull() ? -1 : int(Letters().indexOf(letter));
    update();
}

void TVpContactButtonBar::mouseReleaseEvent(QMouseEvent *event)
{
    const QChar letter = LetterAt(event->position().toPoint());
    // Letting go over another letter, or outside the bar, cancels the click.
    const bool same = !letter.isNull() && Letters().indexOf(letter) == m_pressed;
    m_pressed = -1;
    update();
    if (same && m_grid)
        m_grid->JumpToLetter(letter);
}
