// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/BusyWait.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// The notification channel on which desks announce stored changes.
inline constexpr const char *ChangeChannel = "veltrano_changes";

enum class TRowChange { Stored, Deleted };

// What another desk announced: the table (lower case; empty when the
// announcement names none) and whether its row was deleted.
struct TAnnouncedChange {
    QString table;
    TRowChange change = TRowChange::Stored;
};
TAnnouncedChange ReadAnnouncement(const QString &payload);

// A database error on its way to the user: the operation that raised it does
// not take place. Text is the database's own text.
class EDatabaseError
{
public:
    explicit EDatabaseError(QString text, QString nativeCode = {})
        : m_text(std::move(text)), m_nativeCode(std::move(nativeCode))
    {
    }
    static EDatabaseError From(const QSqlError &error);
    const QString &Text() const { return m_text; }
    // The engine's error code, when the error came from the engine.
    const QString &NativeCode() const { return m_nativeCode; }

private:
    QString m_text;
    QString m_nativeCode;
};

// The row to change or delete was changed or deleted by another connection
// (another desk) since it was read: nothing was written.
class ERowChanged : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// A silent cancel: a before hook that the user declined ends the caller's
// operation without a message.
class EAbort
{
};
[[noreturn]] void Abort();

// One connection and the bookkeeping every data set on it shares: the
// outermost operation (which shows errors to the user), the write
// transaction (one per outermost change, joined by nested changes) and the
// work to do once that transaction is stored.
class TDbSession
{
public:
    explicit TDbSession(QString connectionName) : m_connectionName(std::move(connectionName)) {}
    TDbSession(const TDbSession &) = delete;
    TDbSession &operator=(const TDbSession &) = delete;

    const QString &ConnectionName() const { return m_connectionName; }
    QSqlDatabase Database() const { return QSqlDatabase::database(m_connectionName, false); }

    // Runs body as one operation. Nested inside another operation errors pass
    // through to it; the outermost one shows a database error once through
    // Ui().ShowError (what it means for the user in the current language,
    // when the engine's code says, then the database's text), swallows an
    // Abort, and returns false for either.
    bool Guard(const std::function<void()> &body);

    // Prepares sql, binds values in order and executes it; throws
    // EDatabaseError. The query is forward-only.
    QSqlQuery Exec(const QString &sql, const QVariantList &values = {}) const;
    // A value as it is bound: date-times in local time, dates as midnight;
    // on a server as the stored text form, so no time zone of the server's
    // session comes into play.
    static QVariant BindValue(const QVariant &value, bool asText = false);
    // Table and column names: the schema's spelling on SQLite; on a server,
    // where unquoted names are folded, in lower case.
    QString Quoted(const QString &identifier) const;

    // Tells the other desks on a server that a row of table was stored or
    // deleted (key "*": several rows). Sent with the write transaction, so
    // they hear of it once it is stored and never of one rolled back.
    // Nothing on SQLite.
    void AnnounceChange(const QString &table, const QVariant &key, TRowChange change = TRowChange::Stored) const;

    // Runs action once the current write transaction is stored, or at once
    // when none is open. Dropped when the transaction is rolled back. Errors
    // of the action reach the user on their own; the change stays stored.
    void AfterCommit(std::function<void()> action);
    // An operation is running (it may be waiting for the user's answer).
    bool InOperation() const { return m_guardDepth > 0; }

    // On SQLite, makes the open connection wait for a lock up to timeoutMs
    // in short steps (see TBusyWait).
    void WaitForLocks(int timeoutMs);

    // Runs body as a part of the write transaction that may fail alone (a
    // savepoint): on a database error only body's changes are undone, the
    // transaction goes on, and the error is returned instead of thrown.
    std::optional<EDatabaseError> RunPart(const std::function<void()> &body);

private:
    friend class TTransaction;
    friend class TErrorLead;
    void RunAfterCommit();

    QString m_connectionName;
    int m_guardDepth = 0;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    QList<std::function<void()>> m_afterCommit;
    QString m_errorLead;
    std::optional<TBusyWait> m_busyWait;
};

// While it lives, an error shown by the outermost operation starts with
// lead, followed by the database's text after an empty line: the user learns
// what did not happen before why.
class TErrorLead
{
public:
    TErrorLead(TDbSession &session, const QString &lead);
    ~TErrorLead();
    TErrorLead(const TErrorLead &) = delete;
    TErrorLead &operator=(const TErrorLead &) = delete;

private:
    TDbSession &m_session;
    QString m_previous;
};

// A write transaction: the outermost one begins it (BEGIN IMMEDIATE on
// SQLite, so the write lock is taken before anything is read), nested ones
// join it. Without Commit the whole transaction is rolled back.
class TTransaction
{
public:
    explicit TTransaction(TDbSession &session);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;

    void Commit();

private:
    void Rollback();

    TDbSession &m_session;
    bool m_done = false;
};
