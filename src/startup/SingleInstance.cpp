// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TSingleInstanceLock::TSingleInstanceLock()
{
    const QString path = LockFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // With O_CLOEXEC a child process does not inherit the descriptor; an inherited one would keep
    // the lock held after this copy has closed its own.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

TSingleInstanceLock::~TSingleInstanceLock()
{
    // Closing drops the lock, which RunVeltrano relies on before it starts the next copy.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TSingleInstanceLock::TryAcquire()
{
    if (m_fd < 0)
        return true;
    int result;
    do {
        // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting; a call
        // broken off by a signal is repeated.
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 || errno != EWOULDBLOCK;
}

QString TSingleInstanceLock::LockFilePath()
{
    QString folder = qEnvironmentVariable("VELTRANO_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/OneCopyVT.lock");
}
