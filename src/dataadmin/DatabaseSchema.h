// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The structure version this program writes and reads, stored in the file
// (PRAGMA user_version on SQLite) so later versions can upgrade it.
// Version 2 added the guards against values the program never writes;
// version 3 the refusal of appointments naming a client, specialist or
// treatment that is not there, and e-mail addresses of 254 characters.
inline constexpr int DatabaseSchemaVersion = 3;
// Marks a SQLite file as a Veltrano database (PRAGMA application_id, "VELT").
inline constexpr int DatabaseApplicationId = 1449481300;

// Creates an empty database as an installation delivers it: every table, the
// person views, the stored actions and resource 1, nothing else. Refuses an
// existing file and a missing folder; on a server (a postgresql:// address,
// see DatabaseAddress.h) a database that already holds tables. On failure no file is left behind and
// *error (when given) says why.
bool CreateDatabase(const QString &path, QString *error);

// Removes what CreateDatabase made on a server, so a failed fill leaves the
// database empty again. All or nothing.
bool DropSalonTables(const QString &address, QString *error);

// The result of looking a database file over.
struct TDatabaseCheck
{
    enum class TStatus {
        Ok,
        Missing,       // no such file
        NotADatabase,  // a file, but not a SQLite database, or not a Veltrano one
        Damaged,       // a Veltrano database whose contents are broken
        OlderVersion,  // written by an older program; needs an upgrade
        NewerVersion,  // written by a newer program
        Unreachable,   // a server that cannot be reached
        LoginRefused,  // a server that refused the user or password
    };
    TStatus Status = TStatus::Ok;
    int Version = 0;
    // The tables and views a Damaged file lacks.
    QStringList Missing;
    // One or more lines for a person to read, also when all is well.
    QString Message;
    // For a server that could not be used or a file that could not be read:
    // the server's (or libpq's, or SQLite's) own text.
    QString Detail;

    bool IsOk() const { return Status == TStatus::Ok; }
};

// path may also be a server address (see DatabaseAddress.h).
// Opens the file read-only and checks that it is a Veltrano database of this
// schema version with every table in place and an intact file structure.
// Never creates or changes the file, but for playing back the journal of a
// change a killed program left unfinished (as any connection would).
TDatabaseCheck CheckDatabase(const QString &path);

// The quick look taken at every start: a Veltrano database of this schema
// version with every table and view in place (no integrity scan, no counts;
// Message is empty when all is well). Opens the file read-only, after
// playing back an unfinished change as CheckDatabase does.
TDatabaseCheck CheckDatabaseStructure(const QString &path);

// What a reader such as a printout needs before it starts: the file is there,
// and CheckDatabaseStructure's look. A damaged page it does not read is no
// reason to refuse it; one it reads fails with the engine's own words.
TDatabaseCheck CheckDatabaseForReading(const QString &path);

// The statements of a schema script, in order. Statements end with ";" at
// the end of a line; a trigger with a BEGIN line runs up to its "END;", a
// function body between "$$" marks is never cut. Comment lines and blank
// lines are left out.
QStringList SplitSqlScript(const QString &script);

// Runs a schema script on db in one transaction: all of it or nothing.
bool ExecuteSqlScript(QSqlDatabase &db, const QString &script, QString *error);

// Runs a schema script's statements inside the caller's transaction.
bool ExecuteSqlStatements(QSqlDatabase &db, const QString &script, QString *error);
