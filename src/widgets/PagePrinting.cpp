// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PagePrinting.h"

#include "base/Catalogue.h"
#include "base/OutputFile.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "widgets/PageSource.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

namespace {

// A page wider than high is landscape paper: a page size alone is always
// taken upright, so printers and PDF files would cut its right part off.
void UsePaperOf(const TPageSource &source, QPagedPaintDevice &device)
{
    // Both callers set the paper before PaintPages begins its painter, so the first page already
    // has the right size and direction.
    device.setPageLayout(PaperLayout(source.PageSizeMm()));
}

// Paints pages first to last (0-based); progress may stop the job.
bool PaintPages(const TPageSource &source, QPagedPaintDevice &device, int first, int last,
                QProgressDialog *progress)
{
    QPainter painter;
    // When the device cannot be opened no page is painted, and the caller gets the same false as
    // for a stopped job.
    if (!painter.begin(&device))
        return false;
    for (int page = first; page <= last; ++page) {
        // WritePdf hands over no dialog, so the loop must also run without one.
        if (progress) {
            // The value is the number of pages finished: for pages 2 to 4 the loop reports 0, 1
            // and 2.
            progress->setValue(page - first);
            if (progress->wasCanceled()) {
                painter.end();
                return false;
            }
        }
        // The device stands on its first page once painting begins, so a new page is asked for
        // only between two pages; asking before the first would put an empty sheet in front.
        if (page > first && !device.newPage())
            return false;
        source.PaintPage(page, painter);
    }
    return painter.end();
}

QString PdfFilter()
{
    return GetText(Txt::PdfFilesPdf);
}

// A stop on the progress dialog leaves no file either.
bool WritePdfPages(const TPageSource &source, const QString &path, int first, int last, QProgressDialog *progress,
                   QString *error)
{
    TOutputFile out(path, TOutputFile::TKind::Pdf);
    if (!out.Open()) {
        *error = GetText(Txt::PdfFileCouldNot) + out.Error();
        return false;
    }
    bool painted = false;
    {
        // The block ends the writer's life before Commit, so nothing can still write to out's
        // device when the file is finished.
        QPdfWriter writer(out.Device());
        // Dots per inch, set before painting because PaintPage works at the device's resolution:
        // 210 mm of paper is about 4961 dots wide here.
        writer.setResolution(600);
        UsePaperOf(source, writer);
        painted = PaintPages(source, writer, first, last, progress);
    }
    // A job stopped by the user ends here too and gets an error text, which PrintPages then does
    // not show.
    if (!painted) {
        *error = GetText(Txt::PdfFileCouldNot) + path;
        return false;
    }
    if (!out.Commit()) {
        *error = GetText(Txt::PdfFileCouldNot) + out.Error();
        return false;
    }
    return true;
}

bool SaveTo(const TPageSource &source, const QString &path)
{
    QString error;
    if (WritePdf(source, path, &error))
        return true;
    Ui().ShowError(error);
    return false;
}

} // namespace

// The size is passed upright and the turn goes into the orientation: 297 x 210 becomes 210 x 297
// marked landscape. A square sheet counts as portrait.
QPageLayout PaperLayout(const QSizeF &millimetres)
{
    const bool landscape = millimetres.width() > millimetres.height();
    // FuzzyMatch takes a size that is off by a little for the standard paper it comes close to.
    const QPageSize size(landscape ? millimetres.transposed() : millimetres, QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

bool PrintPages(const TPageSource &source, QPrinter &printer)
{
    const int count = source.PageCount();
    int first = 0;
    int last = count - 1;
    // The printer counts pages from 1 and gives 0 where none is set, while the source counts from
    // 0.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // With 5 pages, a range of 2 to 9 gives indexes 1 to 4, and one from 3 without an end
        // gives 2 to 4. The second bound starts at first, so last can never come before it.
        first = qBound(0, printer.fromPage() - 1, count - 1);
        last = qBound(first, printer.toPage() > 0 ? printer.toPage() - 1 : last, count - 1);
    }
    // The maximum is one above the highest value PaintPages reports, so the dialog does not reset
    // itself while pages are still being painted.
    QProgressDialog progress(GetText(Txt::PreviewPrinting), GetText(Txt::PreviewCancel), 0, last - first + 1);
    // Being modal also makes setValue handle waiting events; without that a click on Cancel would
    // go unnoticed during the job.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    bool done = false;
    QString error;
    // Qt's printer to a PDF file tells no write errors, so a PDF is written as every other.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        done = WritePdfPages(source, printer.outputFileName(), first, last, &progress, &error);
    } else {
        UsePaperOf(source, printer);
        // Puts the painter's origin at the corner of the sheet, where PaintPage expects it, and
        // not inside the printer's margins.
        printer.setFullPage(true);
        done = PaintPages(source, printer, first, last, &progress);
        if (!done)
            error = GetText(Txt::PagesCouldNotPrinted);
    }
    // Reaching the maximum resets the dialog, and with it the cancel mark.
    const bool cancelled = progress.wasCanceled();
    progress.setValue(last - first + 1);
    // PaintPages returns false for a stop as well as for a failure; only the failure deserves a
    // message.
    if (!done && !cancelled)
        Ui().ShowError(error);
    return done;
}

bool WritePdf(const TPageSource &source, const QString &path, QString *error)
{
    return WritePdfPages(source, path, 0, source.PageCount() - 1, nullptr, error);
}

QPageSize LocalePaperSize(const QLocale &locale)
{
    static const QLocale::Territory letter[] = {
        QLocale::UnitedStates, QLocale::Canada, QLocale::Mexico, QLocale::Philippines, QLocale::Chile,
        QLocale::Colombia, QLocale::Venezuela, QLocale::CostaRica, QLocale::Guatemala, QLocale::PuertoRico,
        QLocale::DominicanRepublic, QLocale::Panama, QLocale::ElSalvador, QLocale::Nicaragua};
    // Only the territory counts, not the language: English and French in Canada both get Letter.
    return QPageSize(std::find(std::begin(letter), std::end(letter), locale.territory()) != std::end(letter)
                         ? QPageSize::Letter : QPageSize::A4);
}

QString SuggestedPdfPath(const QString &name)
{
    // The location is empty when the system cannot name one; the home folder then takes its place.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return name.isEmpty() ? folder : QDir(folder).filePath(WithPdfSuffix(name));
}

// The suffix is added, never exchanged: "plan.txt" becomes "plan.txt.pdf" unless that file exists,
// while "Plan.PDF" stays as it is.
QString WithPdfSuffix(const QString &path)
{
    // A file that is there is the one meant: writing it refuses what is no PDF.
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) || QFileInfo::exists(path))
        return path;
    return path + QStringLiteral(".pdf");
}

bool ChoosePrinter(QPrinter &printer, int minPage, int maxPage, const QString &documentName)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return Ui().PrintRangeDialog(printer, minPage, maxPage);
    const QString path
        = Ui().SaveFileName(GetText(Txt::NoPrinterInstalledSave), SuggestedPdfPath(documentName), PdfFilter());
    if (path.isEmpty())
        return false;
    // The format and the file name together are what PrintPages looks at to choose WritePdfPages
    // over the printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(WithPdfSuffix(path));
    // A page range still set in printer would otherwise make PrintPages leave pages out of the
    // file.
    printer.setPrintRange(QPrinter::AllPages);
    return true;
}

bool PrintWithDialog(const TPageSource &source, QPrinter &printer, const QString &documentName)
{
    // A source without pages still offers the valid range 1 to 1. After a cancel PrintPages is not
    // reached.
    return ChoosePrinter(printer, 1, qMax(1, source.PageCount()), documentName) && PrintPages(source, printer);
}

bool SaveAsPdf(const TPageSource &source, const QString &documentName)
{
    const QString path = Ui().SaveFileName(GetText(Txt::PreviewSavePdf), SuggestedPdfPath(documentName), PdfFilter());
    return !path.isEmpty() && SaveTo(source, WithPdfSuffix(path));
}
