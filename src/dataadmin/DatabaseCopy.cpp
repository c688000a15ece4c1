// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/DatabaseCopy.h"

#include "base/DatabaseAddress.h"
#include "data/DbSession.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "dataadmin/SchemaProbe.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace
{
// Copies a whole salon from one database into another, table by table, on either engine. CopySalon
// checks the source, has CreateDatabase make the target and opens both; CopyAll then works down
// Tables inside one transaction on the target. A failing step throws TCopyError, which CopySalon
// turns into a rollback and an error text. Once both connections are closed, RemoveTarget takes
// away a target that was not filled.
struct TTable
{
    const char *name;
    const char *counterKey;  // nullptr: the key is not handed out by the database
};

// Parents before the rows that point at them.
constexpr TTable Tables[] = {
    {"resources", "resourceid"}, {"treatment", "id"}, {"person", "id"},       {"appointment", "id"},
    {"employeeinfo", nullptr},   {"clientcard", nullptr}, {"settings", nullptr}, {"tasks", "recordid"},
};

// Carries the failure text from any depth of the copy to the one catch in CopySalon, so the
// helpers need no error parameter.
class TCopyError
{
public:
    explicit TCopyError(QString text) : Text(std::move(text)) {}
    QString Text;
};

QSqlQuery Run(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        throw TCopyError(QStringLiteral("%1: %2").arg(statement, query.lastError().text()));
    return query;
}

qint64 Count(QSqlDatabase &db, const QString &table)
{
    QSqlQuery query = Run(db, QStringLiteral("SELECT count(*) FROM %1").arg(table));
    query.next();
    return query.value(0).toLongLong();
}

void CopyTable(QSqlDatabase &source, QSqlDatabase &target, const QString &table)
{
    // The column list comes from the source's own result, so the target may hold its columns in
    // another order; a column the target lacks makes prepare fail.
    QSqlQuery rows = Run(source, QStringLiteral("SELECT * FROM %1").arg(table));
    const QSqlRecord record = rows.record();
    QStringList columns;
    QStringList marks;
    for (int i = 0; i < record.count(); ++i) {
        columns << record.fieldName(i).toLower();
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(target);
    const QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!insert.prepare(statement))
        throw TCopyError(QStringLiteral("%1: %2").arg(statement, insert.lastError().text()));
    while (rows.next()) {
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(i, TDbSession::BindValue(rows.value(i), true));
        if (!insert.exec())
            throw TCopyError(QStringLiteral("%1: %2").arg(table, insert.lastError().text()));
    }
    // next() returns false at the end and on a read error alike; without this test the cause of a
    // broken read would be lost.
    if (rows.lastError().isValid())
        throw TCopyError(QStringLiteral("%1: %2").arg(table, rows.lastError().text()));
}

// The server hands out the next id after the highest copied one.
void AdvanceCounter(QSqlDatabase &target, const QString &table, const QString &key)
{
    // With 41 as the highest id the next one is 42. In an empty table max is NULL, so the counter
    // is set to 1 and marked unused, and the first id is 1.
    Run(target, QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), coalesce(max(%2), 1), "
                               "max(%2) IS NOT NULL) FROM %1")
                    .arg(table, key));
}

QString CopyAll(QSqlDatabase &source, QSqlDatabase &target)
{
    // The new database's own resource 1 gives way to the salon's.
    Run(target, QStringLiteral("DELETE FROM resources"));
    QStringList report;
    for (const TTable &table : Tables) {
        const QString name = QString::fromLatin1(table.name);
        CopyTable(source, target, name);
        // Rows stored with their own ids do not move a PostgreSQL sequence, so without this a new
        // row could be given an id already in use.
        if (table.counterKey && EngineOf(target) == TEngine::PostgreSQL)
            AdvanceCounter(target, name, QString::fromLatin1(table.counterKey));
        // Compared before the commit, so 120 rows against 119 still undoes every table.
        const qint64 from = Count(source, name);
        const qint64 to = Count(target, name);
        if (from != to)
            throw TCopyError(QStringLiteral("%1: %2 rows read but %3 stored.").arg(name).arg(from).arg(to));
        report << QStringLiteral("%1: %2 rows").arg(name).arg(to);
    }
    return report.join(QLatin1Char('\n'));
}

void RemoveTarget(const QString &to)
{
    if (IsServerAddress(to)) {
        // The failure of the copy is the one to report, so a failing cleanup does not overwrite
        // it.
        QString ignored;
        DropSalonTables(to, &ignored);
    } else {
        QFile::remove(to);
    }
}
} // namespace

bool CopySalon(const QString &from, const QString &to, QString *report, QString *error)
{
    const TDatabaseCheck check = CheckDatabase(from);
    if (!check.IsOk()) {
        *error = check.Message;
        return false;
    }
    // A target that already holds something is refused here, and this return must not pass through
    // RemoveTarget, which would delete it.
    if (!CreateDatabase(to, error))
        return false;
    // The block below closes both connections before RemoveTarget deletes the file or drops the
    // tables over a connection of its own.
    bool copied = false;
    {
        TDatabaseFile source(from, TDatabaseFile::TMode::ReadOnly);
        TDatabaseFile target(to);
        if (!source.IsOpen()) {
            *error = QStringLiteral("%1 cannot be opened: %2").arg(DatabaseDisplayName(from), source.Error());
        } else if (!target.IsOpen()) {
            *error = QStringLiteral("%1 cannot be opened: %2").arg(DatabaseDisplayName(to), target.Error());
        } else if (!target.Db().transaction()) {
            *error = target.Db().lastError().text();
        } else {
            try {
                *report = CopyAll(source.Db(), target.Db());
                if (!target.Db().commit())
                    throw TCopyError(target.Db().lastError().text());
                copied = true;
            } catch (const TCopyError &failure) {
                target.Db().rollback();
                *error = failure.Text;
            }
        }
    }
    if (!copied)
        RemoveTarget(to);
    return copied;
}
