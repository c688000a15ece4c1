// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpContactCards.h"

#include <algorithm>

// Stacks cards into fixed-width columns and answers position queries from the result. Arrange
// fills three lists indexed by card and one indexed by column; the other methods only read them,
// so it must run again when the cards, the height or the line height change.
void TVpContactCards::Arrange(const QVector<int> &lineCounts, int height, int lineHeight)
{
    const qsizetype count = lineCounts.size();
    m_top.resize(count);
    m_height.resize(count);
    m_column.resize(count);
    m_columnStart.clear();
    int y = Gap;
    for (qsizetype card = 0; card < count; ++card) {
        // The extra line holds the name: 3 lines of 15 pixels give 4 * 15 + 8 = 68.
        const int cardHeight = (lineCounts.at(card) + 1) * lineHeight + 2 * Gap;
        // A card taller than the grid still gets a column of its own.
        if (m_columnStart.isEmpty() || (y + cardHeight > height && y > Gap)) {
            m_columnStart.append(int(card));
            y = Gap;
        }
        m_top[card] = y;
        m_height[card] = cardHeight;
        m_column[card] = int(m_columnStart.size()) - 1;
        y += cardHeight + Gap;
    }
}

int TVpContactCards::ColumnOf(int card) const
{
    return card >= 0 && card < CardCount() ? m_column.at(card) : -1;
}

int TVpContactCards::FirstCardOf(int column) const
{
    if (column < 0)
        return 0;
    return column < ColumnCount() ? m_columnStart.at(column) : CardCount();
}

QRect TVpContactCards::CardRect(int card) const
{
    if (card < 0 || card >= CardCount())
        return {};
    return {m_column.at(card) * ColumnWidth + Gap, m_top.at(card), ColumnWidth - 2 * Gap, m_height.at(card)};
}

int TVpContactCards::CardAt(const QPoint &point) const
{
    // Integer division rounds toward zero, so x = -50 would otherwise count as column 0.
    if (point.x() < 0)
        return -1;
    const int column = point.x() / ColumnWidth;
    const int first = FirstCardOf(column);
    const int last = FirstCardOf(column + 1);
    for (int card = first; card < last; ++card) {
        if (CardRect(card).contains(point))
            return card;
    }
    return -1;
}
