// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the program's start as a user sees it: from starting the process
// to the splash screen on the screen, and to the main window shown, with the
// peak resident memory by then; on an empty salon and on the busy one.

#include "BusySalon.h"

#include "dataadmin/DatabaseSchema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

QString EmptyDatabase(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("empty.db"));
    QString error;
    if (!QFile::exists(path) && !CreateDatabase(path, &error))
        qFatal("empty database: %s", qPrintable(error));
    return path;
}

// The machine settings of one salon: English, this version, its file.
QString MachineSettings(const QTemporaryDir &folder, const QString &database)
{
    const QString path = folder.filePath(QStringLiteral("machine.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write("[Veltrano]\nLANGUAGE=E\nVERSION=1.3\nDBFILE=" + database.toUtf8() + "\n");
    return path;
}

void BM_Start(benchmark::State &state, bool busy)
{
    QTemporaryDir folder;
    const QString database = busy ? BusyDatabase() : EmptyDatabase(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELTRANO_MACHINE_SETTINGS"), MachineSettings(folder, database));
    environment.insert(QStringLiteral("VELTRANO_RUNTIME_DIR"), folder.path());
    if (!environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    double mainSeconds = 0;
    double peakKilobytes = 0;
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(VELTRANO_STARTUP_TRACE), {});
        double splash = -1;
        bool mainShown = false;
        while (!mainShown && program.waitForReadyRead(60000)) {
            while (program.canReadLine()) {
                const QList<QByteArray> fields = program.readLine().trimmed().split('\t');
                if (fields.value(0) == "SPLASH" && splash < 0) {
                    splash = clock.nsecsElapsed() / 1e9;
                } else if (fields.value(0) == "MAIN") {
                    mainSeconds += clock.nsecsElapsed() / 1e9;
                    peakKilobytes = std::max(peakKilobytes, fields.value(2).toDouble());
                    mainShown = true;
                }
            }
        }
        program.waitForFinished(60000);
        if (splash < 0 || !mainShown) {
            state.SkipWithError("the program did not show its splash and main window");
            break;
        }
        state.SetIterationTime(splash);
    }
    state.counters["main_ms"] = benchmark::Counter(mainSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MB"] = peakKilobytes / 1024;
}

} // namespace

// Process start to splash visible (the reported time); main_ms: to the main
// window shown (the splash keeps it back 1400 ms); peak_rss_MB: the most of
// any run.
BENCHMARK_CAPTURE(BM_Start, empty_salon, false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Start, busy_salon, true)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
