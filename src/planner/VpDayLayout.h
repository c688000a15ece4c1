// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QTime>

// Pure geometry of the day view, shared by the widget and by printing:
// the mapping between times of day and rows/pixels for the seven slot sizes,
// and the placement of overlapping appointments side by side.

namespace VpTime {

constexpr int GranularityCount = 7;
// The position the designed planner starts with (15 minutes).
constexpr int DefaultGranularity = 3;
constexpr int MinutesPerDay = 24 * 60;

// Slot length in minutes of slider position 0..6 (5, 6, 10, 15, 20, 30, 60);
// any other position gives the default 15 minutes.
int GranularityMinutes(int position);
int RowsPerDay(int position);
// The row holding the given time of day.
int RowOfTime(const QTime &time, int position);
QTime RowStartTime(int row, int position);

} // namespace VpTime

// Rows of one day laid out vertically: row topRow starts at pixel gridTop and
// every row is rowHeight pixels high.
struct TVpRowScale
{
    int granularity = VpTime::DefaultGranularity;
    int rowHeight = 20;
    int topRow = 0;
    int gridTop = 0;

    int MinutesPerRow() const { return VpTime::GranularityMinutes(granularity); }
    // Pixel of a moment given in minutes since midnight (fractions allowed).
    double MinuteToY(double minuteOfDay) const;
    int RowToY(int row) const { return gridTop + (row - topRow) * rowHeight; }
    // Row under pixel y; may lie outside 0..RowsPerDay-1.
    int YToRow(int y) const;
};

// One item to place: a time span in any unit, start inclusive, end exclusive.
// An empty or inverted span still takes one unit, so it stays visible. The
// id orders items with the same span; items of one lane (0 or more, e.g. a
// colour) keep to one column where they can, so moving one item does not
// push the others of a crowded day from column to column.
struct TVpSpan
{
    qint64 start = 0;
    qint64 end = 0;
    qint64 id = 0;
    int lane = -1;
};

// Where an item goes in its group of overlapping items: the group is split
// into `columns` equal sub-columns; the item starts in `column` and is
// `span` sub-columns wide (it widens over neighbours that are free for its
// whole length).
struct TVpPlacement
{
    int column = 0;
    int span = 1;
    int columns = 1;

    bool operator==(const TVpPlacement &other) const = default;
};

// Places every span; the result depends only on the spans, never on their
// order in the input, and lists them in that order. Lanes take the left
// columns of a group in lane order; items without a lane, or whose lane's
// column is taken, fill the columns after them. Among those, earlier items
// go left, and of two items starting together the longer one, then the
// lower id.
QList<TVpPlacement> PlaceSideBySide(const QList<TVpSpan> &spans);
