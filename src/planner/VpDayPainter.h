// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpDayLayout.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QPainter;
class TVpBlockTexts;
class TVpEvent;

// Slot colours: inside the working range, outside it, weekday and weekend
// days outside any range rule, and holidays.
struct TVpTimeSlotColors
{
    QColor Active{255, 255, 225};
    QColor Inactive{255, 255, 128};
    QColor Weekday{255, 255, 225};
    QColor Weekend{192, 192, 192};
    QColor Holiday{255, 128, 255};
};

// A column of its own in every day for one person (e.g. a specialist):
// events whose lane field holds Key go there.
struct TVpLane
{
    QString Key;
    QString Title;
    int Category = -1; // its colour, and the colour an event takes when dropped there
};

// Everything about how the day view looks; the screen and the print engine
// each keep one.
struct TVpDayViewStyle
{
    TVpDayViewStyle();

    QFont Font;        // appointment text
    QFont HeadingFont; // column heading
    QFont HourFont;    // row heads
    QFont MinuteFont;
    QColor Color{128, 128, 128};     // ground around the grid
    QColor HeadColor{240, 240, 240}; // heading and row heads
    QColor LineColor{128, 128, 128};
    QColor SelectionColor{51, 153, 255};
    QColor NowLineColor{220, 0, 0};
    QColor NotStoredColor{200, 0, 0}; // hatching and frame of a block whose write failed
    TVpTimeSlotColors TimeSlotColors;
    // The working range in whole hours: [ActiveStartHour, ActiveEndHour).
    int ActiveStartHour = 8;
    int ActiveEndHour = 16;
    QSet<QDate> Holidays;
    int Gutter = 7;               // free strip left of the blocks in each day column
    QString HeadingFormat = QStringLiteral("dd-MMM-yyyy");
    // Room kept in the top-left corner for the navigation buttons.
    int CornerButtons = 5;
    int CornerButtonSize = 18;
    // Colour categories 0..9.
    QList<QColor> CategoryColors;
    QColor NoCategoryColor{160, 160, 160};
    // Empty: the events of a day share its column. Otherwise each day is
    // split into these lanes, left to right, and one more for events whose
    // user field LaneField matches none.
    QList<TVpLane> Lanes;
    int LaneField = 1;
};

// The block colour of a category (the neutral colour outside 0..9).
QColor CategoryColor(const TVpDayViewStyle &style, int category);

// Where everything is for one area.
struct TVpDayGeometry
{
    QRect area;
    QRect corner;
    QRect heading;
    QRect rowHeads;
    QRect grid;
    QList<QRect> dayColumns; // heading excluded, full grid height
    QList<QList<QRect>> laneColumns; // per day, when the style has lanes
    TVpRowScale scale;
    int rowCount = 0;        // rows of a day
    int visibleRows = 0;     // whole or partly visible rows from scale.topRow
};

// What is drawn besides the events.
struct TVpPaintState
{
    const TVpEvent *active = nullptr;
    QDate selectedDate;
    int selectedRow = -1;
    QDateTime now;                 // invalid: no current-time line
    const TVpEvent *dragged = nullptr;
    QDateTime dragStart;           // where the dragged event is shown
    int dragLane = -1;             // and in which lane (-1: its own)
    // Paper: the blocks (event and day) that show a note's number instead
    // of their text.
    QHash<std::pair<const TVpEvent *, QDate>, int> noteNumbers;
};

// Draws the day planner for a date range into any rectangle and answers the
// geometry questions of the widget. Not a widget: the print engine uses it
// the same way.
class TVpDayPainter
{
public:
    TVpDayPainter();

    TVpDayViewStyle Style;
    QDate FirstDate = QDate::currentDate();
    int NumDays = 1;
    int Granularity = VpTime::DefaultGranularity;
    int TopRow = 0;
    int FixedRowHeight = 0; // 0: from the fonts
    // Paper: the start of an event's text its block shows whole (a client's
    // name), in smaller text where needed; unset, the screen's way: cut
    // text ends in "…" and the tip tells the rest.
    std::function<QString(const TVpEvent &)> BlockName;

    int RowHeight() const;
    int HeadingHeight() const;
    int RowHeadWidth() const;
    TVpDayGeometry Geometry(const QRect &area) const;
    // Rows that fit in the grid of the area without being cut.
    int WholeRowsIn(const QRect &area) const;

    struct TBlock {
        TVpEvent *event = nullptr;
        QDate date;
        QRect rect;
    };
    // The blocks of the events (one per day an event touches), placed side
    // by side where they overlap; rectangles may reach outside the grid.
    QList<TBlock> Blocks(const TVpDayGeometry &geometry, const QList<TVpEvent *> &events,
                         const TVpPaintState &state = {}) const;

    enum class HitKind { None, Corner, Heading, RowHead, Slot, Event };
    struct THit {
        HitKind kind = HitKind::None;
        QDate date;
        int row = -1;
        int lane = -1; // with lanes: the lane under the point
        TVpEvent *event = nullptr;
    };
    // Paper: the blocks that cannot show their BlockName whole, with the
    // painter's font (set to the style's) as Paint uses it.
    QList<TBlock> Unnamed(QPainter &painter, const QList<TBlock> &blocks) const;

    THit HitTest(const TVpDayGeometry &geometry, const QList<TBlock> &blocks,
                 const QPoint &point) const;

    void Paint(QPainter &painter, const QRect &area, const QList<TVpEvent *> &events,
               const TVpPaintState &state = {}) const;

    // Columns in a day: one per lane and the one for the rest, or 1 without lanes.
    int LaneCount() const { return Style.Lanes.isEmpty() ? 1 : int(Style.Lanes.size()) + 1; }
    // The lane the event belongs to (0 without lanes).
    int LaneOf(const TVpEvent &event) const;
    // The key a lane stands for (empty for the rest).
    QString LaneKey(int lane) const;

private:
    int LaneTitleHeight() const;
    void PaintHeading(QPainter &painter, const TVpDayGeometry &geometry) const;
    void PaintLaneTitles(QPainter &painter, const QList<QRect> &lanes, const QRect &band) const;
    void PaintRowHeads(QPainter &painter, const TVpDayGeometry &geometry) const;
    void PaintSlots(QPainter &painter, const TVpDayGeometry &geometry,
                    const TVpPaintState &state) const;
    struct TBlockPaint;
    void PaintBlock(QPainter &painter, const TBlockPaint &shared, const TBlock &block, bool active,
                    bool ghost, int note) const;
    // Where a block's text goes.
    QRect TextRect(const QRect &block, int lineHeight) const;
    // How much of the event's text its block shows whole on paper.
    qsizetype NameLength(const TVpEvent &event) const;
    void PaintSelection(QPainter &painter, const TVpDayGeometry &geometry,
                        const TVpPaintState &state) const;
    void PaintNowLine(QPainter &painter, const TVpDayGeometry &geometry, const QDateTime &now) const;
    QColor SlotColor(const QDate &date, int row) const;

    std::shared_ptr<TVpBlockTexts> m_texts;
};
