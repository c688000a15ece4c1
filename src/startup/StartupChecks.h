// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ProgramVersion.h"

#include <QString>

// Language, database file and version checks, run once before the
// single-instance test. Returns false when the program must end (after its
// message has been shown); the program then ends with exit code 0.
bool StartupChecks();

// Says once, at start, that a SQLite database file lies on a network file
// system (whose locks SQLite cannot trust) and points to the server setup.
// The file is opened all the same.
void WarnOfNetworkDrive(const QString &databaseFile);

// Empty when the database file holds a Veltrano database this program can
// use; otherwise the message that names the file and says why not (a newer
// structure version, an older one on a server, tables or views missing, not
// a Veltrano database). An older file passes: it is upgraded later. The
// file is only read.
QString DatabaseStructureRefusal(const QString &databaseFile);

// Brings a database file of an older structure version up to this
// program's, after keeping a copy beside it, and says so. False, after an
// error box, when it cannot be upgraded (nothing changed) or is not usable
// afterwards. Anything else, servers included, is left to
// DatabaseStructureRefusal.
bool UpgradeOlderDatabaseFile(const QString &databaseFile);

// True when the stored version is newer than this program's. Versions are
// compared on their digits alone (dots removed): 1.2 -> 12 is older, 1.10 ->
// 110 and 1.3.1 -> 131 are newer. A stored version that is not a whole number
// once its dots are gone (say "1.3b") also counts as newer: it can only have
// come from a program we do not know, so it is left alone and the start stops.
bool IsNewerVersion(const QString &stored);
