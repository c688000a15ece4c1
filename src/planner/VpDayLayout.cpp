// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpDayLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace VpTime {

// Converts between times, rows and pixels, and places overlapping spans side by side. A slider
// position gives a slot length, and the row functions and TVpRowScale build on it. PlaceSideBySide
// sorts the spans, cuts them into groups that overlap in a chain, and lets PlaceGroup give out
// columns and then widths.
int GranularityMinutes(int position)
{
    static constexpr int minutes[GranularityCount] = {5, 6, 10, 15, 20, 30, 60};
    if (position < 0 || position >= GranularityCount)
        position = DefaultGranularity;
    return minutes[position];
}

int RowsPerDay(int position)
{
    return MinutesPerDay / GranularityMinutes(position);
}

int RowOfTime(const QTime &time, int position)
{
    const int minute = time.hour() * 60 + time.minute();
    return minute / GranularityMinutes(position);
}

QTime RowStartTime(int row, int position)
{
    // The row after the last is allowed, so the end of the day can be asked for: row 96 of 15
    // minutes is minute 1440, which QTime cannot hold, hence 23:59:59.999.
    const int minute = std::clamp(row, 0, RowsPerDay(position)) * GranularityMinutes(position);
    return minute >= MinutesPerDay ? QTime(23, 59, 59, 999) : QTime(minute / 60, minute % 60);
}

} // namespace VpTime

double TVpRowScale::MinuteToY(double minuteOfDay) const
{
    // With 15-minute rows 20 pixels high, topRow 32 and gridTop 50, 9:00 is row 36 and lands at
    // 130.
    return gridTop + (minuteOfDay / MinutesPerRow() - topRow) * rowHeight;
}

int TVpRowScale::YToRow(int y) const
{
    // Rounds down, not towards zero, so a pixel just above gridTop gives topRow - 1.
    return topRow + static_cast<int>(std::floor(double(y - gridTop) / rowHeight));
}

namespace {

qint64 EffectiveEnd(const TVpSpan &span)
{
    return span.end > span.start ? span.end : span.start + 1;
}

bool Overlap(const TVpSpan &a, const TVpSpan &b)
{
    // Ends are exclusive: a span that starts where another ends does not overlap it.
    return a.start < EffectiveEnd(b) && b.start < EffectiveEnd(a);
}

// Places one group of transitively overlapping items (indices sorted).
void PlaceGroup(const QList<TVpSpan> &spans, const QList<int> &group,
                QList<TVpPlacement> &result)
{
    QList<int> lanes;
    for (int index : group) {
        if (spans.at(index).lane >= 0 && !lanes.contains(spans.at(index).lane))
            lanes.append(spans.at(index).lane);
    }
    std::sort(lanes.begin(), lanes.end());
    // Lanes 2 and 5 reserve columns 0 and 1; the lowest end time marks them as free.
    QList<qint64> columnEnds(lanes.size(), std::numeric_limits<qint64>::min());
    for (int index : group) {
        const TVpSpan &span = spans.at(index);
        int column = int(lanes.indexOf(span.lane));
        if (column < 0 || columnEnds.at(column) > span.start) {
            // The search starts after the reserved columns and takes the first one free at this
            // start, or a new one.
            column = int(lanes.size());
            while (column < columnEnds.size() && columnEnds.at(column) > span.start)
                ++column;
        }
        if (column == columnEnds.size())
            columnEnds.append(EffectiveEnd(span));
        else
            columnEnds[column] = EffectiveEnd(span);
        result[index].column = column;
    }
    const int columns = int(columnEnds.size());
    for (int index : group) {
        TVpPlacement &placement = result[index];
        placement.columns = columns;
        // Widening needs the final columns of the whole group, so it runs as a second pass.
        const auto blocked = [&](int column) {
            return std::any_of(group.begin(), group.end(), [&](int other) {
                return other != index && result.at(other).column == column
                       && Overlap(spans.at(index), spans.at(other));
            });
        };
        while (placement.column + placement.span < columns
               && !blocked(placement.column + placement.span))
            ++placement.span;
    }
}

} // namespace

QList<TVpPlacement> PlaceSideBySide(const QList<TVpSpan> &spans)
{
    QList<TVpPlacement> result(spans.size());
    QList<int> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const TVpSpan &x = spans.at(a);
        const TVpSpan &y = spans.at(b);
        if (x.start != y.start)
            return x.start < y.start;
        if (EffectiveEnd(x) != EffectiveEnd(y))
            return EffectiveEnd(x) > EffectiveEnd(y);
        return x.id < y.id;
    });

    QList<int> group;
    qint64 groupEnd = 0;
    for (int index : order) {
        // Spans 9-10, 9:30-11 and 11-12 make two groups, as the third starts when the first two
        // are over.
        if (!group.isEmpty() && spans.at(index).start >= groupEnd) {
            PlaceGroup(spans, group, result);
            group.clear();
        }
        groupEnd = group.isEmpty() ? EffectiveEnd(spans.at(index))
                                   : std::max(groupEnd, EffectiveEnd(spans.at(index)));
        group.append(index);
    }
    if (!group.isEmpty())
        PlaceGroup(spans, group, result);
    return result;
}
