// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/ReportDefinition.h"
#include "widgets/PageSource.h"

#include <QList>

// An element as it was when its band was placed: text resolved, position
// in millimetres from the paper's top-left corner.
struct TPlacedElement
{
    TReportElement::TKind kind = TReportElement::TKind::Text;
    QRectF rect{};
    QString text{};
    Qt::Alignment alignment = Qt::AlignLeft;
    bool growsWithText = false;
    // The widest a growing text may become (mm) before it reaches the next
    // element or the page's edge; 0 for no limit.
    double room = 0.0;
    bool wordWrap = false;
    QFont font{};
    QColor color{};
    QColor fill{};
};

struct TPlacedBand
{
    TBandKind kind = TBandKind::Detail;
    double top = 0.0;  // mm from the paper's top edge
    double height = 0.0;
    int row = -1;
    QList<TPlacedElement> elements{};
};

struct TReportPage
{
    QList<TPlacedBand> bands{};
};

// A laid-out report: what each page holds, ready to paint on any device.
class TReportDocument : public TPageSource
{
public:
    QSizeF paperSize{210.0, 297.0};
    QList<TReportPage> pages{};

    int PageCount() const override { return int(pages.size()); }
    QSizeF PageSizeMm() const override { return paperSize; }
    void PaintPage(int page, QPainter &painter) const override;
};

// Runs a report over its rows: places the bands page by page, repeating the
// page and column headers on each new page, and runs the print-time hooks
// in print order. The report's elements may be changed by its hooks.
class TReportLayout
{
public:
    static TReportDocument Run(TReport &report, const TReportData &data,
                               const QDateTime &printedAt = QDateTime::currentDateTime());

private:
    TReportLayout(TReport &report, const TReportData &data, const QDateTime &printedAt);
    void Lay();
    void NewPage();
    // Places band at the current height, on a new page first when it does not fit.
    void Fit(TBandKind kind);
    void Put(TReportBand &band);
    // Sets the room of the band's growing texts: up to the next element to
    // their right, less a gap, and at most to right (mm from the paper's edge).
    static void LimitGrowth(TPlacedBand &band, double right);

    TReport &m_report;
    TReportContext m_context;
    TReportDocument m_document;
    double m_y = 0.0;         // mm below the top margin
    bool m_bodyOnPage = false;
};
