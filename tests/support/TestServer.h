// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

struct pg_conn;

// The engine a data test program runs on: a SQLite file by default, the
// throwaway PostgreSQL server (scripts/pg-test-server.sh) when CTest runs
// the program's second registration (VELTRANO_TEST_ENGINE=postgresql).
namespace TestServer
{
bool OnServer();
// Empty when the server can be used; why not otherwise (only when its
// binaries are not installed: every other failure fails the test).
QString SkipReason();
// The address of an empty database on the server, made anew under a name
// of this test program and name.
QString FreshDatabase(const QString &name);
// libpq's connection under an open server connection; null otherwise.
pg_conn *ServerConnection(const QSqlDatabase &db);
// The value of a libpq connection option (keepalives_idle, ...) as the
// open connection uses it; null when there is no such option.
QString ConnectionOption(const QSqlDatabase &db, const QString &keyword);
} // namespace TestServer

// In a test slot: skips a test that runs on the server when the server's
// binaries are not installed.
#define VELTRANO_SKIP_WITHOUT_SERVER()                                                                                 \
    do {                                                                                                               \
        if (TestServer::OnServer() && !TestServer::SkipReason().isEmpty())                                             \
            QSKIP(qPrintable(TestServer::SkipReason()));                                                               \
    } while (false)
