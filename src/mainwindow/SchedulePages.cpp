// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/SchedulePages.h"

#include "planner/VpPrinter.h"

#include <QPaintDevice>
#include <QPainter>

// Gives the preview, printer and PDF output their schedule pages, one for each date the print
// engine names. The dates are worked out in the constructor and kept, so Paginate has to run again
// after the engine's format changes. The engine is held by reference and must outlive this object.
TSchedulePages::TSchedulePages(const TVpPrinter &engine, const QDate &start, const QDate &end,
                               const QPageLayout &layout)
    : m_engine(engine), m_start(start), m_end(end), m_layout(layout)
{
    Paginate();
}

void TSchedulePages::Paginate()
{
    m_dates = m_engine.PageDates(m_start, m_end);
}

QSizeF TSchedulePages::PageSizeMm() const
{
    return m_layout.fullRect(QPageLayout::Millimeter).size();
}

void TSchedulePages::PaintPage(int page, QPainter &painter) const
{
    if (page < 0 || page >= m_dates.size())
        return;
    const double dpi = painter.device()->logicalDpiX();
    const QSizeF mm = PageSizeMm();
    // Millimetres become device pixels at 25.4 to the inch: 210 mm at 300 dpi is 2480 pixels. The
    // horizontal resolution serves for both directions.
    const QRect paper(0, 0, qRound(mm.width() * dpi / 25.4), qRound(mm.height() * dpi / 25.4));
    // Pages count from 0 here, but the number handed to the engine starts at 1.
    m_engine.RenderPage(painter, paper, dpi, m_dates.at(page), page + 1);
}
