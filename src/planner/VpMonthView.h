// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpControlLink.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QMenu;

// A month calendar for moving through the dates: title "month year", the
// day letters of the catalogue with the week starting on Monday, six weeks
// of days. Picking a day makes it the linked views' date.
class TVpMonthView : public QWidget
{
    Q_OBJECT

public:
    explicit TVpMonthView(QWidget *parent = nullptr);

    void SetControlLink(TVpControlLink *link);
    QDate Date() const { return m_date; }
    void SetDate(const QDate &date);

    // Catalogue texts of the day letters and the popup menu.
    void ApplyTexts();
    QMenu *PopupMenu() const { return m_popup; }
    // The day letters in the order shown, Monday first.
    const QStringList &DayLetters() const { return m_dayLetters; }

    // Geometry for painting and picking.
    QRect TitleRect() const;
    QRect PreviousMonthRect() const;
    QRect NextMonthRect() const;
    QRect DayRect(const QDate &date) const;
    // The first day of the grid (a Monday) and the day under a point.
    QDate FirstShownDay() const;
    QDate DayAt(const QPoint &point) const;

    QSize sizeHint() const override { return {174, 197}; }

signals:
    void DateChanged(const QDate &date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int TitleHeight() const;
    int DayNamesHeight() const;
    QRectF CellRect(int week, int column) const;

    QDate m_date = QDate::currentDate();
    QPointer<TVpControlLink> m_link;
    QStringList m_dayLetters; // Monday first
    QMenu *m_popup = nullptr;
};
