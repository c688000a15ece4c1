// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/BusyWait.h"

#include <QRandomGenerator>
#include <QSqlDriver>
#include <QVariant>
#include <QThread>

#include <sqlite3.h>

// Replaces SQLite's lock waiting on one connection: Install registers OnBusy on the driver's raw
// handle with this object as context, and SQLite calls it until it returns 0.
bool TBusyWait::Install(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    return connection && sqlite3_busy_handler(connection, &TBusyWait::OnBusy, this) == SQLITE_OK;
}

int TBusyWait::OnBusy(void *self, int attempts)
{
    auto *wait = static_cast<TBusyWait *>(self);
    // SQLite counts attempts from 0 for each lock, so every wait has the full timeout.
    if (attempts == 0)
        wait->m_waiting.start();
    if (wait->m_waiting.elapsed() >= wait->m_timeoutMs)
        return 0;
    // Uneven pauses, so waiting connections do not poll in step.
    QThread::usleep(QRandomGenerator::global()->bounded(500, 2000));
    return 1;
}
