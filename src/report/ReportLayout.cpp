// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportLayout.h"

#include "report/ReportPainter.h"

#include <algorithm>

namespace {

// Free space kept between a growing text and the next one, in mm.
constexpr double ElementGap = 1.0;

} // namespace

// Turns a report and its rows into finished pages. Run creates one layout object, Lay walks the
// rows and picks the bands, Fit opens a new page where needed, and Put copies a band's elements
// with their texts resolved. The context is the shared state: its row, group start and page number
// must be right before a band is put, because texts and hooks read them at that moment.
void TReportDocument::PaintPage(int page, QPainter &painter) const
{
    if (page >= 0 && page < pages.size())
        PaintReportPage(painter, pages.at(page));
}

TReportDocument TReportLayout::Run(TReport &report, const TReportData &data, const QDateTime &printedAt)
{
    TReportLayout layout(report, data, printedAt);
    layout.Lay();
    return std::move(layout.m_document);
}

TReportLayout::TReportLayout(TReport &report, const TReportData &data, const QDateTime &printedAt)
    : m_report(report)
    , m_context(data, printedAt)
{
    m_document.paperSize = report.paperSize;
}

void TReportLayout::Lay()
{
    const TReportData &data = m_context.m_data;
    const QString &groupField = m_report.groupField;
    // Put appends to the last page, so one must exist first. Without rows the headers and title
    // still print, with the context's row at -1.
    NewPage();
    for (int row = 0; row < data.RowCount(); ++row) {
        // Neighbouring rows alone are compared, so the rows must come sorted by group: a, a, b, a
        // would make three groups.
        const bool newGroup = !groupField.isEmpty()
                              && (row == 0 || data.Value(row, groupField) != data.Value(row - 1, groupField));
        if (newGroup) {
            if (row > 0) {
                // Back to the closing group's last row while the old group start still stands, so
                // the footer's count and sum leave out the new row.
                m_context.m_row = row - 1;
                Fit(TBandKind::GroupFooter);
            }
            m_context.m_groupStart = row;
            m_context.m_row = row;
            Fit(TBandKind::GroupHeader);
        }
        // Without a group field, all rows count as one group from row 0.
        if (m_context.m_groupStart < 0)
            m_context.m_groupStart = 0;
        m_context.m_row = row;
        Fit(TBandKind::Detail);
    }
    // The loop closes a group when the next one starts, so the last group is closed here.
    if (!groupField.isEmpty() && data.RowCount() > 0) {
        m_context.m_row = data.RowCount() - 1;
        Fit(TBandKind::GroupFooter);
    }
}

void TReportLayout::NewPage()
{
    m_document.pages.append(TReportPage{});
    m_context.m_page = int(m_document.pages.size());
    m_y = 0.0;
    m_bodyOnPage = false;
    if (TReportBand *header = m_report.FindBand(TBandKind::PageHeader))
        Put(*header);
    if (m_context.m_page == 1) {
        if (TReportBand *title = m_report.FindBand(TBandKind::Title))
            Put(*title);
    }
    if (TReportBand *columns = m_report.FindBand(TBandKind::ColumnHeader))
        Put(*columns);
}

void TReportLayout::Fit(TBandKind kind)
{
    TReportBand *band = m_report.FindBand(kind);
    if (!band)
        return;
    // A band taller than a whole page goes on a page of its own, cut at the bottom.
    if (m_bodyOnPage && m_y + band->height > m_report.PrintableSize().height() + 1e-9)
        NewPage();
    Put(*band);
    // Set for bands placed through Fit, not for headers. Without it, a band too tall for any page
    // would leave a page of mere headers before it.
    m_bodyOnPage = true;
}

void TReportLayout::LimitGrowth(TPlacedBand &band, double right)
{
    for (TPlacedElement &element : band.elements) {
        if (!element.growsWithText || element.kind != TReportElement::TKind::Text
            || (element.alignment & (Qt::AlignRight | Qt::AlignHCenter)))
            continue;
        // With right at 200, a text at 56.6 and the next at 90.4, the end is 89.4 and the room
        // 32.8 mm.
        double end = right;
        for (const TPlacedElement &other : std::as_const(band.elements)) {
            if (other.kind == TReportElement::TKind::Text && other.rect.left() > element.rect.left())
                end = std::min(end, other.rect.left() - ElementGap);
        }
        // At least 0.1, because a room of 0 would mean no limit.
        element.room = std::max(0.1, end - element.rect.left());
    }
}

void TReportLayout::Put(TReportBand &band)
{
    TPlacedBand placed;
    placed.kind = band.kind;
    placed.top = m_report.topMargin + m_y;
    placed.height = band.height;
    placed.row = m_context.m_row;
    for (const auto &element : band.elements) {
        // Skipped before its text is asked for; a disabled element does not limit its neighbours'
        // growth either.
        if (!element->enabled)
            continue;
        TPlacedElement out;
        out.kind = element->kind;
        const double height = element->rect.height() > 0 ? element->rect.height() : band.height - element->rect.top();
        out.rect = QRectF(m_report.leftMargin + element->rect.left(), placed.top + element->rect.top(),
                          element->rect.width(), height);
        if (element->text)
            out.text = element->text(m_context);
        out.alignment = element->alignment;
        out.growsWithText = element->growsWithText;
        out.wordWrap = element->wordWrap;
        out.font = element->font;
        out.color = element->color;
        out.fill = element->fill;
        placed.elements.append(out);
    }
    // Needs the complete list of elements, as each text is compared with the others.
    LimitGrowth(placed, m_report.paperSize.width() - m_report.rightMargin);
    m_document.pages.last().bands.append(placed);
    m_y += band.height;
    // The copy is already stored, so what the hook changes shows from the next band on.
    if (band.afterPrint)
        band.afterPrint(m_context);
}
