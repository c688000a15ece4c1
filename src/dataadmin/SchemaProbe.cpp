// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/SchemaProbe.h"

#include <QSqlQuery>
#include <QVariant>

// Reads facts about an open database with plain queries, branching on EngineOf where SQLite and
// PostgreSQL answer differently, and turns findings into text. In the functions that query, false
// goes with the driver's last error in *error; ReadValue also returns false when no row comes
// back. ReadObjectNames and ReadIntegrityProblems append to the caller's list, while
// ReadUnlinkedAppointments replaces its contents. DescribeUnlinked and UnlinkedIds then format
// that last list, and UnlinkedIds depends on its sort order.
bool ReadValue(QSqlDatabase &db, const QString &statement, QVariant *value, QSqlError *error)
{
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next()) {
        *error = query.lastError();
        return false;
    }
    *value = query.value(0);
    return true;
}

QString SchemaResource(TEngine engine)
{
    return engine == TEngine::PostgreSQL ? QStringLiteral(":/db/postgresql/schema.sql")
                                         : QStringLiteral(":/db/sqlite/schema.sql");
}

bool ReadSchemaMarks(QSqlDatabase &db, int *applicationId, int *version, QSqlError *error)
{
    QVariant value;
    if (EngineOf(db) == TEngine::SQLite) {
        if (!ReadValue(db, QStringLiteral("PRAGMA application_id"), &value, error))
            return false;
        *applicationId = value.toInt();
        if (!ReadValue(db, QStringLiteral("PRAGMA user_version"), &value, error))
            return false;
        *version = value.toInt();
        return true;
    }
    *applicationId = *version = 0;
    // to_regclass yields NULL for a missing table instead of raising an error, so a database
    // without marks returns true with both at 0 rather than failing.
    if (!ReadValue(db, QStringLiteral("SELECT to_regclass('veltrano_schema') IS NOT NULL"), &value, error))
        return false;
    if (!value.toBool())
        return true;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT application_id, version FROM veltrano_schema"))) {
        *error = query.lastError();
        return false;
    }
    // A table without rows leaves both marks at 0, the same answer as no table.
    if (query.next()) {
        *applicationId = query.value(0).toInt();
        *version = query.value(1).toInt();
    }
    return true;
}

bool ReadObjectNames(QSqlDatabase &db, QStringList *names, QSqlError *error)
{
    // information_schema.tables lists views as well as tables, so both statements cover the same
    // kinds of object. current_schema() keeps other schemas on the server out.
    const QString statement =
        EngineOf(db) == TEngine::SQLite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")
            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()");
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        *error = query.lastError();
        return false;
    }
    while (query.next())
        *names << query.value(0).toString().toLower();
    return true;
}

bool ReadIntegrityProblems(QSqlDatabase &db, QStringList *problems, QSqlError *error)
{
    if (EngineOf(db) != TEngine::SQLite)
        return true;
    QSqlQuery integrity(db);
    if (!integrity.exec(QStringLiteral("PRAGMA integrity_check"))) {
        *error = integrity.lastError();
        return false;
    }
    while (integrity.next()) {
        const QString line = integrity.value(0).toString();
        // A sound file answers with the single row "ok", which is not a problem and is dropped.
        // The limit of five counts lines already in the caller's list, and rows past it are still
        // stepped through so that the error check below sees the whole run.
        if (line != QLatin1String("ok") && problems->size() < 5)
            *problems << line;
    }
    // next() returns false at the end of the rows and on an error alike; only this check tells a
    // finished run from one that broke off.
    if (integrity.lastError().isValid()) {
        *error = integrity.lastError();
        return false;
    }
    return true;
}

// Login words are tested first, so a text that mentions both a role and a database counts as
// LoginRefused.
TConnectFailure ClassifyConnectFailure(const QString &serverText)
{
    // libpq's own words; its messages are not translated on this system's
    // C locale, and a translated one still falls back to "unreachable".
    if (serverText.contains(QLatin1String("password"), Qt::CaseInsensitive)
        || serverText.contains(QLatin1String("authentication"), Qt::CaseInsensitive)
        || serverText.contains(QLatin1String("role \""), Qt::CaseInsensitive))
        return TConnectFailure::LoginRefused;
    // Both parts must be present: 'database "salon" does not exist' gives NoDatabase, while a text
    // with only one of them falls through to Unreachable.
    if (serverText.contains(QLatin1String("database \""), Qt::CaseInsensitive)
        && serverText.contains(QLatin1String("does not exist"), Qt::CaseInsensitive))
        return TConnectFailure::NoDatabase;
    return TConnectFailure::Unreachable;
}

bool ReadUnlinkedAppointments(QSqlDatabase &db, QList<TUnlinkedAppointment> *found, QSqlError *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Each branch tests one link, so an appointment with two broken links gives two rows. An id of
    // 0 means no link, and NULL fails the <> 0 test as well. The persontype_id test reports a
    // client id that belongs to a specialist, even though that person exists. Sorting by id, then
    // role, keeps the rows of one appointment together.
    if (!query.exec(QStringLiteral(
            "SELECT a.id, 'client', a.client_id FROM appointment a WHERE a.client_id <> 0"
            " AND NOT EXISTS (SELECT 1 FROM person p WHERE p.id = a.client_id AND p.persontype_id = 2)"
            " UNION ALL SELECT a.id, 'specialist', a.employee_id FROM appointment a WHERE a.employee_id <> 0"
            " AND NOT EXISTS (SELECT 1 FROM person p WHERE p.id = a.employee_id AND p.persontype_id = 1)"
            " UNION ALL SELECT a.id, 'treatment', a.treatment_id FROM appointment a WHERE a.treatment_id <> 0"
            " AND NOT EXISTS (SELECT 1 FROM treatment t WHERE t.id = a.treatment_id)"
            " ORDER BY 1, 2"))) {
        *error = query.lastError();
        return false;
    }
    // Cleared only after the query succeeded, so a failure leaves the caller's list as it was.
    found->clear();
    while (query.next())
        found->append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt()});
    return true;
}

QString DescribeUnlinked(const QList<TUnlinkedAppointment> &found)
{
    constexpr int MostNamed = 20;
    QStringList lines;
    // mid() stops at the end of a shorter list. With 23 entries, 20 are named and the last line
    // says "and 3 more"; with exactly 20 there is no such line.
    for (const TUnlinkedAppointment &one : found.mid(0, MostNamed))
        lines << QStringLiteral("appointment %1 names %2 %3, which is not in the database")
                     .arg(one.Appointment)
                     .arg(one.Role)
                     .arg(one.Id);
    if (found.size() > MostNamed)
        lines << QStringLiteral("and %1 more").arg(found.size() - MostNamed);
    return lines.join(QLatin1Char('\n'));
}

QString UnlinkedIds(const QList<TUnlinkedAppointment> &found)
{
    QStringList ids;
    // Compares with the last id only, so equal ids must be neighbours: 7, 7, 9 becomes "7, 9". The
    // empty test comes first because constLast() needs an element.
    for (const TUnlinkedAppointment &one : found)
        if (ids.isEmpty() || ids.constLast() != QString::number(one.Appointment))
            ids << QString::number(one.Appointment);
    return ids.join(QStringLiteral(", "));
}
