#pragma once

#include "planner/VpDayPainter.h"

#include <QDate>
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

    void Paint(QPainter &painter, const QRect &area, const QList<TVpEvent *> &events) const;

private:
    void PaintDay(QPainter &painter, const QRect &box, const QDate &date,
                  const QList<TVpEvent *> &events) const;
};
