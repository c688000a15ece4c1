#include "data/DatabaseGuards.h"

#include "data/DatabaseSchema.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

bool EnsureDatabaseGuards(QSqlDatabase &db, QString *error)
{
    QFile file(QStringLiteral(":/db/sqlite/guards.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The database guards %1 cannot be read.").arg(file.fileName());
        return false;
    }
    const QString script = QString::fromUtf8(file.readAll());
    QSqlQuery present(db);
    if (!present.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'guard!_%' ESCAPE '!'"))
        || !present.next()) {
        *error = present.lastError().text();
        return false;
    }
    // Nothing to write when every guard is there, so a file opened only to
    // be read is not touched.
    if (present.value(0).toInt() >= SplitSqlScript(script).size())
        return true;
    present.finish();
    return ExecuteSqlScript(db, script, error);
}
