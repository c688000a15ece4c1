// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

// DBFILE names a SQLite file, or a database on a PostgreSQL server as a
// libpq URI (postgresql://user@host:port/dbname?sslmode=require). Passwords
// come from libpq's own ~/.pgpass, PGPASSFILE or PGPASSWORD, never from the
// address, so the machine settings hold no secret.
enum class TEngine { SQLite, PostgreSQL };

bool IsServerAddress(const QString &address);
TEngine EngineOf(const QSqlDatabase &db);

struct TServerAddress
{
    // Empty when the address can be used; otherwise why not.
    QString Error;
    // libpq key=value pairs for QSqlDatabase::setConnectOptions.
    QString ConnectOptions;
    // "dbname on host:port" for messages; never holds a secret.
    QString Display;
};

TServerAddress ParseServerAddress(const QString &address);

// A connection for address under connectionName, not yet open: QSQLITE for
// a file (busy timeout, read-only on request), QPSQL for a server address.
// False with *error when the address cannot be used.
bool AddConnection(const QString &address, const QString &connectionName, int busyTimeoutMs, bool readOnly,
                   QString *error);

// How messages name the database: the file's path, or the server's Display.
QString DatabaseDisplayName(const QString &address);
