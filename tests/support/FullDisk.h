// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A folder on a file system of a few kilobytes (a tmpfs mounted for the
// test), so writes fail as on a full disk. Mounting needs root, as tests
// and CI run; Mounted() says whether it worked.
class TFullDisk
{
public:
    explicit TFullDisk(int kilobytes = 16)
    {
        QDir().mkpath(Folder());
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=%1k,mode=0777").arg(kilobytes), QStringLiteral("tmpfs"),
                                       Folder()})
                    == 0;
    }
    ~TFullDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {Folder()});
    }
    TFullDisk(const TFullDisk &) = delete;
    TFullDisk &operator=(const TFullDisk &) = delete;

    bool Mounted() const { return m_mounted; }
    QString Folder() const { return m_parent.path() + QStringLiteral("/full"); }
    QString PathOf(const QString &name) const { return Folder() + QLatin1Char('/') + name; }

private:
    QTemporaryDir m_parent;
    bool m_mounted = false;
};
