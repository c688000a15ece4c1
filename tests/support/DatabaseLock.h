#pragma once

#include <QProcess>
#include <QString>

// Another program holding a database file exclusively locked, as another
// workstation in the middle of a long change would, until Release. Tests
// that use it define VELTRANO_LOCK_HELPER (see tests/data/CMakeLists.txt).
struct TDatabaseLock {
    QProcess process;
    bool Hold(const QString &path)
    {
        process.start(QStringLiteral(VELTRANO_LOCK_HELPER), {path});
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
