// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QImage;

// Burns a mask into a picture: both are taken as 24-bit RGB, and for each of
// the first rows rows and each of the 3 * width bytes of a row
//     target := ((256 - mask) * target + mask) div 256.
// A black mask leaves the target as it is; a white one turns it black (0 or 1).
// The target is converted to 24-bit RGB in place; width and rows are clipped
// to what both pictures hold.
void PictureBlend(QImage &target, const QImage &mask, int width, int rows);
