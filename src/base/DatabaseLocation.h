// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The database file used when DBFILE is empty: dbvt.db beside the program
// when one is there, else dbvt.db in the user's data folder
// (~/.local/share/Veltrano/), which the first start creates empty.
QString DefaultDatabaseFile();

// Empty when databaseFile may be stored as the database's address;
// otherwise the message that says why not (a server address holding a
// password or an option that cannot be used). Never shows the password.
QString DatabaseAddressRefusal(const QString &databaseFile);
