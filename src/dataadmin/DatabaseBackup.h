// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

// Backups of a salon's SQLite file and their way back.
//
// A backup is made through SQLite's online backup, so it is a consistent
// copy while other connections write; it is written under a temporary name
// beside the destination (readable by its owner only), checked with
// quick_check and only then renamed to its name, so no half-written file
// ever carries a backup's name.

// Copies source (a file, or a server address: the salon is copied into a
// new file) to dest, a file that must not exist yet. False with *error
// naming the file when anything fails; nothing is then left under dest.
bool BackupDatabase(const QString &source, const QString &dest, QString *error);

struct TRestoreResult
{
    // The target as it was, kept beside it; empty when there was none.
    QString KeptCopy;
    QString Error;
    enum class TRefusal { None, Damaged, NewerVersion, Failed } Refusal = TRefusal::None;

    bool IsOk() const { return Error.isEmpty(); }
};

// Puts backup in place of target. A damaged backup, one that is no Veltrano
// database or one of a newer structure version is refused and target is left
// as it was. An existing target is first kept beside itself as a copy; an
// older structure version is upgraded when the program next opens it.
// Veltrano must not have target open meanwhile.
TRestoreResult RestoreDatabase(const QString &backup, const QString &target);

// What the restore list shows of a backup file.
struct TBackupSummary
{
    bool Readable = false;
    int Version = 0;
    qint64 Size = 0;
    qint64 Clients = 0;
    qint64 Appointments = 0;
};

// Looks a backup over without changing it (no quick_check: that is the
// restore's part).
TBackupSummary ReadBackupSummary(const QString &path);
