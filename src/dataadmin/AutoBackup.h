// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The automatic backups of a salon's SQLite file (see BackupRotation.h).

// The folder chosen on the Settings page, or backups/ beside the database.
QString AutomaticBackupFolder(const QString &databaseFile, const QString &chosenFolder);

struct TAutoBackupResult
{
    // The backup written; empty on failure.
    QString File;
    QString Error;
};

// Takes a backup of databaseFile into folder (made, owner-only, when
// missing) named after now, then removes the backups the rotation lets go
// and what killed backups left behind.
TAutoBackupResult TakeAutomaticBackup(const QString &databaseFile, const QString &folder, const QDateTime &now);

// The newest automatic backup's moment; invalid when there is none.
QDateTime LastAutomaticBackup(const QString &folder);

// No backup of today in folder yet.
bool DailyBackupDue(const QString &folder, const QDate &today);

// The database file was written after the newest backup in folder was taken
// (or there is none).
bool ChangedSinceLastBackup(const QString &databaseFile, const QString &folder);
