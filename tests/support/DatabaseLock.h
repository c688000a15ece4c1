// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

// Another program holding a database file exclusively locked, as another
// workstation in the middle of a long change would, until Release. Tests
// that use it define VELTRANO_LOCK_HELPER (see tests/data/CMakeLists.txt).
struct TDatabaseLock {
    QProcess process;
    // With a statement, the lock holder is in the middle of that change.
    bool Hold(const QString &path, const QString &statement = {})
    {
        process.start(QStringLiteral(VELTRANO_LOCK_HELPER),
                      statement.isEmpty() ? QStringList{path} : QStringList{path, statement});
        return process.waitForReadyRead(10000) && process.readLine().trimmed() == "locked";
    }
    void Release()
    {
        process.write("\n");
        process.closeWriteChannel();
        process.waitForFinished(10000);
    }
    ~TDatabaseLock()
    {
        if (process.state() != QProcess::NotRunning)
            Release();
    }
};
