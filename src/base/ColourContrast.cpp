// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ColourContrast.h"

#include <cmath>

namespace {

// Below this the text melts into its ground (white on light grey is about 130).
constexpr double MinTextDistance = 250;

} // namespace

double ColourDistance(const QColor &a, const QColor &b)
{
    const double meanRed = (a.red() + b.red()) / 2.0;
    const double red = a.red() - b.red();
    const double green = a.green() - b.green();
    const double blue = a.blue() - b.blue();
    return std::sqrt((2 + meanRed / 256) * red * red + 4 * green * green
                     + (2 + (255 - meanRed) / 256) * blue * blue);
}

QColor ReadableOn(const QColor &background, const QColor &wanted)
{
    if (ColourDistance(background, wanted) >= MinTextDistance)
        return wanted;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ColourDistance(background, black) >= ColourDistance(background, white) ? black : white;
}
