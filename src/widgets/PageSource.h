// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSizeF>

class QPainter;

// Pages to preview, print or save: a report, a schedule. Every page has the
// same paper size.
class TPageSource
{
public:
    virtual ~TPageSource() = default;
    virtual int PageCount() const = 0;
    virtual QSizeF PageSizeMm() const = 0;
    // Paints page (0-based) with the paper's top-left corner at the
    // painter's origin, at the resolution of the painter's device.
    virtual void PaintPage(int page, QPainter &painter) const = 0;
};
