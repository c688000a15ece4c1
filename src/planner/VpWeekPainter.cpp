// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpWeekPainter.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "planner/VpBlockText.h"
#include "planner/VpEvent.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

// Draws a week as seven day boxes into whatever rectangle the caller gives. Paint splits the area,
// and for each box PaintDay filters and sorts the events, asks FitDay for a font and a number of
// lines, draws those lines and hands the remaining events to MoreText. FitDay measures with
// MoreText too, so a change to that text also changes how many lines show. FitDay and PaintDay
// both count a line as the font's height plus 2 pixels; the two sums have to stay equal.
int LineHeight(const QFont &font)
{
    return QFontMetrics(font).height() + 2;
}

// Height of text broken into lines of width.
int WrappedHeight(const QFont &font, const QString &text, int width)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(1, width), 1 << 20),
                                           Qt::AlignLeft | Qt::TextWordWrap, text).height();
}

} // namespace

TVpWeekPainter::TDayListing TVpWeekPainter::FitDay(const QFont &font, int count, const QRect &list)
{
    QFont fitted = font;
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // Tries the wanted size first, then one pixel less each time. The lower limit is the smaller
    // of size and MinPaperTextPixels, so a font already below that minimum gets one try and is not
    // enlarged.
    for (int pixels = size; pixels >= std::min(size, MinPaperTextPixels); --pixels) {
        fitted.setPixelSize(std::max(1, pixels));
        if (count * LineHeight(fitted) <= list.height())
            return {fitted, count};
    }
    // Even the smallest text holds not every line: the last lines make room
    // for the count and the list of those left out.
    int shown = std::clamp(list.height() / LineHeight(fitted) - 1, 0, count);
    // The first guess leaves one line free, and the loop gives up more lines while the count needs
    // more room. With a list 100 high, lines of 12 and 10 events, the guess is 100 / 12 - 1 = 7,
    // which leaves 100 - 84 = 16 pixels.
    while (shown > 0) {
        const int room = list.height() - shown * LineHeight(fitted);
        // Passing no events makes MoreText return the bare count, so this asks whether at least
        // that fits. PaintDay later passes the real events to fill the room.
        if (WrappedHeight(fitted, MoreText(count - shown, {}, fitted, list.width(), room), list.width()) <= room
            && room >= LineHeight(fitted))
            break;
        --shown;
    }
    return {fitted, shown};
}

QString TVpWeekPainter::MoreText(int count, const QList<TVpEvent *> &events, const QFont &font, int width,
                                 int height)
{
    const QString head = GetText(Txt::More).arg(count);
    QStringList entries;
    for (const TVpEvent *event : events)
        entries.append(event->Start().Time().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ')
                       + event->Description().simplified());
    // Those that fit; the count always shows, so the day adds up.
    while (!entries.isEmpty()) {
        const QString text = head + QLatin1Char(' ') + entries.join(QStringLiteral("; "));
        // The ellipsis is added before measuring, so it cannot push an accepted text over the
        // height. Entries go from the end, which keeps the earliest ones.
        const QString shown = entries.size() < events.size() ? text + QChar(0x2026) : text;
        if (WrappedHeight(font, shown, width) <= height)
            return shown;
        entries.removeLast();
    }
    // Reached without events, or when not even one entry fits. This text is returned without a
    // check against height.
    return events.isEmpty() ? head : head + QLatin1Char(' ') + QChar(0x2026);
}

QList<QRect> TVpWeekPainter::DayBoxes(const QRect &area)
{
    // Divisions round down, so the right column and the bottom boxes take the remainders and the
    // seven boxes cover the area without a gap. An area of 101 by 100 gives columns of 50 and 51,
    // thirds of 33, a last left box of 34, and 16 and 18 for the last two days.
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
    // Stable, so events that EarlierEvent ranks as equal keep their order from the given list.
    std::stable_sort(result.begin(), result.end(), EarlierEvent);
    return result;
}

QString TVpWeekPainter::EventLine(const TVpEvent &event)
{
    const QString format = QStringLiteral("HH:mm");
    // simplified() turns line breaks and runs of blanks into single blanks, so a description of
    // several lines stays on one.
    return event.Start().Time().toString(format) + QChar(0x2013) + event.End().Time().toString(format)
           + QStringLiteral("  ") + event.Description().simplified();
}

void TVpWeekPainter::Paint(QPainter &painter, const QRect &area,
                           const QList<TVpEvent *> &events) const
{
    // PaintDay changes the pen and font; the caller gets its own back at restore.
    painter.save();
    const QList<QRect> boxes = DayBoxes(area);
    // The index of a box is also its distance in days from FirstDate, so DayBoxes must return the
    // boxes in day order.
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
    // An outline drawn with this pen reaches one pixel past the rectangle's width and height; the
    // -1 keeps it inside the box. It comes after the fills, which would otherwise cover it.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(heading.bottomLeft(), heading.bottomRight());
    painter.setPen(Qt::black);
    painter.setFont(Style.HeadingFont);
    const QString title = QLocale().toString(date, QStringLiteral("dddd d MMMM yyyy"));
    painter.drawText(heading.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     headMetrics.elidedText(title, Qt::ElideRight, heading.width() - 8));

    const QList<TVpEvent *> dayEvents = EventsOfDay(events, date);
    // The height makes the list end one pixel above the box's bottom row, where the frame runs.
    const QRect list(box.left() + 3, heading.bottom() + 3, box.width() - 6, box.bottom() - heading.bottom() - 3);
    const TDayListing listing = FitDay(Style.Font, int(dayEvents.size()), list);
    painter.setFont(listing.font);
    const QFontMetrics metrics(listing.font);
    const int lineHeight = metrics.height() + 2;
    const int mark = std::max(2, metrics.height() / 2);
    const int textLeft = list.left() + 3 + mark;
    const int textWidth = list.right() - textLeft;
    int y = list.top();
    for (int i = 0; i < listing.shown; ++i) {
        const TVpEvent &event = *dayEvents.at(i);
        painter.fillRect(QRect(list.left(), y + (lineHeight - mark) / 2, mark, mark),
                         CategoryColor(Style, event.Category()));
        painter.drawText(QRect(textLeft, y, textWidth, lineHeight), Qt::AlignVCenter,
                         metrics.elidedText(EventLine(event), Qt::ElideRight, textWidth));
        y += lineHeight;
    }
    // mid(shown) starts at the first event without a line, so the count and the entries speak of
    // the same events.
    if (listing.shown < dayEvents.size()) {
        const QRect rest(list.left(), y, list.width(), list.bottom() - y);
        painter.drawText(rest, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         MoreText(int(dayEvents.size()) - listing.shown, dayEvents.mid(listing.shown),
                                  listing.font, rest.width(), rest.height()));
    }
}
