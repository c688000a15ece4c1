// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

// Runs a statement with positional values on db; a failing statement ends the
// test program with the database's text, since nothing after it would mean
// anything.
QSqlQuery RunSql(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});
