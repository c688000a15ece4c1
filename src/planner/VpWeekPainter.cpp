#include "planner/VpWeekPainter.h"

#include "planner/VpEvent.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>

QList<QRect> TVpWeekPainter::DayBoxes(const QRect &area)
{
    const int half = area.width() / 2;
    const int third = area.height() / 3;
    const int sixth = third / 2;
    const int left = area.left();
    const int right = area.left() + half;
    const int rightWidth = area.width() - half;
    const int lastThird = area.top() + 2 * third;
    return {QRect(left, area.top(), half, third),
            QRect(left, area.top() + third, half, third),
            QRect(left, lastThird, half, area.height() - 2 * third),
            QRect(right, area.top(), rightWidth, third),
            QRect(right, area.top() + third, rightWidth, third),
            QRect(right, lastThird, rightWidth, sixth),
            QRect(right, lastThird + sixth, rightWidth, area.height() - 2 * third - sixth)};
}

QList<TVpEvent *> TVpWeekPainter::EventsOfDay(const QList<TVpEvent *> &events, const QDate &date)
{
    QList<TVpEvent *> result;
    for (TVpEvent *event : events) {
        if (!event->Deleted() && EventTouches(*event, date, date))
            result.append(event);
    }
    std::stable_sort(result.begin(), result.end(), EarlierEvent);
    return result;
}

QString TVpWeekPainter::EventLine(const TVpEvent &event)
{
    const QString format = QStringLiteral("HH:mm");
    return event.Start().Time().toString(format) + QChar(0x2013) + event.End().Time().toString(format)
           + QStringLiteral("  ") + event.Description().simplified();
}

void TVpWeekPainter::Paint(QPainter &painter, const QRect &area,
                           const QList<TVpEvent *> &events) const
{
    painter.save();
    const QList<QRect> boxes = DayBoxes(area);
    for (int day = 0; day < boxes.size(); ++day)
        PaintDay(painter, boxes.at(day), FirstDate.addDays(day), events);
    painter.restore();
}

void TVpWeekPainter::PaintDay(QPainter &painter, const QRect &box, const QDate &date,
                              const QList<TVpEvent *> &events) const
{
    const QFontMetrics headMetrics(Style.HeadingFont);
    const QRect heading(box.left(), box.top(), box.width(), headMetrics.height() + 4);
    painter.fillRect(box, Qt::white);
    painter.fillRect(heading, Style.HeadColor);
    painter.setPen(Style.LineColor);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(heading.bottomLeft(), heading.bottomRight());
    painter.setPen(Qt::black);
    painter.setFont(Style.HeadingFont);
    const QString title = QLocale().toString(date, QStringLiteral("dddd d MMMM yyyy"));
    painter.drawText(heading.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     headMetrics.elidedText(title, Qt::ElideRight, heading.width() - 8));

    painter.setFont(Style.Font);
    const QFontMetrics metrics(Style.Font);
    const int lineHeight = metrics.height() + 2;
    const int mark = std::max(4, metrics.height() / 2);
    const QList<TVpEvent *> dayEvents = EventsOfDay(events, date);
    const int textLeft = box.left() + 6 + mark;
    const int textWidth = box.right() - 3 - textLeft;
    int y = heading.bottom() + 3;
    for (qsizetype i = 0; i < dayEvents.size(); ++i) {
        const bool lastRoom = y + 2 * lineHeight > box.bottom();
        if (y + lineHeight > box.bottom())
            break;
        if (lastRoom && i + 1 < dayEvents.size()) {
            painter.drawText(QRect(textLeft, y, textWidth, lineHeight), Qt::AlignVCenter,
                             QStringLiteral("..."));
            break;
        }
        const TVpEvent &event = *dayEvents.at(i);
        painter.fillRect(QRect(box.left() + 3, y + (lineHeight - mark) / 2, mark, mark),
                         CategoryColor(Style, event.Category()));
        painter.drawText(QRect(textLeft, y, textWidth, lineHeight), Qt::AlignVCenter,
                         metrics.elidedText(EventLine(event), Qt::ElideRight, textWidth));
        y += lineHeight;
    }
}
