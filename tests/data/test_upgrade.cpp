// Salon files of an older structure version: brought up to date at start and
// by veltrano-db upgrade, after a copy of the file is kept beside it, with
// every row and setting kept.
#include "data/DataModule.h"
#include "data/DatabaseFile.h"
#include "data/DatabaseSchema.h"
#include "startup/Catalogue.h"
#include "startup/MachineStore.h"
#include "startup/StartupChecks.h"
#include "support/SalonRows.h"
#include "support/ScriptedUiServices.h"
#include "support/TestEnvironment.h"
#include "support/TestSql.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace
{
// A salon made by veltrano-db create --demo at structure version 1, with a
// few more settings.
const QString Fixture = QStringLiteral(VELTRANO_UPGRADE_FIXTURE);

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int StructureVersion(const QString &path)
{
    TDatabaseFile file(path, TDatabaseFile::TMode::ReadOnly);
    QSqlQuery query = RunSql(file.Db(), QStringLiteral("PRAGMA user_version"));
    return query.next() ? query.value(0).toInt() : -1;
}

void Change(const QString &path, const QString &statement)
{
    TDatabaseFile file(path);
    RunSql(file.Db(), statement);
}

TToolRun RunTool(const QStringList &arguments)
{
    return RunProgram(QStringLiteral(VELTRANO_DB_TOOL), arguments);
}
} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    QString folder;
    QString path;

    QString Backup(const QString &suffix = QStringLiteral(".version1.bak")) const { return path + suffix; }

private slots:
    void init()
    {
        env.ClearMachineStore();
        WriteRegistryValue(QStringLiteral("Language"), QStringLiteral("E"));
        folder = QDir(env.Folder()).filePath(QString::fromLatin1(QTest::currentTestFunction()));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        path = folder + QStringLiteral("/dbvt.db");
        QVERIFY(QFile::copy(Fixture, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        WriteRegistryValue(QStringLiteral("DBFILE"), path);
    }

    void startUpgradesKeepingEveryRowAndSetting()
    {
        const QStringList before = SalonRows(path);
        QVERIFY(before.contains(QStringLiteral("Settings:setting=EMP|value=Stylist")));
        TScriptedUiServices ui;

        QVERIFY(StartupChecks());

        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Information);
        QCOMPARE(ui.messages.at(0).text, GetText(3625).arg(path, QStringLiteral("1"), QStringLiteral("2"), Backup()));
        QCOMPARE(FileBytes(Backup()), FileBytes(Fixture));
        QCOMPARE(StructureVersion(path), DatabaseSchemaVersion);
        QCOMPARE(SalonRows(path), before);
        const TDatabaseCheck check = CheckDatabase(path);
        QVERIFY2(check.IsOk(), qPrintable(check.Message));

        TDataModule1 dm;
        QVERIFY(dm.Open());
        QCOMPARE(dm.GetSetting(QStringLiteral("TRADENAME")), QStringLiteral("Kapsalon De Gouden Schaar"));
        QCOMPARE(dm.GetSetting(QStringLiteral("DAY_START")), QStringLiteral("8"));
        QCOMPARE(dm.GetSetting(QStringLiteral("CUSTS")), QStringLiteral("Guests"));
        QCOMPARE(dm.GetSetting(QStringLiteral("AUTO_BONUS")), QStringLiteral("1"));
        QCOMPARE(ui.messages.size(), 1);

        // The next start finds nothing to do.
        QVERIFY(StartupChecks());
        QCOMPARE(ui.messages.size(), 1);
    }

    void toolUpgradesByHand()
    {
        const QStringList before = SalonRows(path);

        const TToolRun run = RunTool({QStringLiteral("upgrade"), path});

        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.contains(QStringLiteral("upgraded from structure version 1 to 2. The file as it was is kept as %1.").arg(Backup())),
                 qPrintable(run.Out));
        QCOMPARE(SalonRows(path), before);
        QCOMPARE(FileBytes(Backup()), FileBytes(Fixture));
        QCOMPARE(StructureVersion(path), DatabaseSchemaVersion);

        const TToolRun again = RunTool({QStringLiteral("upgrade"), path});
        QCOMPARE(again.ExitCode, 0);
        QVERIFY2(again.Out.contains(QStringLiteral("has structure version 2 already; nothing to do.")), qPrintable(again.Out));
        QVERIFY(!QFile::exists(Backup(QStringLiteral(".version1-2.bak"))));
    }

    // The copy is the owner's alone, and never readable by more people
    // than the database itself.
    void copyIsNoWiderThanTheDatabase_data()
    {
        QTest::addColumn<int>("database");
        QTest::addColumn<int>("copy");
        QTest::newRow("shared database") << 0644 << 0600;
        QTest::newRow("group database") << 0660 << 0600;
        QTest::newRow("private database") << 0600 << 0600;
        QTest::newRow("read-only database") << 0400 << 0400;
    }
    void copyIsNoWiderThanTheDatabase()
    {
        QFETCH(int, database);
        QFETCH(int, copy);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(database)), 0);

        const TToolRun run = RunTool({QStringLiteral("upgrade"), path});

        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(Backup()).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), copy);
        QCOMPARE(FileBytes(Backup()), FileBytes(Fixture));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    }

    void copyNeverReplacesAnEarlierOne()
    {
        QFile earlier(Backup());
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier copy");
        earlier.close();
        TScriptedUiServices ui;

        QVERIFY(StartupChecks());

        QCOMPARE(FileBytes(Backup()), QByteArray("an earlier copy"));
        QCOMPARE(FileBytes(Backup(QStringLiteral(".version1-2.bak"))), FileBytes(Fixture));
        QVERIFY2(ui.messages.value(0).text.contains(Backup(QStringLiteral(".version1-2.bak"))), qPrintable(ui.messages.value(0).text));
    }

    // A step that fails leaves the file as it was, keeps no copy and ends
    // the start with the database's own words.
    void failedUpgradeChangesNothing()
    {
        Change(path, QStringLiteral("DROP TABLE Tasks"));
        const QByteArray before = FileBytes(path);
        TScriptedUiServices ui;

        QVERIFY(!StartupChecks());

        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Error);
        const QString lead = GetText(3627).arg(path, QStringLiteral("1"), QStringLiteral("2"), QString());
        QVERIFY2(ui.messages.at(0).text.startsWith(lead) && ui.messages.at(0).text.contains(QStringLiteral("Tasks")),
                 qPrintable(ui.messages.at(0).text));
        QCOMPARE(FileBytes(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("dbvt.db")});
        QCOMPARE(ReadRegistryValue(QStringLiteral("version")), QString());

        const TToolRun run = RunTool({QStringLiteral("upgrade"), path});
        QCOMPARE(run.ExitCode, 6);
        QVERIFY2(run.Err.contains(QStringLiteral("nothing has been changed")), qPrintable(run.Err));
        QCOMPARE(FileBytes(path), before);
    }

    void newerFileIsNotTouched()
    {
        Change(path, QStringLiteral("PRAGMA user_version = %1").arg(DatabaseSchemaVersion + 1));
        const QByteArray before = FileBytes(path);

        const TToolRun run = RunTool({QStringLiteral("upgrade"), path});

        QCOMPARE(run.ExitCode, 5);
        QVERIFY2(run.Err.contains(QStringLiteral("newer program")), qPrintable(run.Err));
        QCOMPARE(FileBytes(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("dbvt.db")});
    }
};

QTEST_MAIN(TestUpgrade)
#include "test_upgrade.moc"
