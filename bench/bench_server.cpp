// SPDX-License-Identifier: GPL-3.0-or-later
// The busy salon (ten years, 200 000 appointments) on a PostgreSQL server
// beside the same salon in its SQLite file: loading the planner's 125-day
// window, and opening the History page on the client with the most
// appointments. The server is $VELTRANO_BENCH_SERVER (see BusySalon.h);
// without it the server's measurements are skipped with a message.

#include "BusySalon.h"

#include "base/Catalogue.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/formMain.h"

#include <QSqlQuery>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

enum class TWhere { File, Server };

// The salon in its file or on the server; false, with the benchmark
// skipped, when it cannot be used.
bool OpenSalon(benchmark::State &state, TBusySalon &salon, TWhere where)
{
    QString database = BusyDatabase();
    if (where == TWhere::Server) {
        QString error;
        database = BusyServerDatabase(&error);
        if (database.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("server skipped: ") + error));
            return false;
        }
    }
    if (!salon.Open(database)) {
        state.SkipWithError("the busy salon does not open");
        return false;
    }
    return true;
}

void LoadWindow(benchmark::State &state, TWhere where)
{
    TBusySalon salon;
    if (!OpenSalon(state, salon, where))
        return;
    for (auto _ : state)
        salon.Store.RefreshEvents();
    state.counters["appointments"] = double(salon.Store.Events().size());
}
BENCHMARK_CAPTURE(LoadWindow, sqlite, TWhere::File)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadWindow, postgresql, TWhere::Server)->Unit(benchmark::kMillisecond);

void OpenHistory(benchmark::State &state, TWhere where)
{
    TBusySalon salon;
    if (!OpenSalon(state, salon, where))
        return;
    SetLanguageCode(QStringLiteral("E"));
    QSqlQuery busiest(salon.DataModule.Session().Database());
    if (!busiest.exec(QStringLiteral("SELECT client_id FROM appointment WHERE client_id IS NOT NULL "
                                     "GROUP BY client_id ORDER BY count(*) DESC, client_id LIMIT 1"))
        || !busiest.next()) {
        state.SkipWithError("no client with appointments");
        return;
    }
    TMain main(salon.DataModule);
    main.resize(1280, 900);
    main.ShowView(TMain::MainFolder, TMain::HistoryItem);
    main.HistoryPage()->ShowClients({busiest.value(0).toInt()});
    auto *grid = main.HistoryPage()->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    for (auto _ : state) {
        main.HistoryPage()->ShowClientHistory();
        benchmark::DoNotOptimize(grid->grab());
    }
    state.counters["rows"] = double(salon.DataModule.ClientHistory.RecordCount());
}
BENCHMARK_CAPTURE(OpenHistory, sqlite, TWhere::File)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHistory, postgresql, TWhere::Server)->Unit(benchmark::kMillisecond);

} // namespace
