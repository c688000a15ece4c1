// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the planner's two costly moments: drawing salon days (one and
// seven columns of 15-minute slots, with the text cache warm and empty, and
// a crowded week) and reading the 125-day window of a busy salon (ten years,
// 200 000 appointments) through the data set, beside the same rows read by
// QSqlQuery alone. The busy database is made once and kept at
// $VELTRANO_BENCH_DB (default: the temp folder).

#include "BusySalon.h"

#include "data/DataSet.h"
#include "planner/VpDayPainter.h"
#include "planner/VpEvent.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const QDate Monday(2026, 12, 14);

// `specialists` specialists, each with a client every 30 to 75 minutes from
// 8 to 18, every day of the week.
std::vector<std::unique_ptr<TVpEvent>> BusyWeek(int specialists)
{
    std::vector<std::unique_ptr<TVpEvent>> events;
    for (int day = 0; day < 7; ++day) {
        for (int specialist = 0; specialist < specialists; ++specialist) {
            int minute = 8 * 60 + specialist * 5 % 60;
            for (int i = 0; minute < 18 * 60; ++i) {
                const int length = 30 + ((i + specialist + day) % 4) * 15;
                auto event = std::make_unique<TVpEvent>(int(events.size()) + 1);
                const QDateTime start(Monday.addDays(day), QTime(minute / 60, minute % 60));
                event->SetStartTime(start);
                event->SetEndTime(start.addSecs(length * 60));
                event->SetCategory(specialist % 10);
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

// A painter and a picture for `days` days of `specialists` specialists'
// appointments, 8 to 18 in 15-minute rows.
struct TPaintScene
{
    TPaintScene(int days, int specialists) : Owned(BusyWeek(specialists))
    {
        for (const auto &event : Owned)
            Events.append(event.get());
        Painter = std::make_unique<TVpDayPainter>();
        Prepare(*Painter, days);
        Image = QImage(1600, Painter->HeadingHeight() + 40 * Painter->RowHeight(),
                       QImage::Format_ARGB32_Premultiplied);
        State.active = Events.at(5);
        State.now = QDateTime(Monday, QTime(11, 20));
    }

    static void Prepare(TVpDayPainter &painter, int days)
    {
        painter.FirstDate = Monday;
        painter.NumDays = days;
        painter.Granularity = 3;
        painter.TopRow = VpTime::RowOfTime(QTime(8, 0), 3);
    }

    void Paint()
    {
        QPainter p(&Image);
        Painter->Paint(p, Image.rect(), Events, State);
    }

    void Count(benchmark::State &state) const
    {
        const auto blocks = Painter->Blocks(Painter->Geometry(Image.rect()), Events).size();
        state.counters["blocks"] = double(blocks);
        state.counters["blocks_per_day"] = double(blocks) / Painter->NumDays;
    }

    std::vector<std::unique_ptr<TVpEvent>> Owned;
    QList<TVpEvent *> Events;
    std::unique_ptr<TVpDayPainter> Painter;
    QImage Image;
    TVpPaintState State;
};

// Repaints with the block texts laid out already: (days, specialists).
void PaintDayView(benchmark::State &state)
{
    TPaintScene scene(int(state.range(0)), int(state.range(1)));
    scene.Paint();
    for (auto _ : state)
        scene.Paint();
    scene.Count(state);
}
BENCHMARK(PaintDayView)->Args({1, 8})->Args({7, 8})->Args({7, 26})->Unit(benchmark::kMillisecond);

// The first paint of a week: a new painter, no text laid out yet.
void FirstPaintWeek(benchmark::State &state)
{
    TPaintScene scene(7, 8);
    for (auto _ : state) {
        state.PauseTiming();
        scene.Painter = std::make_unique<TVpDayPainter>();
        TPaintScene::Prepare(*scene.Painter, 7);
        state.ResumeTiming();
        scene.Paint();
    }
    scene.Count(state);
}
BENCHMARK(FirstPaintWeek)->Unit(benchmark::kMillisecond);

// Reads every column of every row the data set read for the store's window,
// with QSqlQuery alone.
qsizetype RawRead(const TDataSet &dataSet)
{
    QSqlQuery query(dataSet.Session().Database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE (%2)").arg(dataSet.RowSource(), dataSet.Filter()));
    for (const QVariant &value : dataSet.FilterValues())
        query.addBindValue(value);
    if (!query.exec())
        return -1;
    const int columns = query.record().count();
    qsizetype rows = 0;
    while (query.next()) {
        for (int column = 0; column < columns; ++column) {
            QVariant value = query.value(column);
            benchmark::DoNotOptimize(value);
        }
        ++rows;
    }
    return rows;
}

void RawWindowRead(benchmark::State &state)
{
    TBusySalon salon;
    if (!salon.Open()) {
        state.SkipWithError("the busy database does not open");
        return;
    }
    qsizetype rows = 0;
    for (auto _ : state)
        rows = RawRead(*salon.Store.EventsDataSet());
    if (rows < 0)
        state.SkipWithError("the raw read failed");
    state.counters["rows"] = double(rows);
}
BENCHMARK(RawWindowRead)->Unit(benchmark::kMillisecond);

// The store's window read again through the data set; each load is
// preceded by the raw read of the same rows, so the ratio compares the two
// under the same load of the machine.
void LoadWindow(benchmark::State &state)
{
    TBusySalon salon;
    if (!salon.Open()) {
        state.SkipWithError("the busy database does not open");
        return;
    }
    TVpFlexDataStore &store = salon.Store;
    qint64 rawNs = 0;
    qint64 loadNs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        RawRead(*store.EventsDataSet());
        rawNs += timer.nsecsElapsed();
        timer.restart();
        store.RefreshEvents();
        const qint64 load = timer.nsecsElapsed();
        loadNs += load;
        state.SetIterationTime(double(load) / 1e9);
    }
    state.counters["appointments"] = double(store.Events().size());
    state.counters["raw_ms"] = double(rawNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = rawNs > 0 ? double(loadNs) / double(rawNs) : 0.0;
}
BENCHMARK(LoadWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
