#pragma once

#include <QSqlDatabase>
#include <QString>

// The guards of a SQLite salon database (db/sqlite/guards.sql): triggers
// that refuse values the program never writes in new rows and changed
// values, while a file that already holds such values keeps opening.
// Creates the guards a file lacks; false with the database's text when they
// cannot be created (a file opened read-only, say).
bool EnsureDatabaseGuards(QSqlDatabase &db, QString *error);
