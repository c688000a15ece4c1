// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QVariant>

// Turns a value as the database driver gave it into the form a data set
// keeps for a column of the given type: null as an empty QVariant, whole
// numbers of an int column as int, a date-time column as a TWallClock
// (SQLite gives text), any other type as it came.
void ToKeptForm(QVariant &value, QMetaType::Type type);
