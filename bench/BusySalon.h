// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DataModule.h"
#include "planner/VpFlexDataStore.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

// The fixed day the busy salon's ten years are spread around, so every
// measurement reads as many rows however old the database file is.
QDate BusyDate();

// The busy salon's database (ten years, 200 000 appointments), made once and
// kept at $VELTRANO_BENCH_DB (default: the temp folder).
QString BusyDatabase();

// A copy of the busy salon on the PostgreSQL database $VELTRANO_BENCH_SERVER
// (a postgresql:// address), copied there when that database is empty.
// Empty when the variable is not set; *error says why it cannot be used.
QString BusyServerDatabase(QString *error);

// The busy salon opened as the window opens it: its own machine settings,
// the data module and the planner's data store on resource 1, its window
// around BusyDate().
struct TBusySalon
{
    QTemporaryDir Folder;
    TDataModule1 DataModule;
    TVpFlexDataStore Store;

    // False when the database does not open. database: the busy salon's
    // file, or a server holding a copy of it (BusyServerDatabase).
    bool Open(const QString &database = BusyDatabase());
};
