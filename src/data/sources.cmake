# SPDX-License-Identifier: GPL-3.0-or-later
# The running program's data: the data module, data sets and sessions, and
# the salon's data going in and out as files.
target_sources(veltrano_data PRIVATE
    data/BookedSpan.cpp data/BookedSpan.h
    data/PersonTypes.h
    data/BusyWait.cpp data/BusyWait.h
    data/CalendarExport.cpp data/CalendarExport.h
    data/ClientExchange.cpp data/ClientExchange.h
    data/ImportReport.cpp data/ImportReport.h
    data/CsvFormat.cpp data/CsvFormat.h
    data/DatabaseErrorText.cpp data/DatabaseErrorText.h
    data/PeopleFile.cpp data/PeopleFile.h
    data/PersonRecord.cpp data/PersonRecord.h
    data/StoredActions.cpp data/StoredActions.h
    data/VCardFormat.cpp data/VCardFormat.h)
target_sources(veltrano_data PRIVATE
    data/DataModule.cpp data/DataModule.h
    data/DataModuleDataSets.cpp
    data/DataModuleLive.cpp
    data/DataModuleRules.cpp
    data/DataModuleSettings.cpp
    data/DataSet.cpp data/DataSetWrite.cpp data/DataSet.h
    data/DataSetModel.cpp data/DataSetModel.h
    data/DbSession.cpp data/DbSession.h
    data/KeptForm.cpp data/KeptForm.h
    data/SqliteRows.cpp data/SqliteRows.h
    data/StoredDate.cpp data/StoredDate.h
    data/TableReach.cpp data/TableReach.h)

# The lock wait of SQLite connections (BusyWait) and the data sets' reading
# (SqliteRows) talk to the library Qt's driver uses.
find_package(SQLite3 REQUIRED)
target_link_libraries(veltrano_data PUBLIC SQLite::SQLite3)

# Calendars are written by libical.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
target_link_libraries(veltrano_data PUBLIC PkgConfig::LIBICAL)
