// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// Comma-separated text as LibreOffice and Excel read and write it: UTF-8
// with a byte-order mark, CRLF between records, fields quoted when they hold
// the separator, a quote, a line break or blanks at either end.

// ";" where the locale writes decimal commas (Excel's own choice there), else ",".
QChar CsvSeparatorFor(const QLocale &locale);

QByteArray WriteCsv(const QList<QStringList> &records, QChar separator);

struct TCsvTable
{
    QList<QStringList> Records;
    QChar Separator;
};

// Reads either separator (the one the first record uses most, outside
// quotes), UTF-8 with or without a byte-order mark, else Latin-1. Fields
// keep their line breaks as "\n".
TCsvTable ReadCsv(const QByteArray &bytes);
