// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/BackupRotation.h"
#include "data/DatabaseFile.h"
#include "data/DatabaseSchema.h"
#include "startup/AutoBackupService.h"
#include "startup/Catalogue.h"
#include "startup/MachineStore.h"
#include "support/ScriptedUiServices.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

// The program's automatic backups: in the background at the first start of
// a day, at the close only after a change, and failures told without stopping.
class TestAutoBackupService : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    QString salon;
    QString folder;

    void Write()
    {
        TDatabaseFile file(salon);
        QSqlQuery query(file.Db());
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Tasks (Description) VALUES ('change')")));
    }

    int BackupCount() const { return int(ListAutomaticBackups(folder).size()); }

private slots:
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        env.ClearMachineStore();
        salon = QDir(env.Folder()).filePath(QStringLiteral("salon.db"));
        folder = QDir(env.Folder()).filePath(QStringLiteral("kept"));
        QFile::remove(salon);
        QDir(folder).removeRecursively();
        QVERIFY(CreateDatabase(salon, nullptr));
        WriteRegistryValue(QStringLiteral("BACKUPDIR"), folder);
    }

    void theDefaultFolderLiesBesideTheDatabase()
    {
        env.ClearMachineStore();
        QCOMPARE(TAutoBackupService::Folder(salon), QDir(env.Folder()).filePath(QStringLiteral("backups")));
    }

    void onceADayInTheBackground()
    {
        TScriptedUiServices ui;
        TAutoBackupService service(salon);
        QSignalSpy ended(&service, &TAutoBackupService::BackupEnded);
        service.StartDailyBackup();
        QVERIFY(service.IsRunning());
        QVERIFY(ended.wait(30000));
        QCOMPARE(ended.first().first().toString(), QString());
        QVERIFY(!service.IsRunning());
        QCOMPARE(BackupCount(), 1);

        // Started again the same day: nothing more.
        service.StartDailyBackup();
        QVERIFY(!service.IsRunning());
        QCOMPARE(BackupCount(), 1);
        QVERIFY(ui.messages.isEmpty());
    }

    void atTheCloseOnlyAfterAChange()
    {
        // The file's creation lies in an earlier second than the first backup.
        QTest::qSleep(1100);
        TScriptedUiServices ui;
        TAutoBackupService service(salon);
        service.StartDailyBackup();
        // The close waits for the daily backup still being written.
        service.FinishOnClose();
        QVERIFY(!service.IsRunning());
        QCOMPARE(BackupCount(), 1);
        const QDateTime daily = LastAutomaticBackup(folder);
        // The names keep whole seconds.
        QTest::qSleep(1100);
        service.FinishOnClose();
        QCOMPARE(LastAutomaticBackup(folder), daily);
        Write();
        QTest::qSleep(1100);
        service.FinishOnClose();
        // A newer one, and the day keeps only its newest.
        QVERIFY(LastAutomaticBackup(folder) > daily);
        QCOMPARE(BackupCount(), 1);
        QVERIFY(ui.messages.isEmpty());
    }

    void aFailureIsToldAndWorkGoesOn()
    {
        QFile blocker(QDir(env.Folder()).filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString impossible = blocker.fileName() + QStringLiteral("/backups");
        WriteRegistryValue(QStringLiteral("BACKUPDIR"), impossible);
        TScriptedUiServices ui;
        {
            TAutoBackupService service(salon);
            QSignalSpy ended(&service, &TAutoBackupService::BackupEnded);
            service.StartDailyBackup();
            QVERIFY(ended.wait(30000));
            QVERIFY(!ended.first().first().toString().isEmpty());
            QCOMPARE(ui.messages.size(), 1);
            QCOMPARE(ui.messages.first().icon, TUiServices::Icon::Warning);
            QVERIFY2(ui.messages.first().text.contains(impossible), qPrintable(ui.messages.first().text));

            // At the close no window is left: the failure waits for the next start.
            Write();
            service.FinishOnClose();
            QCOMPARE(ui.messages.size(), 1);
        }
        WriteRegistryValue(QStringLiteral("BACKUPDIR"), folder);
        TAutoBackupService next(salon);
        QSignalSpy ended(&next, &TAutoBackupService::BackupEnded);
        next.StartDailyBackup();
        QCOMPARE(ui.messages.size(), 2);
        QVERIFY2(ui.messages.last().text.contains(impossible), qPrintable(ui.messages.last().text));
        QVERIFY(ended.wait(30000));
        QCOMPARE(ended.first().first().toString(), QString());
        // Told once.
        TAutoBackupService third(salon);
        third.StartDailyBackup();
        QCOMPARE(ui.messages.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestAutoBackupService)
#include "test_autobackupservice.moc"
