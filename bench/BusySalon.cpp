#include "BusySalon.h"

#include "data/DatabaseSchema.h"
#include "data/DemoData.h"
#include "mainwindow/PlannerBindings.h"
#include "startup/MachineStore.h"

#include <QDir>
#include <QFile>

QDate BusyDate()
{
    return {2024, 6, 12};
}

QString BusyDatabase()
{
    QString path = qEnvironmentVariable("VELTRANO_BENCH_DB");
    if (path.isEmpty())
        path = QDir::temp().filePath(QStringLiteral("veltrano-bench-busy.db"));
    if (!QFile::exists(path)) {
        QString error;
        if (!CreateDatabase(path, &error) || !FillBusySalon(path, &error, BusyDate())) {
            QFile::remove(path);
            qFatal("busy database: %s", qPrintable(error));
        }
    }
    return path;
}

bool TBusySalon::Open()
{
    qputenv("VELTRANO_MACHINE_SETTINGS", Folder.filePath(QStringLiteral("machine.ini")).toLocal8Bit());
    WriteRegistryValue(QStringLiteral("DBFILE"), BusyDatabase());
    if (!DataModule.Open())
        return false;
    BindPlannerDataStore(Store, DataModule);
    Store.SetDate(BusyDate());
    Store.SetResourceID(1);
    return true;
}
