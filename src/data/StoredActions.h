// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// Runs the stored action `name` (ClearEmp, ClearTreatment) on db. Each
// ":placeholder" of the action's statements is bound from params, whose keys
// may be written with or without the colon ({"emp_id", id} or
// {":emp_id", id}); a placeholder without a value is an error. The action's
// statements run all or nothing, inside a savepoint, so a caller's open
// transaction is respected. On failure *error (when given) holds the
// database's text.
bool RunStoredAction(QSqlDatabase &db, const QString &name, const QVariantMap &params, QString *error);
