// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusySalon.h"

#include "base/MachineStore.h"
#include "dataadmin/DatabaseCopy.h"
#include "dataadmin/DatabaseSchema.h"
#include "dataadmin/DemoData.h"
#include "mainwindow/PlannerBindings.h"

#include <QDir>
#include <QFile>

// Makes the large salon database on first use, copies it to a server when that is asked for, and
// opens either one as a data module with a planner store. Both are kept between runs and used as
// found. BusyDate() is the day the rows are filled around and also the day the store opens on, so
// the window lands among the rows.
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
            // A half-filled file would pass the exists test on the next run, so it goes before
            // qFatal ends the program.
            QFile::remove(path);
            qFatal("busy database: %s", qPrintable(error));
        }
    }
    return path;
}

QString BusyServerDatabase(QString *error)
{
    const QString address = qEnvironmentVariable("VELTRANO_BENCH_SERVER");
    if (address.isEmpty()) {
        *error = QStringLiteral("set VELTRANO_BENCH_SERVER to the postgresql:// address of an empty database");
        return {};
    }
    const TDatabaseCheck check = CheckDatabaseStructure(address);
    if (check.IsOk())
        return address;
    // Only this status leads on to the copy; any other failure is reported and nothing is written
    // to the server.
    if (check.Status != TDatabaseCheck::TStatus::NotADatabase) {
        *error = check.Message;
        return {};
    }
    QString report;
    if (!CopySalon(BusyDatabase(), address, &report, error))
        return {};
    return address;
}

bool TBusySalon::Open(const QString &database)
{
    qputenv("VELTRANO_MACHINE_SETTINGS", Folder.filePath(QStringLiteral("machine.ini")).toLocal8Bit());
    WriteRegistryValue(QStringLiteral("DBFILE"), database);
    if (!DataModule.Open())
        return false;
    BindPlannerDataStore(Store, DataModule);
    Store.SetDate(BusyDate());
    Store.SetResourceID(1);
    return true;
}
