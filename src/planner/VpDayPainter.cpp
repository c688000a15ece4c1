// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpDayPainter.h"

#include "base/PixelFont.h"
#include "planner/VpBlockColours.h"
#include "planner/VpBlockTexts.h"
#include "planner/VpEvent.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The part of [start, end) that falls on date, in minutes since its
// midnight by the clock, so on the days the clock changes 9:00 is still
// drawn at 9:00.
bool DayPart(const TWallClock &start, const TWallClock &end, const QDate &date, double &from,
             double &to)
{
    const TWallClock dayStart(date, QTime(0, 0));
    const TWallClock dayEnd(date.addDays(1), QTime(0, 0));
    // An end before the start counts as an empty event at its start.
    const TWallClock last = end > start ? end : start;
    if (start >= dayEnd)
        return false;
    // An empty event shows on the day it starts.
    if (last > start ? last <= dayStart : start < dayStart)
        return false;
    // Cuts the event to this day: 22:00 to 2:00 gives 1320 to 1440 on the first day and 0 to 120
    // on the next.
    from = std::max<qint64>(0, dayStart.SecsTo(start)) / 60.0;
    to = std::min<qint64>(VpTime::MinutesPerDay * 60, dayStart.SecsTo(last)) / 60.0;
    return true;
}

} // namespace

// The place of a colour in CategoryColors is the category it stands for, so reordering the list
// recolours existing events.
TVpDayViewStyle::TVpDayViewStyle()
    : Font(PixelFont(QStringLiteral("Tahoma"), 13)),
      HeadingFont(PixelFont(QStringLiteral("Tahoma"), 15)),
      HourFont(PixelFont(QStringLiteral("Tahoma"), 24)),
      MinuteFont(PixelFont(QStringLiteral("Tahoma"), 13)),
      CategoryColors{QColor(0, 0, 128),   QColor(255, 0, 0),   QColor(255, 255, 0),
                     QColor(0, 255, 0),   QColor(128, 0, 128), QColor(0, 128, 128),
                     QColor(255, 0, 255), QColor(128, 128, 0), QColor(0, 255, 255),
                     QColor(128, 0, 0)}
{
}

// What the blocks of one paint share: their colours by category (the last
// for no category) and the height of a line of their text.
struct TVpDayPainter::TBlockPaint
{
    // Worked out once per category and paint, so that blocks of the same category do not mix their
    // shades again.
    struct TColours
    {
        QColor base, fill, activeFill, frame;
    };
    QList<TColours> colours;
    int lineHeight = 0;

    explicit TBlockPaint(const TVpDayViewStyle &style) : lineHeight(QFontMetrics(style.Font).height())
    {
        // Runs one past the last colour on purpose: CategoryColor answers that index with
        // NoCategoryColor, which becomes the last entry.
        for (int category = 0; category <= style.CategoryColors.size(); ++category) {
            const QColor base = CategoryColor(style, category);
            colours.append({base, BlockFill(style, base, false), BlockFill(style, base, true), BlockFrame(base)});
        }
    }
    // With ten colours there are eleven entries; categories -1 and 12 both get entry 10, the one
    // for no category.
    const TColours &Of(int category) const
    {
        return colours.at(category >= 0 && category < colours.size() ? category : colours.size() - 1);
    }
};

// Paint and Unnamed both measure and draw block text through this one object, and each gives it
// the font first.
TVpDayPainter::TVpDayPainter() : m_texts(std::make_shared<TVpBlockTexts>()) {}

// A category outside the list, negative or too high, gets the neutral colour and is not an error.
QColor CategoryColor(const TVpDayViewStyle &style, int category)
{
    if (category < 0 || category >= style.CategoryColors.size())
        return style.NoCategoryColor;
    return style.CategoryColors.at(category);
}

// A positive FixedRowHeight wins, even when it is lower than the text. Otherwise the taller of the
// block and minute fonts decides, with 6 pixels to spare.
int TVpDayPainter::RowHeight() const
{
    if (FixedRowHeight > 0)
        return FixedRowHeight;
    return std::max(QFontMetrics(Style.Font).height(), QFontMetrics(Style.MinuteFont).height()) + 6;
}

// The dates' band also has to hold the corner buttons when there are some. Lane titles get a band
// of their own below it, which PaintHeading takes off again to place the dates.
int TVpDayPainter::HeadingHeight() const
{
    const int dates = std::max(QFontMetrics(Style.HeadingFont).height() + 10,
                               Style.CornerButtons > 0 ? Style.CornerButtonSize + 6 : 0);
    return Style.Lanes.isEmpty() ? dates : dates + LaneTitleHeight();
}

// Of the 8 extra pixels, the lowest 4 carry the colour bar that PaintLaneTitles draws under a
// title.
int TVpDayPainter::LaneTitleHeight() const
{
    return QFontMetrics(Style.Font).height() + 8;
}

// Gives the first lane whose key equals the event's user field. An event that matches none goes to
// the lane one past the named ones, so it still shows; without lanes everything is in lane 0.
int TVpDayPainter::LaneOf(const TVpEvent &event) const
{
    if (Style.Lanes.isEmpty())
        return 0;
    // LaneField is a setting, so it is forced into the range of existing user fields before use.
    const QString key = event.UserField(std::clamp(Style.LaneField, 0, TVpEvent::UserFieldCount - 1));
    for (int lane = 0; lane < Style.Lanes.size(); ++lane) {
        if (Style.Lanes.at(lane).Key == key)
            return lane;
    }
    return int(Style.Lanes.size());
}

// The reverse of LaneOf for named lanes; the extra lane and numbers out of range give an empty
// key.
QString TVpDayPainter::LaneKey(int lane) const
{
    return lane >= 0 && lane < Style.Lanes.size() ? Style.Lanes.at(lane).Key : QString();
}

// Wide enough for a two-digit hour beside two-digit minutes, or for the row of corner buttons if
// that is wider.
int TVpDayPainter::RowHeadWidth() const
{
    const int natural = QFontMetrics(Style.HourFont).horizontalAdvance(QStringLiteral("00"))
                        + QFontMetrics(Style.MinuteFont).horizontalAdvance(QStringLiteral("00"))
                        + 16;
    return std::max(natural, Style.CornerButtons * Style.CornerButtonSize + 6);
}

// Splits the area into corner, heading, row heads and grid, then the grid into days and lanes.
// Painting, block placement and hit testing all work from this result, so they agree on where
// things are as long as they get the same geometry.
TVpDayGeometry TVpDayPainter::Geometry(const QRect &area) const
{
    TVpDayGeometry g;
    g.area = area;
    // Limited to the area, so a very small widget gives empty parts and not negative sizes.
    const int headWidth = std::min(RowHeadWidth(), area.width());
    const int headHeight = std::min(HeadingHeight(), area.height());
    g.corner = QRect(area.left(), area.top(), headWidth, headHeight);
    g.heading = QRect(area.left() + headWidth, area.top(), area.width() - headWidth, headHeight);
    g.rowHeads = QRect(area.left(), area.top() + headHeight, headWidth, area.height() - headHeight);
    g.grid = QRect(g.heading.left(), g.rowHeads.top(), g.heading.width(), g.rowHeads.height());
    const int days = std::clamp(NumDays, 1, 7);
    for (int d = 0; d < days; ++d) {
        // Each edge is computed from the full width, so rounding leaves no gap or overlap: 100
        // pixels for 7 days give edges 0, 14, 28, 42, 57, 71, 85 and 100.
        const int left = g.grid.left() + g.grid.width() * d / days;
        const int right = g.grid.left() + g.grid.width() * (d + 1) / days;
        g.dayColumns.append(QRect(left, g.grid.top(), right - left, g.grid.height()));
        // laneColumns stays empty without lanes; Blocks, HitTest and the painting steps test its
        // size to tell the two layouts apart.
        if (Style.Lanes.isEmpty())
            continue;
        QList<QRect> lanes;
        const int count = LaneCount();
        for (int lane = 0; lane < count; ++lane) {
            const int laneLeft = left + (right - left) * lane / count;
            const int laneRight = left + (right - left) * (lane + 1) / count;
            lanes.append(QRect(laneLeft, g.grid.top(), laneRight - laneLeft, g.grid.height()));
        }
        g.laneColumns.append(lanes);
    }
    g.rowCount = VpTime::RowsPerDay(Granularity);
    g.scale.granularity = Granularity;
    g.scale.rowHeight = RowHeight();
    // A TopRow kept from a finer granularity may lie past the last row of a coarser one, so it is
    // clamped here.
    g.scale.topRow = std::clamp(TopRow, 0, g.rowCount - 1);
    g.scale.gridTop = g.grid.top();
    // Rounds up, so a row cut off at the bottom is painted too: 405 pixels with rows of 20 give 21
    // rows.
    const int fit = (g.grid.height() + g.scale.rowHeight - 1) / g.scale.rowHeight;
    // No more rows than the day has left below topRow.
    g.visibleRows = std::clamp(fit, 0, g.rowCount - g.scale.topRow);
    return g;
}

// Rounds down, unlike visibleRows in Geometry: 405 pixels below the heading hold 20 whole rows of
// 20. A heading taller than the area gives 0.
int TVpDayPainter::WholeRowsIn(const QRect &area) const
{
    return std::max(0, (area.height() - std::min(HeadingHeight(), area.height())) / RowHeight());
}

// Collects the events of each shown day with their minutes and lane, then places the events of
// each lane on their own, so overlaps in one lane do not narrow another. An event that runs over
// midnight gets a block on each day it touches.
QList<TVpDayPainter::TBlock> TVpDayPainter::Blocks(const TVpDayGeometry &geometry,
                                                   const QList<TVpEvent *> &events,
                                                   const TVpPaintState &state) const
{
    QList<TBlock> blocks;
    for (int d = 0; d < geometry.dayColumns.size(); ++d) {
        const QDate date = FirstDate.addDays(d);
        QList<TVpEvent *> dayEvents;
        QList<QPair<double, double>> minutes;
        QList<int> lanes;
        for (TVpEvent *event : events) {
            if (event->Deleted())
                continue;
            TWallClock start = event->Start();
            TWallClock end = event->End();
            // The dragged event is shown at the drag position with its own length, without
            // changing the event. An inverted event is dragged as an empty one.
            if (event == state.dragged && state.dragStart.isValid()) {
                const TWallClock dragStart = TWallClock::FromLocal(state.dragStart);
                end = dragStart.AddSecs(std::max<qint64>(0, start.SecsTo(end)));
                start = dragStart;
            }
            double from = 0, to = 0;
            if (!start.IsValid() || !DayPart(start, end, date, from, to))
                continue;
            dayEvents.append(event);
            minutes.append({from, to});
            // While dragging, the lane under the pointer replaces the event's own; a negative
            // dragLane leaves it where it belongs.
            lanes.append(event == state.dragged && state.dragLane >= 0 ? state.dragLane : LaneOf(*event));
        }
        for (int lane = 0; lane < LaneCount(); ++lane) {
            QList<int> members;
            QList<TVpSpan> spans;
            for (int i = 0; i < dayEvents.size(); ++i) {
                if (lanes.at(i) != lane)
                    continue;
                // PlaceSideBySide answers in the order of spans, so members remembers which entry
                // of dayEvents each answer belongs to. Minutes are turned back into whole seconds
                // for it.
                members.append(i);
                // A colour is a lane too: one specialist's blocks keep to one column.
                spans.append({qint64(minutes[i].first * 60), qint64(minutes[i].second * 60),
                              dayEvents.at(i)->RecordID(), dayEvents.at(i)->Category()});
            }
            if (members.isEmpty())
                continue;
            const QList<TVpPlacement> placements = PlaceSideBySide(spans);
            const bool own = geometry.laneColumns.size() > d;
            const QRect column = own ? geometry.laneColumns.at(d).at(lane) : geometry.dayColumns.at(d);
            // Lanes are narrow and get fixed margins of 2 pixels left and 1 right; a plain day
            // column keeps the style's gutter free and 2 pixels on the right.
            const int gutter = own ? 2 : Style.Gutter;
            const int left = column.left() + gutter;
            const int width = std::max(1, column.width() - gutter - (own ? 1 : 2));
            for (int m = 0; m < members.size(); ++m) {
                const int i = members.at(m);
                const TVpPlacement &p = placements.at(m);
                // Edges are computed from the full width, so neighbours meet exactly: at width
                // 100, column 1 of 3 with span 2 runs from 33 to 100.
                const int x0 = left + width * p.column / p.columns;
                const int x1 = left + width * (p.column + p.span) / p.columns;
                const int y0 = int(std::lround(geometry.scale.MinuteToY(minutes[i].first)));
                int y1 = int(std::lround(geometry.scale.MinuteToY(minutes[i].second)));
                // Short and empty events keep 4 pixels, so they can still be seen and clicked.
                y1 = std::max(y1, y0 + 4);
                // A QRect made from two points includes both, hence the 1 taken off right and
                // bottom.
                blocks.append({dayEvents.at(i), date, QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1))});
            }
        }
    }
    return blocks;
}

// Finds what lies under a point, from the outside in: corner, heading, row heads, blocks, then the
// empty slot. Date, lane and row are filled in on the way, so a heading hit also carries its date
// and a row head hit its row.
TVpDayPainter::THit TVpDayPainter::HitTest(const TVpDayGeometry &geometry,
                                           const QList<TBlock> &blocks, const QPoint &point) const
{
    THit hit;
    if (!geometry.area.contains(point))
        return hit;
    if (geometry.corner.contains(point)) {
        hit.kind = HitKind::Corner;
        return hit;
    }
    // Only x counts here, so the day is also found for points in the heading above the column.
    for (int d = 0; d < geometry.dayColumns.size(); ++d) {
        const QRect column = geometry.dayColumns.at(d);
        if (point.x() < column.left() || point.x() > column.right())
            continue;
        hit.date = FirstDate.addDays(d);
        for (int lane = 0; d < geometry.laneColumns.size() && lane < geometry.laneColumns.at(d).size(); ++lane) {
            const QRect laneColumn = geometry.laneColumns.at(d).at(lane);
            if (point.x() >= laneColumn.left() && point.x() <= laneColumn.right())
                hit.lane = lane;
        }
    }
    if (geometry.heading.contains(point)) {
        hit.kind = HitKind::Heading;
        return hit;
    }
    // YToRow may answer with a row before or after the day, as in the space below the last row;
    // such a row is not passed on.
    const int row = geometry.scale.YToRow(point.y());
    if (row >= 0 && row < geometry.rowCount)
        hit.row = row;
    if (geometry.rowHeads.contains(point)) {
        hit.kind = HitKind::RowHead;
        return hit;
    }
    // Later blocks are drawn on top, so they are hit first.
    for (auto it = blocks.crbegin(); it != blocks.crend(); ++it) {
        // A block of a scrolled day can reach above the grid, where it is not painted, so the grid
        // has to contain the point as well.
        if (it->rect.contains(point) && geometry.grid.contains(point)) {
            hit.kind = HitKind::Event;
            hit.event = it->event;
            hit.date = it->date;
            return hit;
        }
    }
    // Below the last row there is a date but no row, so that space is not a slot.
    if (hit.date.isValid() && hit.row >= 0)
        hit.kind = HitKind::Slot;
    return hit;
}

// A holiday goes before a weekend, and both go before the working hours.
QColor TVpDayPainter::SlotColor(const QDate &date, int row) const
{
    const TVpTimeSlotColors &colors = Style.TimeSlotColors;
    if (Style.Holidays.contains(date))
        return colors.Holiday;
    // Qt counts Monday as 1, so this takes in Saturday (6) and Sunday (7).
    if (date.dayOfWeek() >= Qt::Saturday)
        return colors.Weekend;
    const int minute = row * VpTime::GranularityMinutes(Granularity);
    // The end hour is exclusive: 9 to 17 with 15-minute rows makes rows 36 to 67 active.
    const bool inRange = minute >= Style.ActiveStartHour * 60 && minute < Style.ActiveEndHour * 60;
    return inRange ? colors.Active : colors.Inactive;
}

// Paints from back to front: slots, row heads and heading first, then, clipped to the grid, the
// blocks, the selection and the line of the current time. The painter's state is restored at the
// end.
void TVpDayPainter::Paint(QPainter &painter, const QRect &area, const QList<TVpEvent *> &events,
                          const TVpPaintState &state) const
{
    const TVpDayGeometry g = Geometry(area);
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, Style.Color);
    PaintSlots(painter, g, state);
    PaintRowHeads(painter, g);
    // Comes after the row heads: the number of a partly scrolled hour starts above the grid, and
    // filling the corner covers that part.
    PaintHeading(painter, g);

    // From here on nothing may run into the heading or row heads, which are already painted.
    painter.setClipRect(g.grid);
    painter.setFont(Style.Font);
    // Has to follow setFont and come before the first block, whose text is fitted with this font.
    m_texts->UseFont(painter.font());
    const TBlockPaint shared(Style);
    const QList<TBlock> blocks = Blocks(g, events, state);
    // A block without an entry gets 0, which PaintBlock takes as no number. The date is part of
    // the key because one event may have blocks on several days.
    const auto note = [&state](const TBlock &block) { return state.noteNumbers.value({block.event, block.date}); };
    for (const TBlock &block : blocks) {
        if (block.event != state.active && block.event != state.dragged)
            PaintBlock(painter, shared, block, false, false, note(block));
    }
    // A second pass puts the active and the dragged block above the others they may overlap.
    for (const TBlock &block : blocks) {
        if (block.event == state.active || block.event == state.dragged)
            PaintBlock(painter, shared, block, block.event == state.active, block.event == state.dragged,
                       note(block));
    }
    PaintSelection(painter, g, state);
    if (state.now.isValid())
        PaintNowLine(painter, g, state.now);
    painter.restore();
}

void TVpDayPainter::PaintSelection(QPainter &painter, const TVpDayGeometry &g,
                                   const TVpPaintState &state) const
{
    const qint64 day = FirstDate.daysTo(state.selectedDate);
    // Nothing is drawn without a selected row or when the selected day is not among those shown.
    if (state.selectedRow < 0 || day < 0 || day >= g.dayColumns.size())
        return;
    // Over the blocks, so the keyboard's slot stays in sight on a full day.
    const QRect column = g.dayColumns.at(int(day));
    // Spans the whole day, across its lanes, since the selection knows a date and a row but no
    // lane.
    const QRect slot(column.left(), g.scale.RowToY(state.selectedRow), column.width(), g.scale.rowHeight);
    QColor veil = Style.SelectionColor;
    // Mostly see-through, so the text of a block below can still be read.
    veil.setAlpha(90);
    painter.fillRect(slot, veil);
    painter.setPen(QPen(Style.SelectionColor, 2));
    painter.setBrush(Qt::NoBrush);
    // Moved in by one pixel, so the pen of width 2 stays inside the slot.
    painter.drawRect(slot.adjusted(1, 1, -1, -1));
}

void TVpDayPainter::PaintHeading(QPainter &painter, const TVpDayGeometry &g) const
{
    painter.fillRect(g.corner, Style.HeadColor);
    painter.fillRect(g.heading, Style.HeadColor);
    painter.setFont(Style.HeadingFont);
    const QLocale locale;
    const int titles = Style.Lanes.isEmpty() ? 0 : LaneTitleHeight();
    for (int d = 0; d < g.dayColumns.size(); ++d) {
        const QRect column = g.dayColumns.at(d);
        // The date keeps the upper part of the heading; the band of lane titles below it has no
        // height when there are no lanes.
        const QRect cell(column.left(), g.heading.top(), column.width(), g.heading.height() - titles);
        const QDate date = FirstDate.addDays(d);
        painter.setPen(date == QDate::currentDate() ? QColor(0, 0, 160) : QColor(Qt::black));
        const QString text = locale.toString(date, Style.HeadingFormat);
        painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                         QFontMetrics(Style.HeadingFont).elidedText(text, Qt::ElideRight,
                                                                   cell.width() - 4));
        painter.setPen(Style.LineColor);
        painter.drawLine(column.left(), g.heading.top(), column.left(), g.heading.bottom());
        if (d < g.laneColumns.size())
            PaintLaneTitles(painter, g.laneColumns.at(d), QRect(column.left(), cell.bottom() + 1, column.width(), titles));
        // PaintLaneTitles has switched to the smaller font, so the next day's date needs its own
        // font back.
        painter.setFont(Style.HeadingFont);
    }
    painter.setPen(Style.LineColor);
    painter.drawLine(g.area.left(), g.heading.bottom(), g.area.right(), g.heading.bottom());
}

void TVpDayPainter::PaintLaneTitles(QPainter &painter, const QList<QRect> &lanes, const QRect &band) const
{
    painter.setFont(Style.Font);
    const QFontMetrics metrics(Style.Font);
    for (int lane = 0; lane < lanes.size(); ++lane) {
        const QRect cell(lanes.at(lane).left(), band.top(), lanes.at(lane).width(), band.height());
        // The last lane may have no entry in Style.Lanes: it holds the events that match no key,
        // and gets a dash and no colour bar.
        const bool named = lane < Style.Lanes.size();
        // Headed by the person's colour, as their blocks are.
        if (named)
            painter.fillRect(QRect(cell.left() + 1, cell.bottom() - 3, cell.width() - 1, 4),
                             CategoryColor(Style, Style.Lanes.at(lane).Category));
        painter.setPen(Qt::black);
        const QString title = named ? Style.Lanes.at(lane).Title : QStringLiteral("\u2013");
        // The lowest 4 pixels are left to the colour bar.
        painter.drawText(cell.adjusted(2, 0, -2, -4), Qt::AlignCenter,
                         metrics.elidedText(title, Qt::ElideRight, cell.width() - 4));
        painter.setPen(Style.LineColor);
        painter.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
    }
    painter.drawLine(band.left(), band.top(), band.right(), band.top());
}

// font, or smaller down to the paper's smallest text, so a line of it is
// at most height high.
static QFont FontWithin(const QFont &font, int height)
{
    QFont smaller = font;
    // QFontInfo gives a size in pixels even for a font set in points. The loop shrinks it pixel by
    // pixel and stops at the smallest size, so the result may still be higher than asked for.
    for (int pixels = QFontInfo(font).pixelSize();
         QFontMetrics(smaller).height() > height && pixels > MinPaperTextPixels;)
        smaller.setPixelSize(--pixels);
    return smaller;
}

void TVpDayPainter::PaintRowHeads(QPainter &painter, const TVpDayGeometry &g) const
{
    painter.fillRect(g.rowHeads, Style.HeadColor);
    const int minutesPerRow = VpTime::GranularityMinutes(Granularity);
    // One row per hour at the 60-minute setting, twelve at 5 minutes.
    const int rowsPerHour = std::max(1, 60 / minutesPerRow);
    const int rowHeight = g.scale.rowHeight;
    // Rows of a fixed height (a page's) lower than their numbers: smaller
    // numbers, and minutes only on every so many rows, so no number runs
    // into the next. Rows made from the fonts keep them.
    const bool squeezed = FixedRowHeight > 0;
    // An hour number may use the height of all rows of its hour, a minute number only that of one
    // row.
    const QFont hourFont = squeezed ? FontWithin(Style.HourFont, rowHeight * rowsPerHour) : Style.HourFont;
    const QFont minuteFont = squeezed ? FontWithin(Style.MinuteFont, rowHeight) : Style.MinuteFont;
    // Rounds up to whole rows: a font 16 high on rows of 6 needs 3, so 5-minute rows are labelled
    // 00, 15, 30 and 45.
    const int minuteStep = (QFontMetrics(minuteFont).height() + rowHeight - 1) / std::max(1, rowHeight);
    const int minuteWidth = QFontMetrics(minuteFont).horizontalAdvance(QStringLiteral("00")) + 4;
    // Only left and width of this rectangle are used; the height is set for each hour.
    const QRect hourColumn(g.rowHeads.left(), 0, g.rowHeads.width() - minuteWidth - 4, 0);
    const int last = g.scale.topRow + g.visibleRows;
    // Start at the first row of the hour so a partly scrolled hour still gets its number.
    for (int row = g.scale.topRow - g.scale.topRow % rowsPerHour; row < last; ++row) {
        const int minute = row * minutesPerRow;
        const int y = g.scale.RowToY(row);
        const bool hourStart = minute % 60 == 0;
        // Rows above topRow are visited just for their hour number: with 15-minute rows and topRow
        // 38 the loop starts at row 36, which draws the 9, but no lines or minutes until 38.
        if (row >= g.scale.topRow) {
            // Counted from the start of the hour, so each hour begins with 00 whatever the step.
            if ((row % rowsPerHour) % minuteStep == 0) {
                painter.setFont(minuteFont);
                painter.setPen(Qt::black);
                painter.drawText(QRect(g.rowHeads.right() - minuteWidth - 2, y, minuteWidth, rowHeight * minuteStep),
                                 Qt::AlignRight | Qt::AlignTop,
                                 QStringLiteral("%1").arg(minute % 60, 2, 10, QLatin1Char('0')));
            }
            painter.setPen(Style.LineColor);
            // The line of a full hour runs under the hour number too, the others only beside the
            // minutes.
            const int lineLeft = hourStart ? g.rowHeads.left() + 4 : g.rowHeads.right() - minuteWidth;
            painter.drawLine(lineLeft, y, g.rowHeads.right() - 2, y);
        }
        if (hourStart) {
            painter.setFont(hourFont);
            painter.setPen(Qt::black);
            // At least as high as the font, since drawText cuts off what leaves its rectangle.
            const int height = std::max(rowHeight * rowsPerHour, QFontMetrics(hourFont).height());
            painter.drawText(QRect(hourColumn.left(), y, hourColumn.width(), height),
                             Qt::AlignRight | Qt::AlignTop, QString::number(minute / 60));
        }
    }
    painter.setPen(Style.LineColor);
    painter.drawLine(g.rowHeads.topRight(), g.rowHeads.bottomRight());
}

void TVpDayPainter::PaintSlots(QPainter &painter, const TVpDayGeometry &g,
                               const TVpPaintState &state) const
{
    const int last = g.scale.topRow + g.visibleRows;
    for (int d = 0; d < g.dayColumns.size(); ++d) {
        const QRect column = g.dayColumns.at(d);
        const QDate date = FirstDate.addDays(d);
        for (int row = g.scale.topRow; row < last; ++row) {
            const QRect slot(column.left(), g.scale.RowToY(row), column.width(), g.scale.rowHeight);
            const bool selected = date == state.selectedDate && row == state.selectedRow;
            // The selected slot is filled here as background; PaintSelection marks it again above
            // the blocks.
            painter.fillRect(slot, selected ? Style.SelectionColor : SlotColor(date, row));
        }
        painter.setPen(Style.LineColor);
        // One line more than there are rows, to close the last one at the bottom.
        for (int row = g.scale.topRow; row <= last; ++row) {
            const int y = g.scale.RowToY(row);
            painter.drawLine(column.left(), y, column.right(), y);
        }
        if (d < g.laneColumns.size()) {
            for (const QRect &lane : g.laneColumns.at(d))
                painter.drawLine(lane.left(), g.grid.top(), lane.left(), g.grid.bottom());
        } else {
            // Marks off the strip that Blocks leaves free at the left of a day without lanes.
            painter.drawLine(column.left() + Style.Gutter - 1, g.grid.top(),
                             column.left() + Style.Gutter - 1, g.grid.bottom());
        }
        // The darker line between days comes last, because the row lines start on the same pixel
        // column.
        painter.setPen(QPen(Style.LineColor.darker(150)));
        painter.drawLine(column.topLeft(), column.bottomLeft());
    }
}

QRect TVpDayPainter::TextRect(const QRect &r, int lineHeight) const
{
    // Short and narrow blocks give their padding to the text; none of it leaves the block.
    const int stripe = std::min(5, r.width());
    const int pad = r.height() >= lineHeight + 4 ? 2 : 0;
    const int side = r.width() >= 40 ? 3 : 1;
    // A block of 100 by 30 with such lines leaves 89 by 26 for text: 8 off the left for stripe and
    // side, 3 off the right.
    return r.adjusted(stripe + side, pad, -side, -pad);
}

// Tells how many leading characters have to be shown whole. With the name "Anna", the text "Anna,
// 30 min" gives 4, while "Lunch" does not start with it and counts in full, 5. Callers check first
// that BlockName is set.
qsizetype TVpDayPainter::NameLength(const TVpEvent &event) const
{
    const QString text = event.Description();
    const QString name = BlockName(event);
    return text.startsWith(name) ? name.size() : text.size();
}

// Finds the blocks too small to show their name, so they can be given note numbers before
// painting. It uses the font, text rectangle and name length that PaintBlock uses; if one of them
// changes in only one place, the two no longer agree on what fits.
QList<TVpDayPainter::TBlock> TVpDayPainter::Unnamed(QPainter &painter, const QList<TBlock> &blocks) const
{
    QList<TBlock> unnamed;
    // Without BlockName there is no name that has to show, so the list stays empty.
    if (!BlockName)
        return unnamed;
    painter.save();
    painter.setFont(Style.Font);
    m_texts->UseFont(painter.font());
    const int lineHeight = QFontMetrics(Style.Font).height();
    for (const TBlock &block : blocks) {
        const QString text = block.event->Description();
        // A blank description has nothing to lose and needs no number. The null painter makes this
        // a test of the fit without drawing.
        if (!text.trimmed().isEmpty()
            && !m_texts->DrawWhole(nullptr, TextRect(block.rect, lineHeight), text, NameLength(*block.event)))
            unnamed.append(block);
    }
    painter.restore();
    return unnamed;
}

// Builds one block from back to front: fill, category stripe, hatching, frame, text. ghost is the
// block being dragged, which lets the grid show through.
void TVpDayPainter::PaintBlock(QPainter &painter, const TBlockPaint &shared, const TBlock &block, bool active,
                               bool ghost, int note) const
{
    const TBlockPaint::TColours &colours = shared.Of(block.event->Category());
    const QColor &base = colours.base;
    const QRect r = block.rect;
    painter.save();
    if (ghost)
        painter.setOpacity(0.75);
    painter.fillRect(r, active ? colours.activeFill : colours.fill);
    // The same width as in TextRect, which keeps the text clear of the stripe.
    const int stripe = std::min(5, r.width());
    painter.fillRect(QRect(r.left(), r.top(), stripe, r.height()), base);
    // What the planner shows here is not what is stored: hatched, framed in dashes.
    const bool notStored = block.event->NotStored();
    if (notStored)
        painter.fillRect(r, QBrush(Style.NotStoredColor, Qt::BDiagPattern));
    // Not stored goes before active here, so selecting such an event does not hide its warning
    // colour.
    const QColor frame = notStored ? Style.NotStoredColor : active ? QColor(Qt::black) : colours.frame;
    painter.setPen(QPen(frame, active || notStored ? 2 : 1, ghost || notStored ? Qt::DashLine : Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // The inset keeps the frame inside the block: a pen of 2 reaches one pixel to each side, and a
    // pen of 1 draws one pixel past the rectangle's width and height.
    painter.drawRect(active || notStored ? r.adjusted(1, 1, -1, -1) : r.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    // Intersects with the clip set by Paint; replacing it would let a partly scrolled block write
    // over the heading.
    painter.setClipRect(r, Qt::IntersectClip);
    const QRect text = TextRect(r, shared.lineHeight);
    const QString description = block.event->Description();
    // On paper the name shows whole, or the block's number leads to it in the notes.
    if (note > 0)
        m_texts->DrawWhole(&painter, text, QString::number(note), QString::number(note).size());
    else if (!BlockName || !m_texts->DrawWhole(&painter, text, description, NameLength(*block.event)))
        m_texts->Draw(painter, text, description);
    // Also takes back the opacity and the block's clip, which the next block must not inherit.
    painter.restore();
}

void TVpDayPainter::PaintNowLine(QPainter &painter, const TVpDayGeometry &g, const QDateTime &now) const
{
    const qint64 day = FirstDate.daysTo(now.date());
    // Nothing to draw when today is not among the shown days.
    if (day < 0 || day >= g.dayColumns.size())
        return;
    const QTime time = now.time();
    // Seconds count as a fraction of a minute, so the line also moves within a minute where rows
    // are high enough.
    const double minute = time.hour() * 60 + time.minute() + time.second() / 60.0;
    const int y = int(std::lround(g.scale.MinuteToY(minute)));
    // The current time may be scrolled out of view or lie below the visible rows.
    if (y < g.grid.top() || y > g.grid.bottom())
        return;
    const QRect column = g.dayColumns.at(int(day));
    painter.setPen(QPen(Style.NowLineColor, 2));
    painter.drawLine(column.left(), y, column.right(), y);
    painter.setBrush(Style.NowLineColor);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(column.left() + 3, y), 4, 4);
}
