// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TReportContext;

// The rows a report runs over, in print order.
class TReportData
{
public:
    virtual ~TReportData() = default;
    virtual int RowCount() const = 0;
    // The value compared for grouping and added up for sums.
    virtual QVariant Value(int row, const QString &field) const = 0;
    // The value as it prints.
    virtual QString DisplayText(int row, const QString &field) const = 0;
};

enum class TBandKind { PageHeader, Title, ColumnHeader, GroupHeader, Detail, GroupFooter };

// One thing printed in a band. Measurements in millimetres from the band's
// top-left corner inside the page margins.
struct TReportElement
{
    enum class TKind { Text, Shape };

    TKind kind = TKind::Text;
    QRectF rect{};
    // Zero height: down to the band's bottom edge.
    Qt::Alignment alignment = Qt::AlignLeft;
    // Takes the width its text needs (growing away from its aligned side)
    // instead of cutting the text at rect's width.
    bool growsWithText = false;
    // Breaks the text into lines within the width; never grows the band.
    bool wordWrap = false;
    QFont font{};
    QColor color = Qt::black;
    QColor fill{};  // shapes
    // Left out while false; print-time hooks switch it.
    bool enabled = true;
    std::function<QString(const TReportContext &)> text{};
};

struct TReportBand
{
    explicit TReportBand(TBandKind bandKind, double bandHeight) : kind(bandKind), height(bandHeight) {}

    // The element stays at the same address for the report's life, so hooks may hold it.
    TReportElement &Add(TReportElement element);

    TBandKind kind;
    double height;  // mm
    std::vector<std::unique_ptr<TReportElement>> elements;
    // Runs each time the band has been placed on a page.
    std::function<void(const TReportContext &)> afterPrint{};
};

// A banded report: page size and margins in millimetres, at most one band
// of each kind, and an optional grouping on one field.
class TReport
{
public:
    TReportBand &Band(TBandKind kind, double height);
    // The band of that kind, or nullptr.
    TReportBand *FindBand(TBandKind kind) const;

    QSizeF paperSize{210.0, 297.0};
    double leftMargin = 10.0;
    double topMargin = 10.0;
    double rightMargin = 10.0;
    double bottomMargin = 10.0;
    // A new group starts where this field's value changes; empty: no groups.
    QString groupField;

    QSizeF PrintableSize() const;

private:
    std::vector<std::unique_ptr<TReportBand>> m_bands;
};

// What an element or a hook may ask while the report is laid out.
class TReportContext
{
public:
    TReportContext(const TReportData &data, QDateTime printedAt) : m_data(data), m_printedAt(std::move(printedAt)) {}

    int PageNumber() const { return m_page; }
    const QDateTime &PrintedAt() const { return m_printedAt; }
    QVariant Value(const QString &field) const;
    QString Text(const QString &field) const;
    // Rows of the current group printed so far (all of them in its footer).
    int GroupCount() const;
    double GroupSum(const QString &field) const;

private:
    friend class TReportLayout;
    const TReportData &m_data;
    QDateTime m_printedAt;
    int m_page = 0;
    int m_row = -1;
    int m_groupStart = -1;
};
