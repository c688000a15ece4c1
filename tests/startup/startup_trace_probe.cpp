// SPDX-License-Identifier: GPL-3.0-or-later
// The real program entry, reporting how its start goes, one line each on
// standard output:
//   SQL <tab> 0|1 <tab> statement   every statement the engine runs, and
//                                   whether the splash screen was on the
//                                   screen by then
//   SPLASH <tab> ms                 the splash screen's picture painted
//   MAIN <tab> ms <tab> peak kB     the main window shown (peak resident
//                                   memory so far); then the program ends.
// Times count from the entry. Start-up tests and the start-up benchmark run it.
#include "startup/Application.h"
#include "support/StatementLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

QElapsedTimer sinceEntry;
bool splashPainted = false;

qint64 PeakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
class TStartWatcher : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (event->type() == QEvent::Paint && !splashPainted && widget->objectName() == QLatin1String("MyImage")
            && widget->window()->objectName() == QLatin1String("SplashScreen")) {
            splashPainted = true;
            std::printf("SPLASH\t%lld\n", sinceEntry.elapsed());
            std::fflush(stdout);
        }
        if (event->type() == QEvent::Show && widget->objectName() == QLatin1String("Main")) {
            // What showing the window sets off runs first; then the program ends.
            QTimer::singleShot(0, [] {
                std::printf("MAIN\t%lld\t%lld\n", sinceEntry.elapsed(), PeakResidentKilobytes());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

void WatchStart()
{
    auto *watcher = new TStartWatcher;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchStart)

int main(int argc, char **argv)
{
    sinceEntry.start();
    TStatementLog statements;
    statements.OnStatement = [](const QByteArray &statement) {
        std::printf("SQL\t%d\t%s\n", splashPainted ? 1 : 0, statement.constData());
        std::fflush(stdout);
    };
    return RunVeltrano(argc, argv);
}
