// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/PictureBlend.h"

#include <QImage>

// Blends the mask into the target byte by byte, after bringing both to the same three-byte pixel
// layout.
void PictureBlend(QImage &target, const QImage &mask, int width, int rows)
{
    if (target.format() != QImage::Format_RGB888)
        target = target.convertToFormat(QImage::Format_RGB888);
    const QImage maskBytes = mask.convertToFormat(QImage::Format_RGB888);

    const int w = qMin(width, qMin(target.width(), maskBytes.width()));
    const int n = qMin(rows, qMin(target.height(), maskBytes.height()));
    for (int y = 0; y < n; ++y) {
        uchar *t = target.scanLine(y);
        const uchar *m = maskBytes.constScanLine(y);
        // Mask 128 on target 200 gives 25728 / 256, cut to 100. The result never exceeds 255, so
        // it fits the byte.
        for (int x = 0; x < 3 * w; ++x)
            t[x] = uchar(((256 - m[x]) * t[x] + m[x]) / 256);
    }
}
