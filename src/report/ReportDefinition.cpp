// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportDefinition.h"

// Stores a report's bands and elements and answers what texts and hooks ask during layout. Both
// are held through unique_ptr, so references handed out stay valid while the vectors grow. The
// context's row and group start are set by TReportLayout.
TReportElement &TReportBand::Add(TReportElement element)
{
    elements.push_back(std::make_unique<TReportElement>(std::move(element)));
    return *elements.back();
}

TReportBand &TReport::Band(TBandKind kind, double height)
{
    // Asking again for a kind changes its height but keeps its elements and hook.
    if (TReportBand *band = FindBand(kind)) {
        band->height = height;
        return *band;
    }
    m_bands.push_back(std::make_unique<TReportBand>(kind, height));
    return *m_bands.back();
}

TReportBand *TReport::FindBand(TBandKind kind) const
{
    for (const auto &band : m_bands) {
        if (band->kind == kind)
            return band.get();
    }
    return nullptr;
}

QSizeF TReport::PrintableSize() const
{
    return {paperSize.width() - leftMargin - rightMargin, paperSize.height() - topMargin - bottomMargin};
}

QVariant TReportContext::Value(const QString &field) const
{
    return m_row >= 0 ? m_data.Value(m_row, field) : QVariant();
}

QString TReportContext::Text(const QString &field) const
{
    return m_row >= 0 ? m_data.DisplayText(m_row, field) : QString();
}

int TReportContext::GroupCount() const
{
    // Counts the current row too: a group starting at row 4 gives 3 at row 6.
    return m_groupStart >= 0 && m_row >= m_groupStart ? m_row - m_groupStart + 1 : 0;
}

double TReportContext::GroupSum(const QString &field) const
{
    double sum = 0.0;
    // A group start of -1 ends the loop at once, giving 0.
    for (int row = m_groupStart; row >= 0 && row <= m_row; ++row)
        sum += m_data.Value(row, field).toDouble();
    return sum;
}
