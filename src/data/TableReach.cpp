// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TableReach.h"

#include "data/DataSet.h"

#include <QHash>

namespace {

// The views of db/*/schema.sql and the tables they read.
const QHash<QString, QStringList> &ViewTables()
{
    static const QHash<QString, QStringList> views{
        {QStringLiteral("clients"), {QStringLiteral("person")}},
        {QStringLiteral("hairdressers"), {QStringLiteral("person")}},
    };
    return views;
}

// What db/*/schema.sql changes by itself on a deletion: a deleted person
// takes its card, its colour and its appointments as a client along and
// leaves those as a specialist without one; a deleted treatment leaves its
// appointments without one.
const QHash<QString, QStringList> &ChangedWithDeletion()
{
    static const QHash<QString, QStringList> along{
        {QStringLiteral("person"), {QStringLiteral("appointment"), QStringLiteral("clientcard"), QStringLiteral("employeeinfo")}},
        {QStringLiteral("treatment"), {QStringLiteral("appointment")}},
    };
    return along;
}

QSet<QString> TablesRead(const TDataSet &dataSet)
{
    if (dataSet.RowSource().isEmpty())
        return {};
    const QStringList tables = TablesBehind(dataSet.RowSource());
    return {tables.cbegin(), tables.cend()};
}

void AddShown(const TDataSet &dataSet, QSet<QString> &tables, QSet<const TDataSet *> &seen, bool &unknown)
{
    if (seen.contains(&dataSet))
        return;
    seen.insert(&dataSet);
    const QSet<QString> own = TablesRead(dataSet);
    unknown = unknown || own.isEmpty();
    tables.unite(own);
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField &field = dataSet.Field(i);
        if (field.kind == TFieldKind::Lookup && field.lookup.source)
            AddShown(*field.lookup.source, tables, seen, unknown);
    }
}

} // namespace

QStringList TablesBehind(const QString &source)
{
    const QString name = source.toLower();
    return ViewTables().value(name, {name});
}

QStringList TablesChangedWithDeletion(const QString &table)
{
    return ChangedWithDeletion().value(table.toLower());
}

QSet<QString> TablesShown(const TDataSet &dataSet)
{
    QSet<QString> tables;
    QSet<const TDataSet *> seen;
    bool unknown = false;
    AddShown(dataSet, tables, seen, unknown);
    return unknown ? QSet<QString>{} : tables;
}

bool Reaches(const QSet<QString> &changed, const QSet<QString> &tables)
{
    return changed.isEmpty() || tables.isEmpty() || changed.intersects(tables);
}
