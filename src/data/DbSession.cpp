// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DbSession.h"

#include "base/DatabaseAddress.h"
#include "base/UiServices.h"
#include "data/DatabaseErrorText.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlDriver>

EDatabaseError EDatabaseError::From(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // A server's report starts with its severity and ends with where in its
    // own functions the error arose; the user needs what lies between.
    QStringList lines;
    for (const QString &line : text.trimmed().split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("CONTEXT:")) || line.startsWith(QLatin1String("LINE ")))
            break;
        lines << line;
    }
    QString message = lines.join(QLatin1Char('\n')).trimmed();
    if (message.startsWith(QLatin1String("ERROR:")))
        message = message.mid(6).trimmed();
    return EDatabaseError(message, error.nativeErrorCode());
}

namespace
{
// The advisory lock all desks' write transactions share on a server.
constexpr qint64 WriterLockKey = 1449481300;
} // namespace

void Abort()
{
    throw EAbort();
}

bool TDbSession::Guard(const std::function<void()> &body)
{
    if (m_guardDepth > 0) {
        body();
        return true;
    }
    struct TDepth {
        int &depth;
        explicit TDepth(int &d) : depth(d) { ++depth; }
        ~TDepth() { --depth; }
    };
    try {
        TDepth depth(m_guardDepth);
        body();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const EDatabaseError &error) {
        QString text = error.Text();
        if (const QString meaning = ExplainDatabaseError(error.NativeCode()); !meaning.isEmpty())
            text = meaning + QStringLiteral("\n\n") + text;
        Ui().ShowError(m_errorLead.isEmpty() ? text : m_errorLead + QStringLiteral("\n\n") + text);
        return false;
    }
}

TErrorLead::TErrorLead(TDbSession &session, const QString &lead)
    : m_session(session), m_previous(std::exchange(session.m_errorLead, lead))
{
}

TErrorLead::~TErrorLead()
{
    m_session.m_errorLead = m_previous;
}

QVariant TDbSession::BindValue(const QVariant &value, bool asText)
{
    if (value.isNull())
        return value;
    QDateTime moment;
    if (value.typeId() == QMetaType::QDateTime)
        moment = value.toDateTime().toLocalTime();
    else if (value.typeId() == QMetaType::QDate)
        moment = value.toDate().startOfDay();
    else
        return value;
    if (asText)
        return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return moment;
}

QSqlQuery TDbSession::Exec(const QString &sql, const QVariantList &values) const
{
    // A lost connection not open again yet: why it could not be opened.
    if (!Database().isOpen())
        throw EDatabaseError::From(Database().lastError());
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    // A server prepares only queries and row changes, not SAVEPOINT or
    // schema statements; a statement without values needs no preparing.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            throw EDatabaseError::From(query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        throw EDatabaseError::From(query.lastError());
    const bool asText = EngineOf(Database()) == TEngine::PostgreSQL;
    for (const QVariant &value : values)
        query.addBindValue(BindValue(value, asText));
    if (!query.exec())
        throw EDatabaseError::From(query.lastError());
    return query;
}

QString TDbSession::Quoted(const QString &identifier) const
{
    const QSqlDatabase db = Database();
    const QString name = EngineOf(db) == TEngine::PostgreSQL ? identifier.toLower() : identifier;
    return db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
}

namespace {

// Announcements read "table:key", and "table:key:deleted" for a deleted row.
const QString DeletedMark = QStringLiteral("deleted");

} // namespace

TAnnouncedChange ReadAnnouncement(const QString &payload)
{
    const QStringList parts = payload.split(QLatin1Char(':'));
    return {parts.at(0).toLower(), parts.value(2) == DeletedMark ? TRowChange::Deleted : TRowChange::Stored};
}

void TDbSession::AnnounceChange(const QString &table, const QVariant &key, TRowChange change) const
{
    if (EngineOf(Database()) != TEngine::PostgreSQL)
        return;
    QString payload = table.toLower() + QLatin1Char(':') + key.toString();
    if (change == TRowChange::Deleted)
        payload += QLatin1Char(':') + DeletedMark;
    Exec(QStringLiteral("SELECT pg_notify(?, ?)"), {QString::fromLatin1(ChangeChannel), payload});
}

void TDbSession::AfterCommit(std::function<void()> action)
{
    if (m_transactionDepth > 0)
        m_afterCommit.append(std::move(action));
    else
        Guard(action);
}

void TDbSession::RunAfterCommit()
{
    const QList<std::function<void()>> actions = std::exchange(m_afterCommit, {});
    // The change is stored: a lead saying it was not would be false.
    const QString lead = std::exchange(m_errorLead, {});
    const auto restoreLead = qScopeGuard([&] { m_errorLead = lead; });
    for (const auto &action : actions) {
        // Each action is an operation of its own: the change is stored
        // whatever happens to the work that follows it.
        const int depth = std::exchange(m_guardDepth, 0);
        Guard(action);
        m_guardDepth = depth;
    }
}

void TDbSession::WaitForLocks(int timeoutMs)
{
    // Without it the connection keeps SQLite's own wait for the same time.
    m_busyWait.emplace(timeoutMs);
    if (!m_busyWait->Install(Database()))
        m_busyWait.reset();
}

std::optional<EDatabaseError> TDbSession::RunPart(const std::function<void()> &body)
{
    static const QString Name = QStringLiteral("veltrano_part");
    TTransaction transaction(*this);
    Exec(QStringLiteral("SAVEPOINT ") + Name);
    const bool rollbackOnly = m_rollbackOnly;
    const qsizetype afterCommitCount = m_afterCommit.size();
    std::optional<EDatabaseError> failure;
    try {
        body();
    } catch (const EDatabaseError &error) {
        failure = error;
        Exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + Name);
        // What body's nested changes marked or queued is undone with them.
        m_rollbackOnly = rollbackOnly;
        m_afterCommit.resize(afterCommitCount);
    }
    Exec(QStringLiteral("RELEASE SAVEPOINT ") + Name);
    transaction.Commit();
    return failure;
}

TTransaction::TTransaction(TDbSession &session) : m_session(session)
{
    if (m_session.m_transactionDepth == 0) {
        QSqlDatabase db = m_session.Database();
        if (EngineOf(db) == TEngine::SQLite) {
            m_session.Exec(QStringLiteral("BEGIN IMMEDIATE"));
        } else if (!db.transaction()) {
            throw EDatabaseError::From(db.lastError());
        } else {
            // Writers take turns, as on SQLite: a change that reads before it
            // writes (card points) never works from a value another desk is
            // replacing. Readers are not held up.
            try {
                m_session.Exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(WriterLockKey));
            } catch (...) {
                db.rollback();
                throw;
            }
        }
        m_session.m_rollbackOnly = false;
        m_session.m_afterCommit.clear();
    }
    ++m_session.m_transactionDepth;
}

TTransaction::~TTransaction()
{
    if (!m_done)
        Rollback();
}

void TTransaction::Rollback()
{
    m_done = true;
    if (--m_session.m_transactionDepth > 0) {
        m_session.m_rollbackOnly = true;
        return;
    }
    m_session.m_afterCommit.clear();
    QSqlDatabase db = m_session.Database();
    if (EngineOf(db) == TEngine::SQLite) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("ROLLBACK"));
    } else {
        db.rollback();
    }
}

void TTransaction::Commit()
{
    if (m_session.m_transactionDepth > 1) {
        m_done = true;
        --m_session.m_transactionDepth;
        return;
    }
    if (m_session.m_rollbackOnly)
        throw EDatabaseError(QStringLiteral("The transaction was rolled back."));
    QSqlDatabase db = m_session.Database();
    bool stored = false;
    QSqlError error;
    if (EngineOf(db) == TEngine::SQLite) {
        QSqlQuery query(db);
        stored = query.exec(QStringLiteral("COMMIT"));
        error = query.lastError();
    } else {
        stored = db.commit();
        error = db.lastError();
    }
    if (!stored)
        throw EDatabaseError::From(error);  // the destructor rolls back
    m_done = true;
    m_session.m_transactionDepth = 0;
    m_session.RunAfterCommit();
}
