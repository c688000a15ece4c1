#pragma once

#include "data/DataModule.h"
#include "planner/VpFlexDataStore.h"

#include <QString>
#include <QTemporaryDir>

// The busy salon's database (ten years, 200 000 appointments), made once and
// kept at $VELTRANO_BENCH_DB (default: the temp folder).
QString BusyDatabase();

// The busy salon opened as the window opens it: its own machine settings,
// the data module and the planner's data store on resource 1.
struct TBusySalon
{
    QTemporaryDir Folder;
    TDataModule1 DataModule;
    TVpFlexDataStore Store;

    // False when the database does not open.
    bool Open();
};
