// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

// A private machine store and runtime folder for one test program, so tests
// never touch the user's settings or a running Veltrano.
class TTestEnvironment
{
public:
    TTestEnvironment();

    QString Folder() const { return m_folder.path(); }
    QString MachineStoreFile() const;
    QString RuntimeFolder() const;
    // Forgets every machine setting written so far.
    void ClearMachineStore() const;

private:
    QTemporaryDir m_folder;
};
