// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dataadmin/DatabaseFile.h"

#include <QCryptographicHash>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// Every table of a SQLite file with its row count and a checksum over every
// value of every row (type and text), in row order: two files with the same
// map hold the same data.
inline QMap<QString, QString> TableChecksums(const QString &path)
{
    QMap<QString, QString> sums;
    TDatabaseFile file(path, TDatabaseFile::TMode::ReadOnly);
    if (!file.IsOpen())
        return {{QStringLiteral("error"), file.Error()}};
    QSqlQuery tables(file.Db());
    tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    for (const QString &name : names) {
        QSqlQuery rows(file.Db());
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name)))
            rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1, 2").arg(name));
        QCryptographicHash hash(QCryptographicHash::Sha1);
        int count = 0;
        while (rows.next()) {
            ++count;
            for (int i = 0; i < rows.record().count(); ++i) {
                const QVariant value = rows.value(i);
                hash.addData(QByteArray::number(value.typeId()) + ':' + value.toString().toUtf8() + '\x1f');
            }
            hash.addData("\x1e");
        }
        sums.insert(name, QStringLiteral("%1 rows %2").arg(count).arg(QString::fromLatin1(hash.result().toHex())));
    }
    return sums;
}
