// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dataadmin/DatabaseFile.h"

#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Every row of a salon as text, for telling whether two salons (a copy, an
// upgraded file) hold the same.

// The salon's tables with their keys.
inline QList<QPair<QString, QString>> SalonTables()
{
    return {
        {QStringLiteral("Resources"), QStringLiteral("ResourceID")}, {QStringLiteral("treatment"), QStringLiteral("id")},
        {QStringLiteral("person"), QStringLiteral("id")},           {QStringLiteral("appointment"), QStringLiteral("id")},
        {QStringLiteral("EmployeeInfo"), QStringLiteral("employee_id")},
        {QStringLiteral("clientcard"), QStringLiteral("person_id")}, {QStringLiteral("Settings"), QStringLiteral("Setting")},
        {QStringLiteral("Tasks"), QStringLiteral("RecordID")},
    };
}

// Every row of a table in key order, one line each.
inline QStringList Rows(const QString &address, const QString &table, const QString &key)
{
    TDatabaseFile file(address, TDatabaseFile::TMode::ReadOnly);
    QSqlQuery query(file.Db());
    if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key)))
        return {QStringLiteral("failed: ") + table};
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.record().fieldName(i).toLower() + QLatin1Char('=') + query.value(i).toString();
        values.sort();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// Every row of every salon table, each line led by its table's name.
inline QStringList SalonRows(const QString &address)
{
    QStringList rows;
    for (const auto &[table, key] : SalonTables())
        for (const QString &row : Rows(address, table, key))
            rows << table + QLatin1Char(':') + row;
    return rows;
}
