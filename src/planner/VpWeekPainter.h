// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpDayPainter.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QRect>

class QPainter;
class TVpEvent;

// A week at a glance: seven day boxes, each listing its appointments in time
// order with a mark in the appointment's colour. Like the day painter it
// draws into any rectangle, so the print engine can place it anywhere.
class TVpWeekPainter
{
public:
    TVpDayViewStyle Style; // fonts and category colours
    QDate FirstDate = QDate::currentDate();

    // Boxes of the seven days from FirstDate: three on the left, two on the
    // right, and the last two days sharing the right column's last third.
    static QList<QRect> DayBoxes(const QRect &area);
    // The events touching date that are not deleted, by start, then end.
    static QList<TVpEvent *> EventsOfDay(const QList<TVpEvent *> &events, const QDate &date);
    // One line of the listing.
    static QString EventLine(const TVpEvent &event);

    // How a day's listing fits its room: the font, smaller when all lines
    // fit only so, and how many lines show in it (count when all do).
    struct TDayListing
    {
        QFont font;
        int shown = 0;
    };
    static TDayListing FitDay(const QFont &font, int count, const QRect &list);
    // "+N more:" and the times and descriptions of events, as many as fit
    // width and height, the rest replaced by "…".
    static QString MoreText(int count, const QList<TVpEvent *> &events, const QFont &font, int width,
                            int height);

    void Paint(QPainter &painter, const QRect &area, const QList<TVpEvent *> &events) const;

private:
    void PaintDay(QPainter &painter, const QRect &box, const QDate &date,
                  const QList<TVpEvent *> &events) const;
};
