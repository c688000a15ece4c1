// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One running copy per machine: an exclusive advisory lock on OneCopyVT.lock in
// the runtime folder ($VELTRANO_RUNTIME_DIR overrides it). The kernel drops the
// lock when the process ends, however it ends, so a crashed copy never blocks
// the next start.
class TSingleInstanceLock
{
public:
    // Opens (creating) the lock file; the lock itself is taken by TryAcquire.
    TSingleInstanceLock();
    ~TSingleInstanceLock();
    TSingleInstanceLock(const TSingleInstanceLock &) = delete;
    TSingleInstanceLock &operator=(const TSingleInstanceLock &) = delete;

    // False only when another process holds the lock. A lock file that cannot
    // be opened lets the start go on, as a failed wait did.
    bool TryAcquire();

    static QString LockFilePath();

private:
    int m_fd = -1;
};
