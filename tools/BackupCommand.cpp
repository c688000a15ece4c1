// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupCommand.h"

#include "ToolOutput.h"

#include "base/DatabaseAddress.h"
#include "dataadmin/DatabaseBackup.h"

#include <QDir>
#include <QFileInfo>

// Makes and restores database backups for the command line and turns each outcome into a message
// and an exit code. RunBackup refuses what the two paths alone can tell, lets BackupDatabase do
// the work and then reads the counts it reports from the new file. RunRestore leaves the checks to
// RestoreDatabase and translates its refusal.
int RunBackup(const QString &source, const QString &dest)
{
    if (IsServerAddress(dest))
        return Fail(ExitUsage, QStringLiteral("a backup is written to a file."));
    if (QFileInfo::exists(dest))
        return Fail(ExitFileExists, QStringLiteral("%1 already exists; backup makes a new file.").arg(dest));
    // A server address is no path on this disk, so only a file source is looked up.
    if (!IsServerAddress(source) && !QFileInfo::exists(source))
        return Fail(ExitNotFound, QStringLiteral("the database file %1 does not exist.").arg(source));
    if (!QFileInfo(dest).absoluteDir().exists())
        return Fail(ExitNotFound, QStringLiteral("the folder %1 does not exist.").arg(QFileInfo(dest).absolutePath()));
    QString error;
    if (!BackupDatabase(source, dest, &error))
        return Fail(ExitFailed, error);
    const TBackupSummary summary = ReadBackupSummary(dest);
    Say(QStringLiteral("%1 backed up to %2 (checked): %3 clients, %4 appointments.")
            .arg(DatabaseDisplayName(source), dest)
            .arg(summary.Clients)
            .arg(summary.Appointments));
    return ExitOk;
}

int RunRestore(const QString &backup, const QString &target)
{
    const TRestoreResult result = RestoreDatabase(backup, target);
    switch (result.Refusal) {
    case TRestoreResult::TRefusal::None:
        break;
    case TRestoreResult::TRefusal::Damaged:
        return Fail(ExitNotADatabase, QStringLiteral("%1 is not restored: %2").arg(backup, result.Error));
    case TRestoreResult::TRefusal::NewerVersion:
        return Fail(ExitWrongVersion, QStringLiteral("%1 is not restored: %2").arg(backup, result.Error));
    case TRestoreResult::TRefusal::Failed:
        // Failed also covers a backup that is not there; looking for the file picks the exit code.
        return Fail(QFileInfo::exists(backup) ? ExitFailed : ExitNotFound, result.Error);
    }
    QString message = QStringLiteral("%1 restored from %2.").arg(target, backup);
    // Empty when no earlier file was kept, and then the message stays one sentence.
    if (!result.KeptCopy.isEmpty())
        message += QStringLiteral(" The file as it was is kept as %1.").arg(result.KeptCopy);
    Say(message);
    return ExitOk;
}
