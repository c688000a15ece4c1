// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dataadmin/SchemaProbe.h"

#include <QSqlDatabase>
#include <QString>

// Brings a salon database of an older structure version up to this
// program's (DatabaseSchemaVersion), one step per version.

// Runs the steps after version from on db, inside the caller's transaction,
// and marks db with the version reached. On SQLite foreign keys must be off
// when the person table holds rows (the rebuild of version 3 drops it).
bool RunUpgradeSteps(QSqlDatabase &db, int from, QString *error);

struct TDatabaseUpgrade
{
    // True when the database was upgraded now.
    bool Done = false;
    // The structure version found.
    int From = 0;
    // The copy of a file as it was, kept beside it; empty for a server.
    QString Backup;
    // Why it could not be upgraded; nothing was changed.
    QString Error;
    // Appointments stored before the database refused them, naming a client,
    // specialist or treatment it does not hold; kept as they were.
    QList<TUnlinkedAppointment> Unlinked;
};

// Upgrades the database at path (a file or a server address, see
// DatabaseAddress.h) in one transaction that keeps other writers out. A
// file is first copied beside itself; a server is left to its owner's
// backups. Nothing is changed when the database has this version already,
// a newer one, or when any step fails (the copy is then removed again).
TDatabaseUpgrade UpgradeDatabase(const QString &path);
