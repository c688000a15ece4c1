#include "data/DatabaseFile.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>

namespace
{
QString NextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("veltrano-file-%1").arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

TDatabaseFile::TDatabaseFile(const QString &path, TMode mode)
    : m_connectionName(NextConnectionName())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (mode == TMode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    m_db.setConnectOptions(options);
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return;
    }
    QSqlQuery pragma(m_db);
    if (!pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) {
        m_error = pragma.lastError().text();
        m_db.close();
    }
}

TDatabaseFile::~TDatabaseFile()
{
    m_db.close();
    // The member has to let go of the connection first, as Qt complains about removing one that is
    // still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}
