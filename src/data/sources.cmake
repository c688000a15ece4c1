# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(veltrano_core PRIVATE
    data/AutoBackup.cpp data/AutoBackup.h
    data/BackupRotation.cpp data/BackupRotation.h
    data/BusyWait.cpp data/BusyWait.h
    data/CalendarExport.cpp data/CalendarExport.h
    data/ClientExchange.cpp data/ClientExchange.h
    data/ImportReport.cpp data/ImportReport.h
    data/CsvFormat.cpp data/CsvFormat.h
    data/PeopleFile.cpp data/PeopleFile.h
    data/PersonRecord.cpp data/PersonRecord.h
    data/VCardFormat.cpp data/VCardFormat.h
    data/DatabaseErrorText.cpp data/DatabaseErrorText.h
    data/DatabaseAddress.cpp data/DatabaseAddress.h
    data/DatabaseBackup.cpp data/DatabaseBackup.h
    data/DatabaseCopy.cpp data/DatabaseCopy.h
    data/DatabaseFile.cpp data/DatabaseFile.h
    data/DatabaseSchema.cpp data/DatabaseSchema.h
    data/DatabaseUpgrade.cpp data/DatabaseUpgrade.h
    data/DemoData.cpp data/DemoData.h
    data/BookedSpan.cpp data/BookedSpan.h
    data/NetworkDrive.cpp data/NetworkDrive.h
    data/OutputFile.cpp data/OutputFile.h
    data/SchemaProbe.cpp data/SchemaProbe.h
    data/StoredActions.cpp data/StoredActions.h)
target_sources(veltrano_core PRIVATE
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
target_link_libraries(veltrano_core PUBLIC SQLite::SQLite3)

# Calendars are written by libical.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)
target_link_libraries(veltrano_core PUBLIC PkgConfig::LIBICAL)
