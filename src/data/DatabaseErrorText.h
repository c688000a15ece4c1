// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What a database failure means for the user, in the current language, from
// the engine's error code ("8" on SQLite for a read-only file, ...); empty
// when the code needs no words beyond the database's own text.
QString ExplainDatabaseError(const QString &nativeCode);
