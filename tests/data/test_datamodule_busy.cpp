// SPDX-License-Identifier: GPL-3.0-or-later
// Several desks writing to one SQLite file: the write lock passes from one
// to the next many times a second, and a desk waiting for its turn must get
// it rather than tell its user the database is locked.
#include "support/DataModuleFixture.h"

#include "base/Catalogue.h"

#include <QSqlError>
#include <QThread>

#include <atomic>
#include <thread>

namespace
{
// Another desk: short write transactions one after another, each holding the
// write lock a while, with a short pause between them, until told to stop.
class TBusyDesk
{
public:
    TBusyDesk(const QString &path, int holdMs, int pauseMs) : m_thread([=, this] { Run(path, holdMs, pauseMs); }) {}
    ~TBusyDesk()
    {
        m_stop = true;
        m_thread.join();
    }
    int Stored() const { return m_stored; }

private:
    void Run(const QString &path, int holdMs, int pauseMs)
    {
        const QString name = QStringLiteral("desk%1").arg(quintptr(this));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
            QSqlQuery query(db);
            while (db.open() && !m_stop) {
                if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
                    continue;
                query.exec(QStringLiteral("INSERT INTO desk_work (stored) VALUES (1)"));
                QThread::msleep(holdMs);
                if (query.exec(QStringLiteral("COMMIT")))
                    ++m_stored;
                else
                    query.exec(QStringLiteral("ROLLBACK"));
                QThread::msleep(pauseMs);
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::atomic<bool> m_stop = false;
    std::atomic<int> m_stored = 0;
    std::thread m_thread;
};
} // namespace

class TestDataModuleBusy : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    TDataModuleFixture f{env};

private slots:
    void initTestCase() { SetLanguageCode(QStringLiteral("E")); }
    void cleanup() { f.Stop(); }

    void waitingForTheLockBetweenBusyDesksNeverReachesTheUser()
    {
        QVERIFY(f.Start());
        f.Sql(QStringLiteral("CREATE TABLE desk_work (stored INTEGER)"));
        // Together they keep the lock far longer than the busy timeout, but
        // none keeps it long.
        constexpr int Changes = 40;
        {
            TBusyDesk first(f.path, 40, 3);
            TBusyDesk second(f.path, 40, 3);
            while (first.Stored() + second.Stored() < 4)
                QThread::msleep(5);
            for (int change = 1; change <= Changes; ++change) {
                f.dm->Persons.Append();
                f.dm->Persons.SetValue(QStringLiteral("persontype_id"), 2);
                f.dm->Persons.SetValue(QStringLiteral("lastname"), QStringLiteral("Desk %1").arg(change));
                QVERIFY2(f.dm->Persons.Post(), qPrintable(f.Errors().join(QLatin1Char('\n'))));
            }
        }
        QCOMPARE(f.Errors(), QStringList());
        QCOMPARE(f.Count(QStringLiteral("person"), QStringLiteral("lastname LIKE 'Desk %'")), Changes);
    }
};

QTEST_MAIN(TestDataModuleBusy)
#include "test_datamodule_busy.moc"
