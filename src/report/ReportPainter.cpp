// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportPainter.h"

#include "report/ReportLayout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Paints one laid-out page on any paint device. PaintReportPage goes through bands and elements in
// stored order, so earlier ones lie underneath. PaintElement turns the rectangle into dots, then
// fills a shape or takes one of three ways for text: growing, wrapped, or a single line shrunk to
// its width. Text is measured on the device it is drawn on, so widths and positions share one
// resolution.
constexpr double MmPerInch = 25.4;

QRectF ToDots(const QRectF &mm, const QPaintDevice &device)
{
    // At 254 dots per inch a millimetre is 10 dots, so 20 mm become 200. The two directions may
    // differ.
    const double x = device.logicalDpiX() / MmPerInch;
    const double y = device.logicalDpiY() / MmPerInch;
    return {mm.left() * x, mm.top() * y, mm.width() * x, mm.height() * y};
}

// font, made smaller where text is wider than width (device dots), so it
// keeps all its characters without running into its neighbour.
QFont FontToFit(QFont font, const QString &text, double width, QPaintDevice *device)
{
    const double natural = QFontMetricsF(font, device).horizontalAdvance(text);
    // A font set in pixels reports a point size of -1 and is returned unscaled.
    if (width <= 0 || natural <= width || font.pointSizeF() <= 0)
        return font;
    // In proportion: 10 points and a text 150 wide for a width of 120 give 8 points.
    double points = font.pointSizeF() * width / natural;
    font.setPointSizeF(std::max(1.0, points));
    // Text width does not follow the point size exactly, so steps of 5 percent take off what is
    // still too much. At 1 point it stops, even if the text is wider.
    while (points > 1.0 && QFontMetricsF(font, device).horizontalAdvance(text) > width) {
        points *= 0.95;
        font.setPointSizeF(std::max(1.0, points));
    }
    return font;
}

void PaintGrowing(QPainter &painter, const TPlacedElement &element, QRectF rect)
{
    // The room is in millimetres, while FontToFit expects dots. Without a limit, the font set by
    // PaintElement stays.
    if (element.room > 0)
        painter.setFont(FontToFit(element.font, element.text, element.room * painter.device()->logicalDpiX() / MmPerInch,
                                  painter.device()));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double width = metrics.horizontalAdvance(element.text);
    // The aligned edge or the centre stays put and the left edge moves: a right-aligned rectangle
    // from 100 to 150 with a text 80 wide starts at 70.
    if (element.alignment & Qt::AlignRight)
        rect.setLeft(rect.right() - width);
    else if (element.alignment & Qt::AlignHCenter)
        rect.setLeft(rect.center().x() - width / 2);
    rect.setWidth(width);
    painter.drawText(rect, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine), element.text);
}

void PaintWrapped(QPainter &painter, const TPlacedElement &element, const QRectF &rect)
{
    const QFontMetricsF metrics(element.font, painter.device());
    // Takes the width in millimetres from the element, not from rect, since WrapLines converts it
    // itself.
    const QStringList lines = WrapLines(element.text, element.font, element.rect.width(), painter.device());
    painter.save();
    painter.setClipRect(rect);
    double y = rect.top();
    for (const QString &line : lines) {
        // Only whole lines; the first one always.
        if (y > rect.top() && y + metrics.height() > rect.bottom())
            break;
        const QRectF lineRect(rect.left(), y, rect.width(), metrics.height());
        painter.drawText(lineRect, int((element.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop), line);
        y += metrics.lineSpacing();
    }
    painter.restore();
}

void PaintElement(QPainter &painter, const TPlacedElement &element)
{
    const QRectF rect = ToDots(element.rect, *painter.device());
    if (element.kind == TReportElement::TKind::Shape) {
        painter.fillRect(rect, element.fill);
        return;
    }
    if (element.text.isEmpty())
        return;
    painter.setFont(element.font);
    painter.setPen(element.color);
    if (element.growsWithText)
        PaintGrowing(painter, element, rect);
    else if (element.wordWrap)
        PaintWrapped(painter, element, rect);
    else {
        painter.setFont(FontToFit(element.font, element.text, rect.width(), painter.device()));
        painter.drawText(rect, int((element.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine),
                         element.text);
    }
}

} // namespace

void PaintReportPage(QPainter &painter, const TReportPage &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const TPlacedBand &band : page.bands) {
        for (const TPlacedElement &element : band.elements)
            PaintElement(painter, element);
    }
    painter.restore();
}

QStringList WrapLines(const QString &text, const QFont &font, double widthMm, QPaintDevice *device)
{
    const double width = widthMm * device->logicalDpiX() / MmPerInch;
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the next createLine, which starts where this line ends.
        line.setLineWidth(width);
        // Blanks left at a break would shift centred and right-aligned lines.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}
