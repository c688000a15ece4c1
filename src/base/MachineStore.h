// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// This workstation's own settings (database path, language, planner and print
// preferences): named text values in a file people may edit by hand, section
// [Veltrano], one NAME=value a line (see MachineSettingsText.h). Names compare
// without regard to case. The file is opened for reading only; a change
// replaces it as a whole. A file that cannot be read behaves like a key that
// cannot be opened: reads give empty text, writes are dropped; one that can be
// read but not written reads as usual and drops writes.

// Path of the store: $VELTRANO_MACHINE_SETTINGS, else Orvane/Veltrano.ini
// under the user's configuration folder.
QString MachineStorePath();

enum class TMachineStoreState {
    Readable,
    Missing,
    Unreadable, // exists, but is no file this user may read (a folder, no rights)
    NotText,    // readable, but random bytes rather than text
};
TMachineStoreState MachineStoreState();

// The value stored under name, with blanks and control characters removed at
// both ends; empty when absent or unreadable. Creates a missing store.
QString ReadRegistryValue(const QString &name);

// Stores value under name, leaving every other line of the file as it was.
// An empty value, or one that reads the same already, stores nothing.
void WriteRegistryValue(const QString &name, const QString &value);
