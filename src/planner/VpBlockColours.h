// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

struct TVpDayViewStyle;

// Colours of an appointment block that stand apart from the slots behind
// it, whatever colour its category has.

// How far (ColourDistance) a block's fill stays from every slot colour.
constexpr double MinBlockContrast = 80;

// The fill of a block of colour base: washed towards white (less for the
// active block) only as far as it stays MinBlockContrast from every slot
// colour of style; the wash that keeps it farthest when none does.
QColor BlockFill(const TVpDayViewStyle &style, const QColor &base, bool active);

// The frame: light colours get a much darker one, so the edge shows on
// light slots.
QColor BlockFrame(const QColor &base);
