// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "dataadmin/BackupRotation.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "dataadmin/DemoData.h"
#include "startup/AutoBackupService.h"
#include "support/FullDisk.h"
#include "support/ScriptedUiServices.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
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

    // The disk of the backup folder fills up during the daily backup: a
    // message, the earlier backup keeps its bytes, nothing (not even a work
    // folder) is left under the new backup's name, and the salon can be
    // written and closed as ever.
    void fullDiskKeepsEarlierBackups()
    {
        const QString small = QDir(env.Folder()).filePath(QStringLiteral("small.db"));
        QFile::remove(small);
        QVERIFY(CreateDatabase(small, nullptr));
        QVERIFY(FillDemoData(salon, nullptr));
        const qint64 smallSize = QFileInfo(small).size();
        QVERIFY(QFileInfo(salon).size() > smallSize + 64 * 1024);
        // Room for the earlier backup and a little more, not for the salon.
        TFullDisk disk(int(smallSize / 1024) + 48);
        if (!disk.Mounted())
            QSKIP("mounting a small file system needs root");
        const QString earlier = TakeAutomaticBackup(small, disk.Folder(), QDateTime::currentDateTime().addDays(-1)).File;
        QVERIFY(!earlier.isEmpty());
        QFile earlierFile(earlier);
        QVERIFY(earlierFile.open(QIODevice::ReadOnly));
        const QByteArray earlierBytes = earlierFile.readAll();
        earlierFile.close();
        WriteRegistryValue(QStringLiteral("BACKUPDIR"), disk.Folder());

        TScriptedUiServices ui;
        {
            TAutoBackupService service(salon);
            QSignalSpy ended(&service, &TAutoBackupService::BackupEnded);
            service.StartDailyBackup();
            QVERIFY(ended.wait(30000));
            const QString error = ended.first().first().toString();
            QVERIFY2(error.contains(QLatin1String("full")), qPrintable(error));
            QCOMPARE(ui.messages.size(), 1);
            QCOMPARE(ui.messages.first().icon, TUiServices::Icon::Warning);
            QVERIFY2(ui.messages.first().text.contains(disk.Folder()), qPrintable(ui.messages.first().text));
            QCOMPARE(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QFileInfo(earlier).fileName()});
            QVERIFY(earlierFile.open(QIODevice::ReadOnly));
            QCOMPARE(earlierFile.readAll(), earlierBytes);
            earlierFile.close();

            Write();
            service.FinishOnClose();
            QVERIFY(!service.IsRunning());
        }
        QVERIFY2(ReadRegistryValue(QStringLiteral("BACKUPFAILED")).contains(disk.Folder()),
                 qPrintable(ReadRegistryValue(QStringLiteral("BACKUPFAILED"))));
        QCOMPARE(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(earlier).fileName()});
        QVERIFY(CheckDatabase(salon).IsOk());
        QVERIFY(CheckDatabase(earlier).IsOk());
    }
};

QTEST_GUILESS_MAIN(TestAutoBackupService)
#include "test_autobackupservice.moc"
