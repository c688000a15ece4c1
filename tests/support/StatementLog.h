#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Every statement SQLite runs on the connections opened while the log lives,
// in the engine's own words: which reads a piece of work makes, and how often.
class TStatementLog
{
public:
    TStatementLog();
    ~TStatementLog();
    TStatementLog(const TStatementLog &) = delete;
    TStatementLog &operator=(const TStatementLog &) = delete;

    const QList<QByteArray> &Statements() const { return m_statements; }
    void Clear() { m_statements.clear(); }
    // How often a data set read the rows of a table or view, narrowed or not
    // (SELECT * FROM it).
    int Reads(const QString &source) const;
    // Called with each statement as it runs.
    std::function<void(const QByteArray &)> OnStatement;

private:
    friend struct TStatementLogHook;
    QList<QByteArray> m_statements;
};
