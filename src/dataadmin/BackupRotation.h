// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The automatic backups of a folder and which of them are kept: the newest
// of each of the last 7 days, of each of the last 4 weeks (Monday to Sunday)
// and of each of the last 12 months; every other one goes.

// "veltrano-2025-03-01-093000.db": the moment the backup was taken.
QString AutomaticBackupName(const QDateTime &taken);
// The moment an automatic backup's name says; invalid for any other name.
QDateTime AutomaticBackupTime(const QString &fileName);

struct TBackupEntry
{
    QString Path;
    QDateTime Taken;
};

// The automatic backups in folder, newest first.
QList<TBackupEntry> ListAutomaticBackups(const QString &folder);

// Of backups, those the rule above lets go on today.
QList<TBackupEntry> BackupsToRemove(const QList<TBackupEntry> &backups, const QDate &today);
