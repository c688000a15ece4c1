// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/CsvFormat.h"
#include "data/PersonRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Clients in and out of a salon database: read for export, and an import
// planned first (a dry run says what it would do) and then stored as
// planned, in one transaction.

enum class TPersonKind { Clients, Specialists };

// Every client or specialist, by name.
bool ReadPeople(QSqlDatabase &db, TPersonKind kind, QList<TPersonRecord> *people, QString *error);

// As a CSV table: a header row of field names, then one row a person.
QList<QStringList> PeopleToCsv(const QList<TPersonRecord> &people);
// The field each column fills (-1: none), guessed from the header row;
// all -1 when no header is recognised.
QList<int> GuessColumns(const QStringList &header);
// The people of a CSV table, each column into the field columns names;
// the first record is left out when it is a header.
QList<TPersonRecord> PeopleFromCsv(const TCsvTable &table, const QList<int> &columns, bool skipHeader);

struct TImportRow
{
    enum class TAction { Add, Merge, Same, Refuse };
    enum class TRefusal { None, NoName, NoDate, NoPoints, TooLong, SameAsRow };
    TPersonRecord Person;
    TAction Action = TAction::Add;
    TRefusal Refusal = TRefusal::None;
    // The field refused (NoDate, NoPoints, TooLong).
    TPersonField Field = TPersonField::LastName;
    // SameAsRow: the earlier row's number, from 1.
    int EarlierRow = 0;
    // Merge: the fields the stored client lacks and gets.
    QList<TPersonField> Fill;
    qint64 ExistingId = 0;
};

struct TImportPlan
{
    QList<TImportRow> Rows;
    int Count(TImportRow::TAction action) const;
};

// Each incoming client against the stored clients and the rows before it:
// the same client is the same name (last and first, case and blanks aside)
// with a telephone number or e-mail address in common, or with neither on
// both sides. A duplicate fills in what the stored client lacks and is
// never stored twice; a row without a name, with a value too long, a
// birthday that is no date or points that are no whole number is refused.
bool PlanImport(QSqlDatabase &db, const QList<TPersonRecord> &incoming, TImportPlan *plan, QString *error);

// Stores the plan in one transaction; on failure nothing is stored.
bool ApplyImport(QSqlDatabase &db, const TImportPlan &plan, QString *error);
