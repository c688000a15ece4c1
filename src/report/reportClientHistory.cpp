// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportClientHistory.h"

#include "base/Catalogue.h"
#include "base/DisplayFormat.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "data/DataSetModel.h"
#include "widgets/PagePreview.h"
#include "widgets/PagePrinting.h"

#include <QLocale>
#include <QPointer>

namespace {

// Defines the printed client history and offers preview, printer choice and printing. FormCreate
// builds the bands once; Prepare lays them out afresh over the current rows for each preview or
// print. The after-print hooks run when a band is already copied to its page, so they set the look
// of the rows that follow: the client's name shows on the first row of a group or page, and the
// stripes alternate. The latest instance is kept for repClientHistory.
QPointer<TrepClientHistory> &Instance()
{
    static QPointer<TrepClientHistory> instance;
    return instance;
}

const QColor Navy(0, 0, 128);
const QColor LightStripe(240, 240, 240);
const QColor DarkStripe(224, 224, 224);

QFont Arial(double points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

using TText = std::function<QString(const TReportContext &)>;

// A catalogue text as it reads when the report runs: the salon's words and
// language of that moment, also after a change on the Settings page.
TText Catalogue(int id)
{
    return [id](const TReportContext &) { return GetText(id); };
}

TText FieldText(const char *field)
{
    // Copied into a QString, so the returned function does not depend on the caller's pointer.
    const QString name = QString::fromLatin1(field);
    return [name](const TReportContext &context) { return context.Text(name); };
}

// A height of 0 reaches down to the band's bottom. Because the text grows, width serves to place
// the right edge or centre; a left-aligned label may pass 0.
TReportElement Label(double left, double top, double width, Qt::Alignment alignment, const QFont &font,
                     TText text, const QColor &color = Qt::black)
{
    return {.rect = QRectF(left, top, width, 0), .alignment = alignment, .growsWithText = true,
            .font = font, .color = color, .text = std::move(text)};
}

// The history's rows as the grid shows them.
class THistoryRows : public TReportData
{
public:
    // Keeps a reference, so the data set must outlive this object; Prepare makes one for a single
    // run.
    explicit THistoryRows(const TDataSet &rows) : m_rows(rows) {}

    // A data set that is not active counts as empty, and the report then has its headers but no
    // rows.
    int RowCount() const override { return m_rows.Active() ? m_rows.RecordCount() : 0; }
    QVariant Value(int row, const QString &field) const override
    {
        const int index = m_rows.FieldIndex(field);
        // A column the data set lacks gives an empty value, which adds 0 to a sum.
        return index < 0 ? QVariant() : m_rows.Value(row, index);
    }
    QString DisplayText(int row, const QString &field) const override
    {
        const int index = m_rows.FieldIndex(field);
        return index < 0 ? QString() : TDataSetModel::DisplayText(m_rows.Field(index), m_rows.Value(row, index));
    }

private:
    const TDataSet &m_rows;
};

} // namespace

TrepClientHistory *repClientHistory()
{
    // The QPointer turns null when the report is destroyed, so callers get nullptr then, and also
    // before one is created.
    return Instance().data();
}

TrepClientHistory::TrepClientHistory(TDataModule1 &data, QObject *parent)
    : QObject(parent)
    , m_data(data)
    , m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("repClientHistory"));
    Instance() = this;
    // The starting paper; PrinterSetup may change it on the same printer, and Prepare reads it
    // from there.
    m_printer.setPageSize(LocalePaperSize(QLocale()));
    FormCreate();
}

TrepClientHistory::~TrepClientHistory() = default;

void TrepClientHistory::FormCreate()
{
    const QFont small = Arial(8, false, true);
    const QFont plain = Arial(10);
    const QFont bold = Arial(10, true);

    TReportBand &pageHeader = m_report.Band(TBandKind::PageHeader, 5.0);
    pageHeader.Add(Label(0, 0, 48.9, Qt::AlignLeft, small, [](const TReportContext &context) {
        return GetText(Txt::Printed) + TDataSetModel::DisplayText(TField{}, context.PrintedAt());
    }));
    pageHeader.Add(Label(163.0, 0, 25.7, Qt::AlignRight, small, [](const TReportContext &context) {
        return GetText(Txt::HistoryReportPage) + QString::number(context.PageNumber());
    }));
    pageHeader.afterPrint = [this](const TReportContext &) { QRBand5AfterPrint(); };

    TReportBand &title = m_report.Band(TBandKind::Title, 17.7);
    // Does not grow, so a long name is shrunk to fit the 159 mm.
    title.Add({.rect = QRectF(2.1, 2.1, 159.0, 0), .alignment = Qt::AlignHCenter, .font = Arial(16, false, true),
               .text = [this](const TReportContext &) { return QRLabel9Print(); }});
    title.Add(Label(2.1, 10.6, 57.4, Qt::AlignLeft, Arial(12, true), Catalogue(Txt::ClientAppointmentsHistory), Navy));

    TReportBand &columns = m_report.Band(TBandKind::ColumnHeader, 7.1);
    columns.Add(Label(2.1, 2.1, 27.8, Qt::AlignLeft, bold, Catalogue(Txt::ClientName)));
    columns.Add(Label(46.6, 2.1, 19.3, Qt::AlignLeft, bold, Catalogue(Txt::Date)));
    columns.Add(Label(80.4, 2.1, 27.8, Qt::AlignLeft, bold, Catalogue(Txt::HistoryReportTreatment)));
    columns.Add(Label(133.3, 2.1, 23.5, Qt::AlignLeft, bold, Catalogue(Txt::HistoryReportDuration)));
    columns.Add(Label(167.2, 2.1, 19.3, Qt::AlignRight, bold, Catalogue(Txt::HistoryReportPrice)));

    // The layout compares neighbouring rows, so each client's rows must come together in
    // ClientHistory.
    m_report.groupField = QStringLiteral("client_id");
    // Has no elements: it leaves a gap of 2.6 mm and gives the hook its moment before the group's
    // first row.
    TReportBand &groupHeader = m_report.Band(TBandKind::GroupHeader, 2.6);
    groupHeader.afterPrint = [this](const TReportContext &) { QRGroup1AfterPrint(); };

    TReportBand &detail = m_report.Band(TBandKind::Detail, 5.6);
    // Added first so that it lies under the row's texts. It runs from 0.3 mm above the band to 0.2
    // mm below it (-0.3 + 6.1 = 5.8 against 5.6), so the stripes of adjoining rows meet. Add's
    // address stays valid, which lets the hook recolour the shape later.
    QRShape1 = &detail.Add({.kind = TReportElement::TKind::Shape, .rect = QRectF(44.5, -0.3, 146.3, 6.1),
                            .fill = LightStripe});
    // Wrapped lines of a long name run on below the row, where the
    // group's later rows leave the name column empty.
    QRDBText1 = &detail.Add({.rect = QRectF(2.1, 0.5, 40.5, 14.2), .wordWrap = true, .font = plain,
                             .text = FieldText("Client")});
    detail.Add(Label(46.6, 0.5, 0, Qt::AlignLeft, plain, FieldText("date")));
    detail.Add(Label(80.4, 0.5, 0, Qt::AlignLeft, plain, FieldText("Treatment")));
    detail.Add(Label(133.3, 0.5, 0, Qt::AlignLeft, plain, FieldText("duration")));
    // Grows to the left rather than cut a price's digits.
    detail.Add(Label(169.3, 0.5, 17.2, Qt::AlignRight, plain, FieldText("price")));
    detail.afterPrint = [this](const TReportContext &) { QRBand3AfterPrint(); };

    TReportBand &groupFooter = m_report.Band(TBandKind::GroupFooter, 7.1);
    groupFooter.Add(Label(95.2, 0, 17.2, Qt::AlignRight, bold, Catalogue(Txt::Total), Navy));
    // The footer is placed with the row at the group's last one, so this counts the whole group.
    groupFooter.Add(Label(114.3, 0, 11.9, Qt::AlignRight, bold, [](const TReportContext &context) {
        return QString::number(context.GroupCount());
    }, Navy));
    groupFooter.Add(Label(127.0, 0, 23.3, Qt::AlignLeft, bold, Catalogue(Txt::HistoryReportAppointments), Navy));
    // Its right edge, 167.2 + 19.3 = 186.5, is also that of the price heading and of the prices
    // (169.3 + 17.2); change them together.
    groupFooter.Add(Label(167.2, 0, 19.3, Qt::AlignRight, bold, [](const TReportContext &context) {
        return FormatDisplay(context.GroupSum(QStringLiteral("price")), QStringLiteral("#,##0.00"));
    }, Navy));
}

// Mind the order: bottom, top, left, right, in millimetres. Pages already laid out keep their
// margins.
void TrepClientHistory::SetMargins(double bottom, double top, double left, double right)
{
    m_report.bottomMargin = bottom;
    m_report.topMargin = top;
    m_report.leftMargin = left;
    m_report.rightMargin = right;
}

QString TrepClientHistory::QRLabel9Print() const
{
    // Read while the title is being placed, so a changed setting shows on the next run.
    return m_data.GetSetting(QStringLiteral("TRADENAME"));
}

void TrepClientHistory::QRBand5AfterPrint()
{
    // The page header is placed before any row of its page, so a group that continues there shows
    // the client's name again. It also turns the name on for the first row of a new run.
    QRDBText1->enabled = true;
}

void TrepClientHistory::QRGroup1AfterPrint()
{
    QRDBText1->enabled = true;
}

void TrepClientHistory::QRBand3AfterPrint()
{
    // The row just placed has its name; the next ones go without until a new group or page turns
    // it on.
    QRDBText1->enabled = false;
    // Changes with each detail row and is not reset by a new group or page, so the stripes keep
    // alternating across both.
    QRShape1->fill = QRShape1->fill == LightStripe ? DarkStripe : LightStripe;
}

TReportDocument TrepClientHistory::Prepare(const QDateTime &printedAt)
{
    const THistoryRows rows(m_data.ClientHistory);
    // The paper the print dialog chose, else the locale's.
    m_report.paperSize = m_printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    TReportDocument document = TReportLayout::Run(m_report, rows, printedAt);
    // Remembered as the page range PrinterSetup offers.
    m_pageCount = document.PageCount();
    return document;
}

void TrepClientHistory::Preview(QWidget *parent)
{
    // The preview works on this local document; exec returns when the dialog closes, so the
    // document outlasts it.
    const TReportDocument document = Prepare();
    TPagePreview preview(document, parent);
    preview.SetDocumentName(DocumentName());
    preview.exec();
}

QString TrepClientHistory::DocumentName()
{
    return GetText(Txt::ClientHistoryFileName).arg(QDate::currentDate().toString(Qt::ISODate));
}

bool TrepClientHistory::PrinterSetup()
{
    // Until a first Prepare there is no page count, so the wide range 0 to 9999 stands in for it.
    return m_pageCount > 0 ? ChoosePrinter(m_printer, 1, m_pageCount, DocumentName())
                           : ChoosePrinter(m_printer, 0, 9999, DocumentName());
}

bool TrepClientHistory::Print()
{
    // Lays the report out again rather than reusing a preview, so paper chosen in PrinterSetup and
    // changed margins or rows take effect.
    return PrintPages(Prepare(), m_printer);
}
