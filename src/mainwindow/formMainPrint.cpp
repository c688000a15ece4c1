// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formMain.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/DataModule.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/SchedulePages.h"
#include "mainwindow/SchedulePrint.h"
#include "mainwindow/formSetreport.h"
#include "planner/VpControlLink.h"
#include "planner/VpDayLayout.h"
#include "planner/VpDayView.h"
#include "planner/VpPrintFormatComboBox.h"
#include "planner/VpPrinter.h"
#include "widgets/ButtonComps.h"
#include "widgets/PagePreview.h"
#include "widgets/PagePrinting.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QScreen>
#include <QStackedWidget>

namespace {

// Puts the day view's fonts back when it goes out of scope, also when an
// error leaves the preview early.
class TFontsGuard
{
public:
    // The style is copied whole at this moment, so the guard has to be made before the fonts are
    // changed.
    explicit TFontsGuard(TVpDayView &view) : m_view(view), m_style(view.Style()) {}
    ~TFontsGuard()
    {
        // Only the four fonts go back. Anything else that changed in the style meanwhile, such as
        // the specialist columns, is kept.
        TVpDayViewStyle &style = m_view.Style();
        style.HourFont = m_style.HourFont;
        style.MinuteFont = m_style.MinuteFont;
        style.HeadingFont = m_style.HeadingFont;
        style.Font = m_style.Font;
        m_view.Refresh();
    }
    // A copy would put the fonts back a second time, at a moment of its own.
    TFontsGuard(const TFontsGuard &) = delete;
    TFontsGuard &operator=(const TFontsGuard &) = delete;

private:
    TVpDayView &m_view;
    const TVpDayViewStyle m_style;
};

} // namespace

// The engine belongs to the planner's control link, so the Appointments page must exist before
// anything here is called.
TVpPrinter &TMain::ScheduleEngine() const
{
    return *m_appointments->ControlLink()->Printer();
}

void TMain::SetUpSchedulePrinting()
{
    // The printer object is kept for the life of the window, so paper and printer chosen once
    // still hold for the next preview or print.
    PrinterSetupDialog1 = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrinterSetupDialog1->setPageSize(LocalePaperSize(QLocale()));
    TVpPrinter &engine = ScheduleEngine();
    const QScreen *shown = screen();
    // Without a screen the engine is given a height of 0.
    SchedulePrint::SetUpEngine(engine, shown ? shown->geometry().height() : 0);
    engine.SetOnGetVariable([this](const QString &name, QString &value, bool &change) {
        VpControlLink1GetVariable(name, value, change);
    });
}

void TMain::ApplyPrintTexts()
{
    SchedulePrint::ApplyFormatTexts(ScheduleEngine().PrintFormats());
}

void TMain::ApplyPrintSalonSettings()
{
    const SchedulePrint::TMargins millimetres = SchedulePrint::ApplySalonSettings(
        ScheduleEngine(), [this](const QString &key) { return m_data.GetSetting(key); });
    // The array runs left, right, top, bottom, but QMarginsF wants left, top, right, bottom. So
    // {10, 20, 5, 15} becomes left 10, top 5, right 20, bottom 15.
    PrintMargins = QMarginsF(millimetres[0], millimetres[2], millimetres[1], millimetres[3]);
}

// Answers only for "Description" and leaves change untouched for other names. The dates come from
// PrintJob, so SetupSchedulePrint has to fill it before a page is drawn.
void TMain::VpControlLink1GetVariable(const QString &name, QString &value, bool &change)
{
    if (name != QLatin1String("Description"))
        return;
    value = SchedulePrint::Description(
        PrintJob.StartDate, SchedulePrint::PrintedEnd(ScheduleEngine(), PrintJob.StartDate, PrintJob.EndDate),
        m_appointments->FilterSpecialistId() != -1 ? pnlFilterAppState->text() : QString());
    change = true;
}

// Shared by print and preview, where print only picks the button's caption. The two dates are
// written on success alone; after a cancel or an error they stay as the caller had them.
bool TMain::SetupSchedulePrint(bool print, QDate &start, QDate &end)
{
    TVpPrinter &engine = ScheduleEngine();
    TVpDayView &view = *m_appointments->DayView();
    const int shownDays = view.NumDays();
    {
        TSetReport dialog(*PrinterSetupDialog1, this);
        // The last day counts too, hence the minus 1: seven days from the 3rd end on the 9th.
        dialog.SetDates(view.Date(), view.Date().addDays(shownDays - 1));
        dialog.SetPrintEngine(&engine);
        dialog.btnOK->SetCaption(GetText(print ? Txt::SchedulePrint : Txt::Preview));
        dialog.btnOK->setAccessibleName(dialog.btnOK->Caption());
        dialog.move(geometry().center() - dialog.rect().center());
        if (dialog.exec() != TSetReport::ResultOK)
            return false;
        // The choices are copied out while the dialog still exists, since it is gone at the end of
        // this block.
        PrintJob.FormatIndex = dialog.VpPrintFormatComboBox1->currentIndex();
        PrintJob.StartDate = dialog.StartDateEdit->date();
        PrintJob.EndDate = dialog.EndDateEdit->date();
    }
    const int step = VpTime::GranularityMinutes(view.Granularity());
    QString error;
    const std::optional<QDate> last = SchedulePrint::PrepareEngine(
        engine, PrintJob.FormatIndex, PrintJob.StartDate, PrintJob.EndDate, {shownDays, step},
        m_data.GetSetting(QStringLiteral("DAY_START")), m_data.GetSetting(QStringLiteral("DAY_END")), error);
    if (!last) {
        Ui().ShowError(error);
        return false;
    }
    // The screen follows the printout's step.
    if (PrintJob.FormatIndex == SchedulePrint::Daily && step != engine.Granularity)
        m_appointments->SetGranularityPosition(VpTime::DefaultGranularity);
    engine.DayViewStyle = view.Style();
    start = PrintJob.StartDate;
    // The end comes from PrepareEngine and can differ from the date chosen in the dialog, which
    // stays in PrintJob.
    end = *last;
    return true;
}

void TMain::PrintSchedule(const QDate &start, const QDate &end)
{
    const TVpPrinter &engine = ScheduleEngine();
    QPrinter &printer = *PrinterSetupDialog1;
    // The page range offered is at least 1 to 1, even if the engine finds no page dates.
    if (!ChoosePrinter(printer, 1, qMax(1, int(engine.PageDates(start, end).size())),
                       SchedulePrint::DocumentName(start)))
        return;
    // The pages are laid out after the printer was chosen, because that step can change paper and
    // orientation.
    const TSchedulePages pages(engine, start, end, printer.pageLayout());
    PrintPages(pages, printer);
}

void TMain::actPrintExecute()
{
    if (PageControl1->currentWidget() == m_history) {
        HistoryPrint();
        return;
    }
    QDate start;
    QDate end;
    // The page is tested first, so the set-up dialog does not open elsewhere.
    if (PageControl1->currentWidget() == m_appointments && SetupSchedulePrint(true, start, end))
        PrintSchedule(start, end);
}

void TMain::actPreviewExecute()
{
    if (PageControl1->currentWidget() == m_history) {
        HistoryPreview();
        return;
    }
    QDate start;
    QDate end;
    if (PageControl1->currentWidget() != m_appointments || !SetupSchedulePrint(false, start, end))
        return;
    // The print handler only sets this flag and closes the preview. Printing waits until the block
    // has ended and the view has its screen fonts back.
    bool printRequested = false;
    {
        TVpDayView &view = *m_appointments->DayView();
        const TFontsGuard restore(view);
        TVpDayViewStyle &style = view.Style();
        SchedulePrint::ApplyPrintScales(style, m_data.GetSetting(QStringLiteral("HEAD_SCALR")),
                                        m_data.GetSetting(QStringLiteral("DESC_SCALR")));
        TVpPrinter &engine = ScheduleEngine();
        engine.DayViewStyle = style;
        TSchedulePages pages(engine, start, end, PrinterSetupDialog1->pageLayout());
        // The preview draws from pages by reference, so pages is declared first and destroyed
        // after it.
        TPagePreview preview(pages, this);
        preview.SetDocumentName(SchedulePrint::DocumentName(start));
        auto *formats = new TVpPrintFormatComboBox(&preview);
        formats->setObjectName(QStringLiteral("VpPrintFormatComboBox1"));
        formats->setAccessibleName(GetText(Txt::Format));
        formats->setToolTip(GetText(Txt::ReportChoiceHint));
        formats->SetPrinter(&engine);
        // Connected only after the box has its printer and formats, so filling it causes no
        // reload. On a new format the pages must be divided again before the preview reads them.
        connect(formats, &QComboBox::currentIndexChanged, &preview, [&pages, &preview] {
            pages.Paginate();
            preview.Reload();
        });
        preview.AddControl(formats);
        preview.SetPrintHandler([&printRequested, &preview] {
            printRequested = true;
            preview.accept();
        });
        preview.exec();
    }
    if (printRequested)
        PrintSchedule(start, end);
}
