// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

// One database (a SQLite file or a server address, see DatabaseAddress.h)
// opened under a connection name of its own, closed and forgotten again when
// this object goes. For the database tool and the
// schema helpers; the program's own connection belongs to the data module.
class TDatabaseFile
{
public:
    enum class TMode { ReadWrite, ReadOnly };

    explicit TDatabaseFile(const QString &path, TMode mode = TMode::ReadWrite);
    ~TDatabaseFile();
    TDatabaseFile(const TDatabaseFile &) = delete;
    TDatabaseFile &operator=(const TDatabaseFile &) = delete;

    bool IsOpen() const { return m_db.isOpen(); }
    // The database's own text when opening failed.
    QString Error() const { return m_error; }
    QSqlDatabase &Db() { return m_db; }

private:
    QString m_connectionName;
    QSqlDatabase m_db;
    QString m_error;
};
