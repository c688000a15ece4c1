// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <cstdio>
#include <functional>

// Every statement SQLite runs on the connections opened while the log lives,
// in the engine's own words: which reads a piece of work makes, and how often.
// A connection to a server is logged once watched.
class TStatementLog
{
public:
    TStatementLog();
    ~TStatementLog();
    TStatementLog(const TStatementLog &) = delete;
    TStatementLog &operator=(const TStatementLog &) = delete;

    // Logs what a server connection sends from now on (libpq's trace) while
    // it stays open; OnStatement is not called for it.
    void Watch(const QSqlDatabase &db);

    const QList<QByteArray> &Statements() const;
    void Clear();
    // How often a data set read the rows of a table or view, narrowed or not
    // (SELECT * FROM it).
    int Reads(const QString &source) const;
    // Called with each statement as it runs.
    std::function<void(const QByteArray &)> OnStatement;

private:
    friend struct TStatementLogHook;
    void ReadTrace() const;
    bool Watching() const;

    mutable QList<QByteArray> m_statements;
    std::FILE *m_trace = nullptr;
    mutable long m_traceRead = 0;
    QString m_watched;
    void *m_watchedHandle = nullptr;
};
