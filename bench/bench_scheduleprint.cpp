// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the schedule printout of a busy salon: one month of daily pages
// (31 pages, one day each, 8 to 18 in 15-minute rows) written as a PDF file,
// kept at $VELTRANO_BENCH_PDF when that is set.

#include "BusySalon.h"

#include "mainwindow/SchedulePrint.h"
#include "planner/VpControlLink.h"
#include "planner/VpPrinter.h"

#include <QFileInfo>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

void DailyMonthToPdf(benchmark::State &state)
{
    TBusySalon salon;
    if (!salon.Open()) {
        state.SkipWithError("the busy database does not open");
        return;
    }
    TVpFlexDataStore &store = salon.Store;
    TVpControlLink link;
    link.SetDataStore(&store);
    TVpPrinter &engine = *link.Printer();
    engine.PrintFormats() = SchedulePrint::DesignedFormats();
    engine.PrintFormats()[SchedulePrint::Daily].DayInc = 1;
    engine.SetCurrentFormat(SchedulePrint::Daily);
    engine.StartHour = 8;
    engine.EndHour = 17;
    engine.SetVariable(QStringLiteral("SaloonName"), QStringLiteral("Busy salon"));
    const QDate today = QDate::currentDate();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate last = first.addDays(30);
    QString file = qEnvironmentVariable("VELTRANO_BENCH_PDF");
    if (file.isEmpty())
        file = salon.Folder.filePath(QStringLiteral("month.pdf"));
    for (auto _ : state) {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        if (!engine.Print(pdf, first, last))
            state.SkipWithError("printing failed");
    }
    state.counters["pages"] = double(engine.PageDates(first, last).size());
    state.counters["appointments"] = double(store.EventsBetween(first, last).size());
    state.counters["pdf_kB"] = double(QFileInfo(file).size()) / 1024.0;
}
BENCHMARK(DailyMonthToPdf)->Unit(benchmark::kMillisecond);

} // namespace
