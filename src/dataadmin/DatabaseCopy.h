// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Moves a salon between engines: every row of every table from the Veltrano
// database `from` into `to`, a database CreateDatabase makes for it (a new
// file, or an empty database on a server). Ids, dates and texts are kept.
// One transaction on `to`, and the row counts of every table are compared
// before it is stored; on any failure `to` is left as it was found (no file,
// or an empty database). *report lists the counts.
bool CopySalon(const QString &from, const QString &to, QString *report, QString *error);
