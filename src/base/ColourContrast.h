// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// How far apart two colours look to the eye: 0 for the same colour, about
// 765 for black and white (the weighted "redmean" distance).
double ColourDistance(const QColor &a, const QColor &b);

// wanted when it reads well on background, else black or white, whichever
// stands out more: a caption stays readable whatever palette it inherits.
QColor ReadableOn(const QColor &background, const QColor &wanted);
