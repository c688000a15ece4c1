// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class TVpContactGrid;

// A column of letter buttons beside a contact grid: a click makes the first
// contact of that letter current in the grid.
class TVpContactButtonBar : public QWidget
{
    Q_OBJECT

public:
    explicit TVpContactButtonBar(QWidget *parent = nullptr);

    void SetContactGrid(TVpContactGrid *grid) { m_grid = grid; }
    TVpContactGrid *ContactGrid() const { return m_grid; }
    static QString Letters();
    // The button under a point; a null character for none.
    QChar LetterAt(const QPoint &point) const;
    QRect ButtonRect(int index) const;

    QSize sizeHint() const override { return {40, 26 * 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<TVpContactGrid> m_grid;
    int m_pressed = -1;
};
