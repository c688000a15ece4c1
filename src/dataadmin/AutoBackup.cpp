// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/AutoBackup.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "dataadmin/BackupRotation.h"
#include "dataadmin/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
// Work folders of backups killed part way are hidden, named after the
// backup; a day old, no backup is still writing them.
void RemoveLeftovers(const QString &folder, const QDateTime &now)
{
    const QDir dir(folder);
    const QFileInfoList leftovers = dir.entryInfoList({QStringLiteral(".veltrano-*.db-*")},
                                                      QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : leftovers)
        if (info.lastModified().secsTo(now) > 24 * 3600)
            QDir(info.filePath()).removeRecursively();
}
} // namespace

QString AutomaticBackupFolder(const QString &databaseFile, const QString &chosenFolder)
{
    if (!chosenFolder.trimmed().isEmpty())
        return QDir::cleanPath(chosenFolder.trimmed());
    return QFileInfo(databaseFile).absoluteDir().filePath(QStringLiteral("backups"));
}

TAutoBackupResult TakeAutomaticBackup(const QString &databaseFile, const QString &folder, const QDateTime &now)
{
    TAutoBackupResult result;
    QDir dir(folder);
    if (!dir.exists()) {
        if (!QDir().mkpath(folder)) {
            result.Error = GetText(Txt::FolderCannotMade).arg(folder);
            return result;
        }
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString file = dir.filePath(AutomaticBackupName(now));
    // Two in the same second: the first one stands.
    if (!QFileInfo::exists(file) && !BackupDatabase(databaseFile, file, &result.Error))
        return result;
    result.File = file;
    for (const TBackupEntry &old : BackupsToRemove(ListAutomaticBackups(folder), now.date()))
        QFile::remove(old.Path);
    RemoveLeftovers(folder, now);
    return result;
}

QDateTime LastAutomaticBackup(const QString &folder)
{
    const QList<TBackupEntry> backups = ListAutomaticBackups(folder);
    return backups.isEmpty() ? QDateTime() : backups.first().Taken;
}

bool DailyBackupDue(const QString &folder, const QDate &today)
{
    const QDateTime last = LastAutomaticBackup(folder);
    return !last.isValid() || last.date() != today;
}

bool ChangedSinceLastBackup(const QString &databaseFile, const QString &folder)
{
    const QDateTime last = LastAutomaticBackup(folder);
    // The name keeps whole seconds, taken before the copy started: a change
    // in that same second counts as one after it.
    return !last.isValid() || QFileInfo(databaseFile).lastModified() >= last;
}
