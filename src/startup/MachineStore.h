#pragma once

#include <QString>

// This workstation's own settings (database path, language, planner and print
// preferences): named text values in an INI file. Names compare without regard
// to case. A file that cannot be read or written behaves like a key that cannot
// be opened: reads give empty text, writes are dropped.

// Path of the store: $VELTRANO_MACHINE_SETTINGS, else Orvane/Veltrano.ini
// under the user's configuration folder.
QString MachineStorePath();

// The value stored under name, with blanks and control characters removed at
// both ends; empty when absent or unreadable.
QString ReadRegistryValue(const QString &name);

// Stores value under name. An empty value stores nothing.
void WriteRegistryValue(const QString &name, const QString &value);
