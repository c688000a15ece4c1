// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// SQLite's locks hold only on a local disk: on a network file system two
// desks can write one file at once and damage it.

// The name of the network file system type a statfs f_type stands for
// ("NFS", "SMB/CIFS", ...), or empty text for a local one.
QString NetworkFileSystemName(long type);

// The network file system the file (or, when it does not exist yet, its
// folder) lies on; empty text when local or unknown.
QString NetworkFileSystemOf(const QString &path);
