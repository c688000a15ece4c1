// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportLayout.h"
#include "report/ReportPainter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Rows of (group, amount, name).
class TListData : public TReportData
{
public:
    // One row of the list. Rows with the same group number have to stand next to each other, as
    // Groups builds them, for a group to print as one block.
    struct TRow {
        int group;
        double amount;
        QString name;
    };
    QList<TRow> rows;

    int RowCount() const override { return int(rows.size()); }
    QVariant Value(int row, const QString &field) const override
    {
        const TRow &r = rows.at(row);
        // Field names are compared literally, and any name other than "group" and "amount" yields
        // the row's name, so a misspelt field shows up as a name and not as an error.
        if (field == QLatin1String("group"))
            return r.group;
        if (field == QLatin1String("amount"))
            return r.amount;
        return r.name;
    }
    QString DisplayText(int row, const QString &field) const override { return Value(row, field).toString(); }
};

// Groups written as "3,2": two groups of three and two rows, amounts 1, 2, 3, ...
TListData Groups(const QString &sizes)
{
    // Group numbers count from 1, but amounts run on across groups: "3,2" gives group 1 the
    // amounts 1, 2, 3 and group 2 the amounts 4, 5. An empty string gives no rows.
    TListData data;
    int group = 0;
    for (const QString &size : sizes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        ++group;
        for (int i = 0; i < size.toInt(); ++i)
            data.rows.append({group, double(data.rows.size() + 1), QStringLiteral("N%1").arg(group)});
    }
    return data;
}

// A page as a picture, one letter a band: P page header, T title,
// C column header, H group header, D detail, F group footer.
QString Picture(const TReportDocument &document)
{
    QStringList pages;
    for (const TReportPage &page : document.pages) {
        QString letters;
        // The band kind's numeric value is the index into the letters, so the string must follow
        // the order of the TBandKind enumerators. A new or moved kind needs its letter in the same
        // place.
        for (const TPlacedBand &band : page.bands)
            letters += QLatin1String("PTCHDF").at(int(band.kind));
        pages.append(letters);
    }
    return pages.join(QLatin1Char('|'));
}

// Returns one string for each band of the given kind, in page order, with its element texts joined
// by a blank. An element that was not placed leaves no gap: a detail without its name reads "4",
// not " 4".
QStringList Texts(const TReportDocument &document, TBandKind kind)
{
    QStringList texts;
    for (const TReportPage &page : document.pages) {
        for (const TPlacedBand &band : page.bands) {
            if (band.kind != kind)
                continue;
            QStringList parts;
            for (const TPlacedElement &element : band.elements)
                parts.append(element.text);
            texts.append(parts.join(QLatin1Char(' ')));
        }
    }
    return texts;
}

// Paper 100 mm high with 10 mm margins: 80 mm to fill. Headers take
// 10 + 20 + 10 mm on the first page, 20 mm on the others; each detail
// 10 mm, group header and footer 5 mm.
struct TSmallReport
{
    TReport report;
    // Points at the name element inside the report's detail band, so that a test can switch it
    // between bands. It is not owned here, and another element is added to the band after it is
    // taken.
    TReportElement *name = nullptr;

    explicit TSmallReport(bool grouped)
    {
        report.paperSize = QSizeF(100, 100);
        TReportBand &pageHeader = report.Band(TBandKind::PageHeader, 10);
        pageHeader.Add({.text = [](const TReportContext &c) { return QStringLiteral("page %1").arg(c.PageNumber()); }});
        report.Band(TBandKind::Title, 20);
        report.Band(TBandKind::ColumnHeader, 10);
        TReportBand &detail = report.Band(TBandKind::Detail, 10);
        // A height of 0 lets the element reach down to the bottom of its band: starting at 0.5 mm
        // in a band of 10 mm it becomes 9.5 mm high, which Positions checks.
        name = &detail.Add({.rect = QRectF(2.1, 0.5, 30, 0), .text = [](const TReportContext &c) { return c.Text(QStringLiteral("name")); }});
        detail.Add({.rect = QRectF(50, 0.5, 20, 0), .text = [](const TReportContext &c) { return c.Text(QStringLiteral("amount")); }});
        // Without a group field the group numbers in the data have no effect, so "5" simply means
        // five rows.
        if (!grouped)
            return;
        report.groupField = QStringLiteral("group");
        report.Band(TBandKind::GroupHeader, 5);
        TReportBand &footer = report.Band(TBandKind::GroupFooter, 5);
        // Prints the row count and then the sum of the amounts, so Texts reads a footer as "3 6"
        // for three rows that add up to 6.
        footer.Add({.text = [](const TReportContext &c) { return QString::number(c.GroupCount()); }});
        footer.Add({.text = [](const TReportContext &c) { return QString::number(c.GroupSum(QStringLiteral("amount"))); }});
    }
};

// A fixed moment, so that the results do not depend on the clock.
const QDateTime PrintedAt(QDate(2026, 3, 2), QTime(9, 30));

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

private slots:
    void Pages_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("picture");
        // The report is grouped, yet without rows neither a group header nor a footer appears; the
        // page with its headers still does.
        QTest::newRow("no rows: headers only") << true << "" << "PTC";
        // 40 mm of headers and four rows of 10 mm fill the 80 mm exactly: a band that ends right
        // at the bottom margin still fits.
        QTest::newRow("first page full") << false << "4" << "PTCDDDD";
        QTest::newRow("fifth row breaks, headers repeat without the title") << false << "5" << "PTCDDDD|PCD";
        // The first page holds 4 rows, the later ones (80 - 20) / 10 = 6 each, so 4 + 6 + 6 = 16
        // rows fill three pages without a fourth being started.
        QTest::newRow("three pages") << false << "16" << "PTCDDDD|PCDDDDDD|PCDDDDDD";
        QTest::newRow("two groups on one page") << true << "1,1" << "PTCHDFHDF";
        // Headers, group header and three rows take 40 + 5 + 30 = 75 mm, and a fourth row would
        // end at 85. The group header is not repeated on the second page.
        QTest::newRow("group over a page break") << true << "5" << "PTCHDDD|PCDDF";
        // Six rows fill the second page to 20 + 60 = 80 mm, so the 5 mm footer moves on and brings
        // a page header and column header with it.
        QTest::newRow("footer alone on the next page") << true << "9" << "PTCHDDD|PCDDDDDD|PCF";
        // The first group ends exactly at 80 mm, so the second one's header opens page two. There
        // 20 + 5 + 50 = 75 mm leaves no room for the sixth row.
        QTest::newRow("group header and footer between pages") << true << "3,6" << "PTCHDDDF|PCHDDDDD|PCDF";
    }
    void Pages()
    {
        QFETCH(bool, grouped);
        QFETCH(QString, groups);
        QFETCH(QString, picture);
        TSmallReport small(grouped);
        const TListData data = Groups(groups);
        const TReportDocument document = TReportLayout::Run(small.report, data, PrintedAt);
        QCOMPARE(Picture(document), picture);
        QStringList numbers;
        // Page numbers count from 1, and the page header has to print on each page, also on those
        // begun by a break.
        for (int page = 1; page <= document.PageCount(); ++page)
            numbers.append(QStringLiteral("page %1").arg(page));
        QCOMPARE(Texts(document, TBandKind::PageHeader), numbers);
    }

    void GroupTotals_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("footers");
        // The second group sums 4 + 5 = 9, which shows that count and sum start afresh with each
        // group.
        QTest::newRow("3 and 2 rows") << "3,2" << QStringList{"3 6", "2 9"};
        // Three rows print on the first page and four on the second; the footer still has to give
        // 1 + 2 + ... + 7 = 28.
        QTest::newRow("a group over a page break counts every row") << "7" << QStringList{"7 28"};
        QTest::newRow("one row each") << "1,1,1" << QStringList{"1 1", "1 2", "1 3"};
    }
    void GroupTotals()
    {
        QFETCH(QString, groups);
        QFETCH(QStringList, footers);
        TSmallReport small(true);
        const TListData data = Groups(groups);
        QCOMPARE(Texts(TReportLayout::Run(small.report, data, PrintedAt), TBandKind::GroupFooter), footers);
    }

    // A sum of nothing but zeros has to print as "0" and not as an empty text.
    void ZeroAmountsTotalZero()
    {
        TSmallReport small(true);
        TListData data;
        data.rows = {{1, 0.0, QStringLiteral("a")}, {1, 0.0, QStringLiteral("a")}};
        QCOMPARE(Texts(TReportLayout::Run(small.report, data, PrintedAt), TBandKind::GroupFooter),
                 QStringList{"2 0"});
    }

    // Elements sit at their millimetres inside the margins, bands one under the other.
    void Positions()
    {
        TSmallReport small(false);
        // The two margins differ from each other and from the default, so a mixed-up or ignored
        // margin changes the expected positions.
        small.report.leftMargin = 12.5;
        small.report.topMargin = 7;
        const TListData data = Groups(QStringLiteral("6"));
        const TReportDocument document = TReportLayout::Run(small.report, data, PrintedAt);
        // Index 3 is the first detail, after page header, title and column header. On the second
        // page it is index 2, since the title is not repeated.
        const TPlacedBand &firstDetail = document.pages.at(0).bands.at(3);
        QCOMPARE(firstDetail.kind, TBandKind::Detail);
        QCOMPARE(firstDetail.top, 7.0 + 10 + 20 + 10);
        QCOMPARE(firstDetail.elements.at(0).rect, QRectF(12.5 + 2.1, 47.5, 30, 9.5));
        QCOMPARE(firstDetail.elements.at(1).rect.left(), 62.5);
        const TPlacedBand &secondPageDetail = document.pages.at(1).bands.at(2);
        QCOMPARE(secondPageDetail.top, 7.0 + 10 + 10);
        // Rows count from 0 through the whole document, not per page: four rows fit on the first
        // page, so the second begins with row 4.
        QCOMPARE(secondPageDetail.row, 4);
        // 83 mm between the margins: a fifth row would end at 90 mm.
        QCOMPARE(document.pages.at(0).bands.size(), 3 + 4);
    }

    // Hooks switch an element for the bands placed after them: the name
    // prints on the first row of each group and of each page.
    void HooksSwitchElements()
    {
        TSmallReport small(true);
        TReportElement *name = small.name;
        // The hook captures the pointer by value and changes the element in the report itself, so
        // the switch holds for later bands until another hook changes it.
        const auto enableName = [name](const TReportContext &) { name->enabled = true; };
        small.report.FindBand(TBandKind::PageHeader)->afterPrint = enableName;
        small.report.FindBand(TBandKind::GroupHeader)->afterPrint = enableName;
        small.report.FindBand(TBandKind::Detail)->afterPrint = [name](const TReportContext &) { name->enabled = false; };
        // The first page ends after row 2 at 40 + 20 + 5 + 10 = 75 mm. Row 3 carries the name
        // again because the new page's header, and with it the hook, comes before the row's
        // elements are evaluated.
        const TListData data = Groups(QStringLiteral("1,6"));
        const TReportDocument document = TReportLayout::Run(small.report, data, PrintedAt);
        QCOMPARE(Picture(document), QStringLiteral("PTCHDFHD|PCDDDDDF"));
        QCOMPARE(Texts(document, TBandKind::Detail),
                 (QStringList{"N1 1", "N2 2", "N2 3", "4", "5", "6", "7"}));
    }

    void PrintedAtReachesElements()
    {
        TReport report;
        report.Band(TBandKind::PageHeader, 5).Add({.text = [](const TReportContext &c) {
            return c.PrintedAt().toString(Qt::ISODate);
        }});
        const TListData data;
        QCOMPARE(Texts(TReportLayout::Run(report, data, PrintedAt), TBandKind::PageHeader),
                 QStringList{"2026-03-02T09:30:00"});
    }

    void Wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("severalLines");
        QTest::newRow("fits") << "Ann Bell" << false;
        QTest::newRow("breaks at blanks") << "Alexandra Wilhelmina van der Westhuizen-Oosterbroek" << true;
        QTest::newRow("one long word breaks inside") << QString(40, QLatin1Char('W')) << true;
    }
    void Wrapping()
    {
        QFETCH(QString, text);
        QFETCH(bool, severalLines);
        // Nothing is painted on this image; it only supplies the resolution at which the text is
        // measured.
        QImage device(10, 10, QImage::Format_RGB32);
        device.setDotsPerMeterX(11811);  // 300 dpi
        device.setDotsPerMeterY(11811);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(10);
        const double widthMm = 40.5;
        const QStringList wrapped = WrapLines(text, font, widthMm, &device);
        QCOMPARE(wrapped.size() > 1, severalLines);
        // Measured with the same device as the wrapping, because widths in dots at another
        // resolution could not be compared with the limit of 40.5 * 300 / 25.4, about 478 dots.
        const QFontMetricsF metrics(font, &device);
        for (const QString &line : wrapped)
            QVERIFY2(metrics.horizontalAdvance(line) <= widthMm * 300 / 25.4, qPrintable(line));
        // Blanks are left out on both sides, since a break may drop one. All other characters must
        // survive in their order.
        QCOMPARE(wrapped.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    }

    // A growing element prints its whole text past its width, on the side
    // away from its alignment; a fixed one is cut at its edge.
    void GrowingAndFixed_data()
    {
        QTest::addColumn<bool>("grows");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("inkLeft");
        QTest::addColumn<bool>("inkRight");
        QTest::newRow("fixed") << false << int(Qt::AlignLeft) << false << false;
        QTest::newRow("grows right") << true << int(Qt::AlignLeft) << false << true;
        QTest::newRow("grows left") << true << int(Qt::AlignRight) << true << false;
    }
    void GrowingAndFixed()
    {
        QFETCH(bool, grows);
        QFETCH(int, alignment);
        QFETCH(bool, inkLeft);
        QFETCH(bool, inkRight);
        TReport report;
        report.paperSize = QSizeF(100, 20);
        report.leftMargin = 0;
        report.topMargin = 0;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(10);
        // The element spans 40 to 60 mm, and twenty W's at 10 points are much wider than its 20
        // mm, so the text must either be cut or run over.
        report.Band(TBandKind::PageHeader, 10).Add({.rect = QRectF(40, 0, 20, 0), .alignment = Qt::Alignment(alignment),
                                                    .growsWithText = grows, .font = font,
                                                    .text = [](const TReportContext &) { return QStringLiteral("WWWWWWWWWWWWWWWWWWWW"); }});
        const TListData data;
        const TReportDocument document = TReportLayout::Run(report, data, PrintedAt);
        QImage image(1000, 200, QImage::Format_RGB32);  // 10 dots per mm
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        image.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&image);
            document.PaintPage(0, painter);
        }
        // Tells whether any pixel in the columns from fromX up to but not including toX differs
        // from pure white; the faintest smoothed edge counts as ink.
        const auto inkIn = [&image](int fromX, int toX) {
            for (int x = fromX; x < toX; ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    if (image.pixel(x, y) != qRgb(255, 255, 255))
                        return true;
                }
            }
            return false;
        };
        QVERIFY(inkIn(400, 600));
        // At 10 dots per mm the element covers columns 400 to 599. Two columns on either side are
        // left unchecked, so smoothing at the edge does not count as overrun.
        QCOMPARE(inkIn(0, 398), inkLeft);
        QCOMPARE(inkIn(602, 1000), inkRight);
    }
};

// Measuring and painting text needs Qt's GUI application object, which the guiless variant of this
// macro would not create.
QTEST_MAIN(TestReportLayout)
#include "test_reportlayout.moc"
