// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

// A font of the named family at a size in pixels, as the windows were drawn.
// Where the family is missing (the Windows faces), the metric-compatible
// Liberation faces and then DejaVu stand in.
QFont PixelFont(const QString &family, int pixels, bool bold = false);
