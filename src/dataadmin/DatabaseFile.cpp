// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/DatabaseFile.h"

#include "base/DatabaseAddress.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>

namespace
{
// Opens one database under a connection name that no other TDatabaseFile in this process gets, and
// removes that connection from Qt again in the destructor.
QString NextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("veltrano-file-%1").arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

TDatabaseFile::TDatabaseFile(const QString &path, TMode mode)
    : m_connectionName(NextConnectionName())
{
    const bool added = AddConnection(path, m_connectionName, 5000, mode == TMode::ReadOnly, &m_error);
    m_db = QSqlDatabase::database(m_connectionName, false);
    if (!added)
        return;
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return;
    }
    if (EngineOf(m_db) != TEngine::SQLite)
        return;
    // SQLite leaves foreign keys off on a new connection; if they cannot be turned on, closing
    // makes IsOpen() false.
    QSqlQuery pragma(m_db);
    if (!pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) {
        m_error = pragma.lastError().text();
        m_db.close();
    }
}

TDatabaseFile::~TDatabaseFile()
{
    m_db.close();
    // Qt wants no handle left when a connection is removed, so m_db lets go first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}
