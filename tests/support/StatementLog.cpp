// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/StatementLog.h"

#include "support/TestServer.h"

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// Collects statement text from two sources into one list. SQLite pushes each statement through a
// trace hook as it starts, while a watched server connection writes a libpq trace to a temporary
// file that is parsed when the statements are asked for. The hooks are static, so they reach the
// log through this pointer, which the constructor sets and the destructor clears; one log at a
// time receives SQLite statements. Text from the two sources is therefore not listed in the order
// it ran.
TStatementLog *current = nullptr;

} // namespace

struct TStatementLogHook
{
    static int Seen(unsigned, void *, void *statement, void *)
    {
        // A connection keeps its trace after the log is gone, since the destructor cancels only
        // the auto extension; what it runs then is dropped here.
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
    // Tracing has to stop before the file is closed, or libpq would go on writing to a closed
    // stream.
    if (Watching())
        PQuntrace(static_cast<PGconn *>(m_watchedHandle));
    if (m_trace)
        std::fclose(m_trace);
}

bool TStatementLog::Watching() const
{
    // The false keeps the lookup from opening a closed connection; a reopened one has another
    // handle and no trace.
    return m_watchedHandle && QSqlDatabase::contains(m_watched)
           && TestServer::ServerConnection(QSqlDatabase::database(m_watched, false)) == m_watchedHandle;
}

void TStatementLog::Watch(const QSqlDatabase &db)
{
    PGconn *connection = TestServer::ServerConnection(db);
    if (!connection)
        return;
    if (!m_trace)
        m_trace = std::tmpfile();
    PQtrace(connection, m_trace);
    PQsetTraceFlags(connection, PQTRACE_SUPPRESS_TIMESTAMPS);
    m_watched = db.connectionName();
    m_watchedHandle = connection;
}

void TStatementLog::ReadTrace() const
{
    if (!m_trace)
        return;
    std::fflush(m_trace);
    std::fseek(m_trace, m_traceRead, SEEK_SET);
    QByteArray text;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, m_trace)) > 0)
        text.append(chunk, qsizetype(got));
    m_traceRead += long(text.size());
    // Reading moved the shared file position, so it goes back to the end for libpq's next lines.
    std::fseek(m_trace, 0, SEEK_END);
    // Lines of what the program sent: F, length, Query, the text in quotes.
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 4 || fields.at(0) != "F" || fields.at(2) != "Query")
            continue;
        // The statement may hold tabs itself, so the pieces after the third field are joined
        // again.
        QByteArray statement = fields.mid(3).join('\t').trimmed();
        if (statement.startsWith('"') && statement.endsWith('"'))
            statement = statement.mid(1, statement.size() - 2);
        // A prepared statement is logged once, as prepared.
        if (statement.startsWith("PREPARE ")) {
            const qsizetype as = statement.indexOf(" AS ");
            // "PREPARE q AS SELECT 1" is logged as "SELECT 1"; the 4 is the length of " AS ".
            statement = as < 0 ? statement : statement.mid(as + 4);
        }
        m_statements.append(statement.simplified());
    }
}

const QList<QByteArray> &TStatementLog::Statements() const
{
    ReadTrace();
    return m_statements;
}

void TStatementLog::Clear()
{
    // Reading first moves m_traceRead past what was already sent; otherwise those statements would
    // turn up again after the clear.
    ReadTrace();
    m_statements.clear();
}

int TStatementLog::Reads(const QString &source) const
{
    // Names are case-blind; a server gets them lower-cased.
    const QByteArray select = QByteArray("SELECT * FROM \"" + source.toUtf8() + '"').toLower();
    int reads = 0;
    for (const QByteArray &statement : Statements()) {
        const QByteArray lower = statement.toLower();
        if (lower == select || lower.startsWith(select + ' '))
            ++reads;
    }
    return reads;
}
