// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/PageSource.h"

#include <QDate>
#include <QList>
#include <QPageLayout>

class TVpPrinter;

// The pages of the print engine's current format from start to end, on
// paper of the layout's size, for the preview, the printer and PDF files.
class TSchedulePages : public TPageSource
{
public:
    TSchedulePages(const TVpPrinter &engine, const QDate &start, const QDate &end,
                   const QPageLayout &layout);

    // Works the page dates out again (after the current format changed).
    void Paginate();
    const QList<QDate> &PageDates() const { return m_dates; }

    int PageCount() const override { return int(m_dates.size()); }
    QSizeF PageSizeMm() const override;
    void PaintPage(int page, QPainter &painter) const override;

private:
    const TVpPrinter &m_engine;
    QDate m_start;
    QDate m_end;
    QPageLayout m_layout;
    QList<QDate> m_dates;
};
