// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QVector>

// Where the cards of a contact grid go: top to bottom in columns of a fixed
// width, a new column whenever the next card would pass the bottom. Pure
// geometry over the cards' line counts; the grid paints and hit-tests with it.
class TVpContactCards
{
public:
    static constexpr int ColumnWidth = 200;
    static constexpr int Gap = 4;

    // lineCounts: lines of each card below its name, in grid order.
    void Arrange(const QVector<int> &lineCounts, int height, int lineHeight);

    int CardCount() const { return int(m_top.size()); }
    int ColumnCount() const { return int(m_columnStart.size()); }
    int ColumnOf(int card) const;
    // The first card of a column; CardCount() past the last column.
    int FirstCardOf(int column) const;
    // The card's rectangle with the grid scrolled to x = 0.
    QRect CardRect(int card) const;
    // The card under a point of the unscrolled grid; -1 for none.
    int CardAt(const QPoint &point) const;
    int Width() const { return ColumnCount() * ColumnWidth; }

private:
    QVector<int> m_top;
    QVector<int> m_height;
    QVector<int> m_column;
    QVector<int> m_columnStart;
};
