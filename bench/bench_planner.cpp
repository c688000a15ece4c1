// Measures the planner's two costly moments: drawing a full salon day (one
// and seven columns of 15-minute slots) and reading the 125-day window of a
// busy salon (ten years, 200 000 appointments). The busy database is made
// once and kept at $VELTRANO_BENCH_DB (default: the temp folder).

#include "BusySalon.h"

#include "planner/VpDayPainter.h"
#include "planner/VpEvent.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Eight specialists, each with a client every 30 to 75 minutes from 8 to 18.
std::vector<std::unique_ptr<TVpEvent>> BusyWeek(const QDate &monday)
{
    std::vector<std::unique_ptr<TVpEvent>> events;
    for (int day = 0; day < 7; ++day) {
        for (int specialist = 0; specialist < 8; ++specialist) {
            int minute = 8 * 60 + specialist * 5;
            for (int i = 0; minute < 18 * 60; ++i) {
                const int length = 30 + ((i + specialist + day) % 4) * 15;
                auto event = std::make_unique<TVpEvent>(int(events.size()) + 1);
                const QDateTime start(monday.addDays(day), QTime(minute / 60, minute % 60));
                event->SetStartTime(start);
                event->SetEndTime(start.addSecs(length * 60));
                event->SetCategory(specialist);
                event->SetDescription(QStringLiteral("Client %1 for Colour and cut (by Specialist %2)")
                                          .arg(i + 1)
                                          .arg(specialist + 1));
                events.push_back(std::move(event));
                minute += length;
            }
        }
    }
    return events;
}

void PaintDayView(benchmark::State &state)
{
    const QDate monday(2026, 12, 14);
    const auto owned = BusyWeek(monday);
    QList<TVpEvent *> events;
    for (const auto &event : owned)
        events.append(event.get());
    TVpDayPainter painter;
    painter.FirstDate = monday;
    painter.NumDays = int(state.range(0));
    painter.Granularity = 3;
    painter.TopRow = VpTime::RowOfTime(QTime(8, 0), 3);
    const int height = painter.HeadingHeight() + 40 * painter.RowHeight();
    QImage image(1600, height, QImage::Format_ARGB32_Premultiplied);
    TVpPaintState paintState;
    paintState.active = events.at(5);
    paintState.now = QDateTime(monday, QTime(11, 20));
    for (auto _ : state) {
        QPainter p(&image);
        painter.Paint(p, image.rect(), events, paintState);
    }
    state.counters["blocks"] = double(painter.Blocks(painter.Geometry(image.rect()), events).size());
}
BENCHMARK(PaintDayView)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

void LoadWindow(benchmark::State &state)
{
    TBusySalon salon;
    if (!salon.Open()) {
        state.SkipWithError("the busy database does not open");
        return;
    }
    TVpFlexDataStore &store = salon.Store;
    for (auto _ : state)
        store.RefreshEvents();
    state.counters["appointments"] = double(store.Events().size());
}
BENCHMARK(LoadWindow)->Unit(benchmark::kMillisecond);

} // namespace
