// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// veltrano-db backup SOURCE DEST and restore BACKUP TARGET; exit codes as
// in ToolOutput.h.
int RunBackup(const QString &source, const QString &dest);
int RunRestore(const QString &backup, const QString &target);
