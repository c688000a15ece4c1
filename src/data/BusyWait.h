// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>

// How a SQLite connection waits for a lock another connection holds: in
// short, even steps for up to the busy timeout. SQLite's own wait grows its
// pauses to 100 ms, so a connection polling that slowly can miss every turn
// while busier ones pass the lock between them, and give up although no one
// held it for long.
class TBusyWait
{
public:
    explicit TBusyWait(int timeoutMs) : m_timeoutMs(timeoutMs) {}
    TBusyWait(const TBusyWait &) = delete;
    TBusyWait &operator=(const TBusyWait &) = delete;

    // Takes over the waiting of db, an open SQLite connection that must not
    // outlive this object; false when db is not one.
    bool Install(const QSqlDatabase &db);

private:
    static int OnBusy(void *self, int attempts);

    int m_timeoutMs;
    QElapsedTimer m_waiting;
};
