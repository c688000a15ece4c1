// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSql.h"

#include <QSqlError>

// Prepares the statement, binds the values in list order to its placeholders and executes it, so
// the caller gets a query ready for next().
QSqlQuery RunSql(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(statement))
        qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    return query;
}
