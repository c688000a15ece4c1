// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/StoredActions.h"

#include "base/DatabaseAddress.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace
{
// Runs a named action made of one or more SQL statements. On PostgreSQL it becomes a single
// function call with named arguments; elsewhere the statements are read from the StoredAction
// table, their placeholders are filled from the caller's values, and they run in step order inside
// a savepoint. The helpers return false at the first failure and leave the text in the caller's
// error string, which may be null.
void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Decides both where a placeholder's name ends and which names CallFunction accepts.
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The names of the ":name" placeholders of a statement, outside quotes.
QStringList Placeholders(const QString &statement)
{
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        // Inside quotes only the same quote character ends the text. A doubled quote, as in
        // 'it''s', closes and reopens at once, so the scan stays in step.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        // A colon after another colon or after a name character starts no placeholder: neither
        // "x::text" nor "12:30" yields a name.
        if (c != QLatin1Char(':') || (i > 0 && (statement[i - 1] == QLatin1Char(':') || IsNameChar(statement[i - 1]))))
            continue;
        qsizetype end = i + 1;
        while (end < statement.size() && IsNameChar(statement[end]))
            ++end;
        // A lone colon leaves an empty name, which is skipped; a name used twice is listed once.
        if (end > i + 1 && !names.contains(statement.mid(i + 1, end - i - 1)))
            names << statement.mid(i + 1, end - i - 1);
        // The loop's own increment then lands on end: ":emp_id" at 10 gives end 17, so i becomes
        // 16 and the scan goes on at 17.
        i = end - 1;
    }
    return names;
}

bool ReadStatements(QSqlDatabase &db, const QString &name, QStringList *statements, QString *error)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT Statement FROM StoredAction WHERE Name = :name ORDER BY Step"));
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec()) {
        SetError(error, query.lastError().text());
        return false;
    }
    while (query.next())
        *statements << query.value(0).toString();
    // Without this an unknown name would count as an action that succeeded by doing nothing.
    if (statements->isEmpty()) {
        SetError(error, QStringLiteral("The database holds no stored action %1.").arg(name));
        return false;
    }
    return true;
}

// Values the statement doesn't mention are ignored, so the steps of one action can each use a
// different part of params.
bool RunStatement(QSqlDatabase &db, const QString &statement, const QVariantMap &params, QString *error)
{
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        SetError(error, query.lastError().text());
        return false;
    }
    for (const QString &placeholder : Placeholders(statement)) {
        const QString withColon = QLatin1Char(':') + placeholder;
        if (!params.contains(placeholder) && !params.contains(withColon)) {
            SetError(error, QStringLiteral("No value given for %1.").arg(withColon));
            return false;
        }
        // When a value is given under both spellings, the one without the colon wins.
        query.bindValue(withColon, params.contains(placeholder) ? params[placeholder] : params[withColon]);
    }
    if (!query.exec()) {
        SetError(error, query.lastError().text());
        return false;
    }
    return true;
}

bool Execute(QSqlDatabase &db, const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    SetError(error, query.lastError().text());
    return false;
}
// Names become part of the SQL text, where they cannot be bound as values. The empty check is
// needed because all_of is true for an empty text.
bool IsName(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), IsNameChar);
}

// On a server each stored action is a function with named parameters.
bool CallFunction(QSqlDatabase &db, const QString &name, const QVariantMap &params, QString *error)
{
    QStringList arguments;
    QVariantList values;
    // Arguments and values grow in the same pass, so the n-th "?" belongs to the n-th value. The
    // key ":emp_id" gives "emp_id => ?"; being named, the arguments may come in the map's key
    // order.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString parameter = it.key().startsWith(QLatin1Char(':')) ? it.key().mid(1) : it.key();
        if (!IsName(parameter)) {
            SetError(error, QStringLiteral("%1 is not a parameter name.").arg(it.key()));
            return false;
        }
        arguments << parameter.toLower() + QStringLiteral(" => ?");
        values << it.value();
    }
    if (!IsName(name)) {
        SetError(error, QStringLiteral("%1 is not a stored action's name.").arg(name));
        return false;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT %1(%2)").arg(name.toLower(), arguments.join(QStringLiteral(", "))))) {
        SetError(error, query.lastError().text());
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        SetError(error, query.lastError().text());
        return false;
    }
    return true;
}
} // namespace

bool RunStoredAction(QSqlDatabase &db, const QString &name, const QVariantMap &params, QString *error)
{
    if (EngineOf(db) == TEngine::PostgreSQL)
        return CallFunction(db, name, params, error);
    QStringList statements;
    // Read before the savepoint opens, so a failure here leaves nothing to undo.
    if (!ReadStatements(db, name, &statements, error))
        return false;
    if (!Execute(db, QStringLiteral("SAVEPOINT stored_action"), error))
        return false;
    for (const QString &statement : statements) {
        if (!RunStatement(db, statement, params, error)) {
            // ROLLBACK TO undoes the steps but keeps the savepoint open, so RELEASE must follow.
            // Both get no error string, which keeps the failing statement's text for the caller.
            Execute(db, QStringLiteral("ROLLBACK TO stored_action"), nullptr);
            Execute(db, QStringLiteral("RELEASE stored_action"), nullptr);
            return false;
        }
    }
    return Execute(db, QStringLiteral("RELEASE stored_action"), error);
}
