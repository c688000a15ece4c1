// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/NetworkDrive.h"

#include <QFile>
#include <QFileInfo>

#include <sys/vfs.h>

// Looks up the kernel's file system type number for a path with statfs and turns the network types
// listed here into a display name. Empty text covers both an unlisted type and a failed lookup.
QString NetworkFileSystemName(long type)
{
    // f_type values from linux/magic.h and the file systems' own headers.
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFUL) {
    case 0x6969UL:
        return QStringLiteral("NFS");
    case 0x517BUL:
    // These two have the top bit set and turn negative in a signed 32-bit type; the mask above
    // brings them back to the listed value.
    case 0xFF534D42UL:
    case 0xFE534D42UL:
        return QStringLiteral("SMB/CIFS");
    case 0x5346414FUL:
        return QStringLiteral("AFS");
    case 0x73757245UL:
        return QStringLiteral("Coda");
    case 0x01021997UL:
        return QStringLiteral("9P");
    default:
        return {};
    }
}

QString NetworkFileSystemOf(const QString &path)
{
    const QFileInfo info(path);
    // statfs fails on a path that does not exist, so a file still to be created is judged by its
    // folder.
    const QString probe = info.exists() ? info.absoluteFilePath() : info.absolutePath();
    struct statfs result {};
    if (statfs(QFile::encodeName(probe).constData(), &result) != 0)
        return {};
    return NetworkFileSystemName(static_cast<long>(result.f_type));
}
