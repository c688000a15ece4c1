// SPDX-License-Identifier: GPL-3.0-or-later
// Holds an exclusive lock on a database file, as another workstation in the
// middle of a long change would, until a line arrives on standard input.
// With a statement, runs it inside that transaction first, with a cache so
// small that the change reaches the file before it is committed (a program
// killed now leaves a journal to play back).
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: lock_helper DATABASE [STATEMENT]\n");
        return 2;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        QSqlQuery query(db);
        const bool changing = argc == 3;
        if (!db.open() || (changing && !query.exec(QStringLiteral("PRAGMA cache_size = 1")))
            || !query.exec(QStringLiteral("BEGIN EXCLUSIVE"))
            || (changing && !query.exec(QString::fromLocal8Bit(argv[2])))) {
            std::fprintf(stderr, "cannot lock: %s\n", qPrintable(query.lastError().text()));
            return 1;
        }
        std::printf("locked\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        query.exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lock"));
    return 0;
}
