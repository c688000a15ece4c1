// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DatabaseAddress.h"

#include "base/OutputFile.h"

#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

namespace
{
const QString PsqlDriver = QStringLiteral("QPSQL");

// A libpq connection-string value, quoted.
QString Quoted(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// What libpq is told unless the address says otherwise. An unreachable
// server is reported, not waited for; a network that stops answering (no
// reset, a cable pulled) ends the connection within half a minute, idle or
// waiting for an answer, instead of after TCP's hours, so the desk shows it
// is offline and connects again.
const QList<QPair<QString, QString>> &ServerDefaults()
{
    static const QList<QPair<QString, QString>> defaults{
        {QStringLiteral("connect_timeout"), QStringLiteral("10")},
        {QStringLiteral("keepalives"), QStringLiteral("1")},
        {QStringLiteral("keepalives_idle"), QStringLiteral("10")},
        {QStringLiteral("keepalives_interval"), QStringLiteral("5")},
        {QStringLiteral("keepalives_count"), QStringLiteral("3")},
        {QStringLiteral("tcp_user_timeout"), QStringLiteral("20000")},
    };
    return defaults;
}
} // namespace

bool IsServerAddress(const QString &address)
{
    return address.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || address.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

TEngine EngineOf(const QSqlDatabase &db)
{
    return db.driverName() == PsqlDriver ? TEngine::PostgreSQL : TEngine::SQLite;
}

TServerAddress ParseServerAddress(const QString &address)
{
    TServerAddress result;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !IsServerAddress(address)) {
        result.Error = QStringLiteral("not a valid postgresql:// address");
        return result;
    }
    if (!url.password().isEmpty()) {
        result.Error = QStringLiteral("a password does not belong in the address; put it in ~/.pgpass");
        return result;
    }
    QList<QPair<QString, QString>> pairs;
    if (!url.userName().isEmpty())
        pairs.append({QStringLiteral("user"), url.userName()});
    if (!url.host().isEmpty())
        pairs.append({QStringLiteral("host"), url.host()});
    if (url.port() > 0)
        pairs.append({QStringLiteral("port"), QString::number(url.port())});
    const QString dbname = url.path().mid(1);
    if (!dbname.isEmpty())
        pairs.append({QStringLiteral("dbname"), dbname});
    QStringList given;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("password")) {
            result.Error = QStringLiteral("a password does not belong in the address; put it in ~/.pgpass");
            return result;
        }
        given.append(key);
        pairs.append({key, value});
    }
    for (const auto &[key, value] : ServerDefaults()) {
        if (!given.contains(key))
            pairs.append({key, value});
    }

    QStringList options;
    QString host = QStringLiteral("localhost");
    QString port = QStringLiteral("5432");
    QString database = url.userName();
    for (const auto &[key, value] : pairs) {
        // Qt turns every ";" of the options into a separator.
        if (value.contains(QLatin1Char(';')) || key.contains(QLatin1Char(';'))) {
            result.Error = QStringLiteral("the address may not hold \";\"");
            return result;
        }
        options.append(key + QLatin1Char('=') + Quoted(value));
        if (key == QLatin1String("host"))
            host = value;
        else if (key == QLatin1String("port"))
            port = value;
        else if (key == QLatin1String("dbname"))
            database = value;
    }
    result.ConnectOptions = options.join(QLatin1Char(';'));
    result.Display = QStringLiteral("%1 on %2:%3").arg(database, host, port);
    return result;
}

bool AddConnection(const QString &address, const QString &connectionName, int busyTimeoutMs, bool readOnly,
                   QString *error)
{
    if (!IsServerAddress(address)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(address);
        TOutputFile::ProtectDatabase(address);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        return true;
    }
    const TServerAddress server = ParseServerAddress(address);
    QSqlDatabase db = QSqlDatabase::addDatabase(PsqlDriver, connectionName);
    if (!server.Error.isEmpty()) {
        if (error)
            *error = server.Error;
        return false;
    }
    QString options = server.ConnectOptions;
    // Date-times are the salon's wall-clock time; the session reads and
    // writes them in this desk's zone whatever the server's own zone is.
    if (!options.contains(QLatin1String("options=")))
        options += QStringLiteral(";options='-c TimeZone=%1'").arg(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    db.setConnectOptions(options);
    return true;
}

QString DatabaseDisplayName(const QString &address)
{
    if (!IsServerAddress(address))
        return address;
    const TServerAddress server = ParseServerAddress(address);
    if (server.Error.isEmpty())
        return server.Display;
    // A refused address is shown as typed, but for a password in either place.
    QUrl shown(address);
    QUrlQuery query(shown);
    query.removeAllQueryItems(QStringLiteral("password"));
    shown.setQuery(query);
    return shown.toString(QUrl::RemovePassword);
}
