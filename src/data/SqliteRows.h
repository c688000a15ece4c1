// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QVariant>

#include <optional>

class QSqlQuery;
struct sqlite3_stmt;

// The rows of an executed SQLite query read straight from the engine's
// statement. Reading through QSqlQuery has the engine turn every text into
// UTF-16 and copies each value through Qt's row cache first; a planner
// window of thousands of appointments spent most of its load there.
// The values come out exactly as QSqlQuery gives them, in kept form.
class TSqliteRows
{
public:
    // Empty when the query is not an SQLite one or reads floating-point
    // numbers other than as doubles: read it through QSqlQuery then.
    static std::optional<TSqliteRows> Of(QSqlQuery &query);

    // Moves to the next row (the first, at the first call); false after the
    // last. A failing engine raises EDatabaseError.
    bool Next();
    // A column of the current row as QSqlQuery gives it, in the form a
    // data set keeps for type (see ToKeptForm).
    QVariant Value(int column, QMetaType::Type type) const;

private:
    TSqliteRows(QSqlQuery &query, sqlite3_stmt *statement) : m_query(&query), m_statement(statement) {}

    QSqlQuery *m_query;
    sqlite3_stmt *m_statement;
    bool m_started = false;
    bool m_throughQuery = false;
    bool m_done = false;
};
