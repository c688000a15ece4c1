// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpBlockColours.h"

#include "base/ColourContrast.h"
#include "planner/VpDayPainter.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Derives an appointment block's fill and frame from its base colour. BlockFill tries ever weaker
// washes towards white, measuring each against the nearest slot colour, and BlockFrame darkens the
// base by its brightness.
QColor Washed(const QColor &colour, double share)
{
    const auto mix = [share](int channel) { return int(channel + (255 - channel) * share + 0.5); };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

double NearestSlot(const TVpTimeSlotColors &colours, const QColor &colour)
{
    double nearest = 1e9;
    for (const QColor &slot : {colours.Active, colours.Inactive, colours.Weekday, colours.Weekend, colours.Holiday})
        nearest = std::min(nearest, ColourDistance(slot, colour));
    return nearest;
}

} // namespace

QColor BlockFill(const TVpDayViewStyle &style, const QColor &base, bool active)
{
    const double first = active ? 0.35 : 0.6;
    QColor best;
    double bestDistance = -1;
    // An active block tries 0.35, 0.25, 0.15 and 0.05; others go from 0.6 to about 0, where
    // rounding may land just below zero, hence the slack and the clamp.
    for (double share = first; share > -0.01; share -= 0.1) {
        const QColor fill = Washed(base, std::max(0.0, share));
        const double distance = NearestSlot(style.TimeSlotColors, fill);
        if (distance >= MinBlockContrast)
            return fill;
        if (distance > bestDistance) {
            best = fill;
            bestDistance = distance;
        }
    }
    return best;
}

QColor BlockFrame(const QColor &base)
{
    // Yellow (255, 255, 0) gives 225 and the strong darkening; blue (0, 0, 255) gives 29 and the
    // mild one.
    const int luma = (299 * base.red() + 587 * base.green() + 114 * base.blue()) / 1000;
    return luma > 140 ? base.darker(230) : base.darker(130);
}
