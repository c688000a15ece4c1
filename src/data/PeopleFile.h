// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/ClientExchange.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Files of clients or specialists: CSV or vCard, told apart by the name.

enum class TPeopleFormat { Csv, VCard };

// .vcf and .vcard are vCard; every other name CSV.
TPeopleFormat PeopleFormatFor(const QString &fileName);

// The file's bytes; CSV with the separator of the current locale.
QByteArray PeopleFileBytes(const QList<TPersonRecord> &people, TPeopleFormat format);

// An import file as read: a CSV table with the field of each column (from
// its header, else in the export's order), or vCards.
struct TPeopleSource
{
    TPeopleFormat Format = TPeopleFormat::Csv;
    TCsvTable Table;
    QList<int> Columns;
    bool HasHeader = false;
    QList<TPersonRecord> Cards;

    QList<TPersonRecord> People() const;
};

bool ReadPeopleFile(const QString &path, TPeopleSource *source, QString *error);

// Writes every client or specialist of db to path (see OutputFile.h); false
// with *error naming the file or the database's text. *count is the number written.
bool ExportPeople(QSqlDatabase &db, TPersonKind kind, const QString &path, int *count, QString *error);
