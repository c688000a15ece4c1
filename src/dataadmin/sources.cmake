# SPDX-License-Identifier: GPL-3.0-or-later
# Looking after the database itself: its structure and upgrades, copies,
# backups, the demo salon.
target_sources(veltrano_dataadmin PRIVATE
    dataadmin/AutoBackup.cpp dataadmin/AutoBackup.h
    dataadmin/BackupRotation.cpp dataadmin/BackupRotation.h
    dataadmin/DatabaseBackup.cpp dataadmin/DatabaseBackup.h
    dataadmin/DatabaseCopy.cpp dataadmin/DatabaseCopy.h
    dataadmin/DatabaseFile.cpp dataadmin/DatabaseFile.h
    dataadmin/DatabaseSchema.cpp dataadmin/DatabaseSchema.h
    dataadmin/DatabaseUpgrade.cpp dataadmin/DatabaseUpgrade.h
    dataadmin/DemoData.cpp dataadmin/DemoData.h
    dataadmin/NetworkDrive.cpp dataadmin/NetworkDrive.h
    dataadmin/SchemaProbe.cpp dataadmin/SchemaProbe.h)
