// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/SqliteRows.h"

#include "base/WallClock.h"
#include "data/DbSession.h"
#include "data/KeptForm.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

namespace {

// The longest stored date-time text, "yyyy-MM-ddTHH:mm:ss.zzz".
constexpr int LongestStoredMoment = 23;

// A stored moment read from the engine's own UTF-8 text without making a
// QString of it; nullopt when the text is not plain ASCII of stored length,
// which then goes the general way.
std::optional<QVariant> StoredMoment(const unsigned char *text, int bytes)
{
    if (!text || bytes > LongestStoredMoment)
        return std::nullopt;
    char16_t wide[LongestStoredMoment];
    for (int i = 0; i < bytes; ++i) {
        if (text[i] >= 0x80)
            return std::nullopt;
        wide[i] = char16_t(text[i]);
    }
    const TWallClock moment = TWallClock::FromStored(QStringView(wide, bytes));
    return moment.IsValid() ? QVariant::fromValue(moment) : QVariant();
}

} // namespace

std::optional<TSqliteRows> TSqliteRows::Of(QSqlQuery &query)
{
    if (query.numericalPrecisionPolicy() != QSql::LowPrecisionDouble || !query.result())
        return std::nullopt;
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return std::nullopt;
    sqlite3_stmt *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    if (!statement)
        return std::nullopt;
    return TSqliteRows(query, statement);
}

bool TSqliteRows::Next()
{
    // A finished statement stepped again would start over.
    if (m_done)
        return false;
    if (m_started && !m_throughQuery) {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        m_done = true;
        if (result == SQLITE_DONE)
            return false;
        sqlite3 *connection = sqlite3_db_handle(m_statement);
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(connection)),
                             QString::number(sqlite3_extended_errcode(connection)));
    }
    // The first row comes through the query: whether or not the driver
    // stepped to it while executing, its next() leaves the statement there.
    // Should a driver ever leave it elsewhere, every row goes that way.
    const bool first = !m_started;
    m_started = true;
    if (!m_query->next()) {
        m_done = true;
        if (m_query->lastError().isValid())
            throw EDatabaseError::From(m_query->lastError());
        return false;
    }
    if (first)
        m_throughQuery = sqlite3_data_count(m_statement) == 0;
    return true;
}

QVariant TSqliteRows::Value(int column, QMetaType::Type type) const
{
    QVariant value;
    if (m_throughQuery) {
        value = m_query->value(column);
        ToKeptForm(value, type);
        return value;
    }
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        // The kept forms of a whole number made at once, as ToKeptForm would
        // make them: through it, they cost a tenth of a planner window's load.
        const qint64 number = sqlite3_column_int64(m_statement, column);
        switch (type) {
        case QMetaType::Int:
            return int(number);
        case QMetaType::Bool:
            return number != 0;
        case QMetaType::Double:
            return double(number);
        default:
            value = qlonglong(number);
            break;
        }
        break;
    }
    case SQLITE_FLOAT:
        value = sqlite3_column_double(m_statement, column);
        break;
    case SQLITE_BLOB: {
        const void *blob = sqlite3_column_blob(m_statement, column);
        value = QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(m_statement, column));
        break;
    }
    default: {
        const unsigned char *text = sqlite3_column_text(m_statement, column);
        const int bytes = sqlite3_column_bytes(m_statement, column);
        if (type == QMetaType::QDateTime) {
            if (const auto moment = StoredMoment(text, bytes))
                return *moment;
        }
        value = QString::fromUtf8(reinterpret_cast<const char *>(text), bytes);
        break;
    }
    }
    ToKeptForm(value, type);
    return value;
}
