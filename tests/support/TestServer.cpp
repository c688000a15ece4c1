// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <libpq-fe.h>

namespace
{
// Gives a test its own PostgreSQL database and access to the libpq connection beneath a Qt one.
// Environment variables choose the engine and name the server's socket folder. FreshDatabase works
// over a short-lived admin connection and returns an address, leaving the caller to connect; a
// failure there ends the program through qFatal.
QString SocketFolder()
{
    return qEnvironmentVariable("VELTRANO_TEST_PGHOST");
}

QString Address(const QString &database)
{
    // The folder stands in the query part of the address, so its slashes are encoded: /tmp/pg
    // becomes %2Ftmp%2Fpg.
    return QStringLiteral("postgresql:///%1?host=%2&user=veltrano")
        .arg(database, QString::fromUtf8(QUrl::toPercentEncoding(SocketFolder())));
}

void Run(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
}
} // namespace

bool TestServer::OnServer()
{
    return qEnvironmentVariable("VELTRANO_TEST_ENGINE") == QLatin1String("postgresql");
}

QString TestServer::SkipReason()
{
    if (SocketFolder().isEmpty())
        return QStringLiteral("VELTRANO_TEST_PGHOST is not set; run the test through ctest.");
    if (QFile::exists(SocketFolder() + QStringLiteral("/absent")))
        return QStringLiteral("PostgreSQL server binaries (initdb, pg_ctl) are not installed.");
    return {};
}

QString TestServer::FreshDatabase(const QString &name)
{
    // The process id keeps programs running side by side apart. Lower case matters because the
    // unquoted name in CREATE DATABASE is folded by the server, while the address passes it on as
    // written.
    const QString database = QStringLiteral("%1_%2_%3")
                                 .arg(QCoreApplication::applicationName(), QString::number(QCoreApplication::applicationPid()), name)
                                 .toLower();
    static QStringList made;
    const QString connection = QStringLiteral("veltrano-test-server-admin");
    {
        // Making a database takes the server a while; one made before in
        // this program is emptied instead.
        const bool reuse = made.contains(database);
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        // Emptying a schema needs a connection to that very database; creating one needs a
        // connection to another that already exists, here postgres.
        admin.setConnectOptions(QStringLiteral("host=%1;user=veltrano;dbname=%2")
                                    .arg(SocketFolder(), reuse ? database : QStringLiteral("postgres")));
        if (!admin.open())
            qFatal("The test server on %s cannot be reached: %s", qPrintable(SocketFolder()),
                   qPrintable(admin.lastError().text()));
        Run(admin, QStringLiteral("SET client_min_messages = warning"));
        if (reuse) {
            Run(admin, QStringLiteral("DROP SCHEMA public CASCADE"));
            Run(admin, QStringLiteral("CREATE SCHEMA public"));
        } else {
            // FORCE ends sessions still open on a leftover database of the same name, which would
            // otherwise block the drop.
            Run(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
            Run(admin, QStringLiteral("CREATE DATABASE %1").arg(database));
            made << database;
        }
        admin.close();
    }
    // The inner block has ended by now, so no QSqlDatabase or query still uses the connection that
    // is removed.
    QSqlDatabase::removeDatabase(connection);
    return Address(database);
}

pg_conn *TestServer::ServerConnection(const QSqlDatabase &db)
{
    if (!db.isOpen() || db.driver()->dbmsType() != QSqlDriver::PostgreSQL)
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The variant holds a PGconn pointer, so constData() points to that pointer and is
    // dereferenced once.
    return *static_cast<PGconn *const *>(handle.constData());
}

QString TestServer::ConnectionOption(const QSqlDatabase &db, const QString &keyword)
{
    PGconn *connection = ServerConnection(db);
    if (!connection)
        return {};
    PQconninfoOption *options = PQconninfo(connection);
    QString value;
    // libpq ends the array with an entry whose keyword is null, and returns no array at all when
    // memory runs out.
    for (const PQconninfoOption *option = options; option && option->keyword; ++option) {
        if (keyword == QLatin1String(option->keyword) && option->val)
            value = QString::fromUtf8(option->val);
    }
    PQconninfoFree(options);
    return value;
}
