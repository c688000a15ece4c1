#include "support/StatementLog.h"

#include <sqlite3.h>

namespace {

TStatementLog *current = nullptr;

} // namespace

struct TStatementLogHook
{
    static int Seen(unsigned, void *, void *statement, void *)
    {
        if (!current)
            return 0;
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        const QByteArray text = sql ? QByteArray(sql).simplified() : QByteArray();
        current->m_statements.append(text);
        if (current->OnStatement)
            current->OnStatement(text);
        return 0;
    }

    static int Connected(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, Seen, nullptr);
        return SQLITE_OK;
    }
};

TStatementLog::TStatementLog()
{
    current = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(TStatementLogHook::Connected));
}

TStatementLog::~TStatementLog()
{
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(TStatementLogHook::Connected));
    current = nullptr;
}

int TStatementLog::Reads(const QString &source) const
{
    const QByteArray select = "SELECT * FROM \"" + source.toUtf8() + '"';
    int reads = 0;
    for (const QByteArray &statement : m_statements) {
        if (statement == select || statement.startsWith(select + ' '))
            ++reads;
    }
    return reads;
}
