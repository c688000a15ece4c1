// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

// Redirects the program to a temporary folder through two environment variables, so it must be
// constructed before any code reads them; QTemporaryDir removes the folder when the object goes.
TTestEnvironment::TTestEnvironment()
{
    QDir().mkpath(RuntimeFolder());
    qputenv("VELTRANO_MACHINE_SETTINGS", MachineStoreFile().toLocal8Bit());
    qputenv("VELTRANO_RUNTIME_DIR", RuntimeFolder().toLocal8Bit());
}

QString TTestEnvironment::MachineStoreFile() const
{
    return m_folder.filePath(QStringLiteral("machine/Veltrano.ini"));
}

QString TTestEnvironment::RuntimeFolder() const
{
    return m_folder.filePath(QStringLiteral("runtime"));
}

void TTestEnvironment::ClearMachineStore() const
{
    QFile::remove(MachineStoreFile());
}
