// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/PixelFont.h"

#include <QStringList>

// Hands Qt an ordered family list, so the fallback happens at font matching; pixels must be above
// zero.
QFont PixelFont(const QString &family, int pixels, bool bold)
{
    QFont font;
    font.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
