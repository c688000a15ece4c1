// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class TDataSet;

// Which stored tables the values of a data set come from, so that a change
// another desk announces for a table is read again only where it shows.
// Table names are lower case, as changes are announced.

// The tables behind a table or view of the salon's schema: a view's the
// tables it reads, a table itself.
QStringList TablesBehind(const QString &source);

// The tables the database changes by itself when a row of table is
// deleted: rows that go with it and what its delete trigger changes.
QStringList TablesChangedWithDeletion(const QString &table);

// The tables a data set reads its rows from together with those of the data
// sets its lookups take their values from, and of theirs; empty when one of
// them is read by a query of its own, which may read any table.
QSet<QString> TablesShown(const TDataSet &dataSet);

// True when a data set that reads or shows tables must be read again after
// changed: they meet, or either is not known.
bool Reaches(const QSet<QString> &changed, const QSet<QString> &tables);
