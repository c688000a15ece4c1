// SPDX-License-Identifier: GPL-3.0-or-later
// Salon files of an older structure version: brought up to date at start and
// by veltrano-db upgrade, after a copy of the file is kept beside it, with
// every row and setting kept.
#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"
#include "startup/StartupChecks.h"
#include "support/SalonRows.h"
#include "support/ScriptedUiServices.h"
#include "support/TestEnvironment.h"
#include "support/TestSql.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace
{
// A salon made by veltrano-db create --demo at structure version 1, with a
// few more settings.
const QString Fixture = QStringLiteral(VELTRANO_UPGRADE_FIXTURE);

// A file that cannot be opened reads as empty, so a missing copy shows up as a difference from the
// fixture's bytes.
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

// Takes the first column of each row as text, in the order of the statement; NULL becomes an empty
// string. Being read-only, it cannot alter the file whose state is being compared.
QStringList Column(const QString &path, const QString &statement)
{
    TDatabaseFile file(path, TDatabaseFile::TMode::ReadOnly);
    QSqlQuery query = RunSql(file.Db(), statement);
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// Every table, index, view and trigger with its definition.
QStringList Structure(const QString &path)
{
    // Joining text with NULL gives NULL in SQL, so coalesce keeps the type and name of an entry
    // that has no definition. The fixed order lets two files compare equal whatever order their
    // parts were created in.
    return Column(path, QStringLiteral("SELECT type || ' ' || name || ': ' || coalesce(sql, '') FROM sqlite_master "
                                       "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
}

// The fixture as a program of structure version 2 left it.
void MakeVersion2(const QString &path)
{
    QFile guards(QStringLiteral(":/db/sqlite/guards.sql"));
    QVERIFY(guards.open(QIODevice::ReadOnly));
    TDatabaseFile file(path);
    QString error;
    QVERIFY2(ExecuteSqlScript(file.Db(), QString::fromUtf8(guards.readAll()), &error), qPrintable(error));
    // The version is set last, once the script has succeeded, so the file is not marked as version
    // 2 without its guards.
    RunSql(file.Db(), QStringLiteral("PRAGMA user_version = 2"));
}

// What an older program let through: appointments naming a specialist as
// their client, a specialist and a treatment that are gone.
QStringList StoreUnlinkedAppointments(const QString &path)
{
    TDatabaseFile file(path);
    const QString specialist = QStringLiteral("(SELECT min(id) FROM person WHERE persontype_id = 1)");
    const QString insert = QStringLiteral("INSERT INTO appointment (date, duration, client_id, employee_id, treatment_id) "
                                          "VALUES ('2026-03-02T10:00:00.000', 30, %1, %2, %3)");
    // The first row uses a specialist as both client and specialist. Just the client is wrong
    // there, so it yields one line; the second row has no client and two ids that do not exist, so
    // it yields two.
    RunSql(file.Db(), insert.arg(specialist, specialist, QStringLiteral("NULL")));
    RunSql(file.Db(), insert.arg(QStringLiteral("NULL"), QStringLiteral("99999"), QStringLiteral("99998")));
    // The two inserts follow each other with nothing between them, so the highest id and the one
    // before it are theirs.
    QSqlQuery query = RunSql(file.Db(), QStringLiteral(
        "SELECT max(id) - 1, max(id), (SELECT min(id) FROM person WHERE persontype_id = 1) FROM appointment"));
    if (!query.next())
        return {};
    const QString first = query.value(0).toString();
    const QString second = query.value(1).toString();
    const QString line = QStringLiteral("appointment %1 names %2 %3, which is not in the database");
    return {line.arg(first, QStringLiteral("client"), query.value(2).toString()),
            line.arg(second, QStringLiteral("specialist"), QStringLiteral("99999")),
            line.arg(second, QStringLiteral("treatment"), QStringLiteral("99998"))};
}
} // namespace

// Each test works on its own copy of the fixture and upgrades it either inside the process with
// StartupChecks or by running the tool. Rows are compared through SalonRows, since an upgrade
// changes the file's bytes, while the copy kept beside it is compared byte for byte with the
// fixture.
class TestUpgrade : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    QString folder;
    QString path;

    // The copy's name is the database's full name with a suffix, such as dbvt.db.version1.bak.
    // When that name is taken, the copy gets .version1-2.bak instead.
    QString Backup(const QString &suffix = QStringLiteral(".version1.bak")) const { return path + suffix; }

private slots:
    // Runs before every test and before every data row. The machine store is cleared first,
    // because the language and file path written afterwards would be lost otherwise.
    void init()
    {
        env.ClearMachineStore();
        WriteRegistryValue(QStringLiteral("Language"), QStringLiteral("E"));
        folder = QDir(env.Folder()).filePath(QString::fromLatin1(QTest::currentTestFunction()));
        // Data rows of one test share a folder name, and QFile::copy does not overwrite, so what
        // the previous row left has to go first.
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        path = folder + QStringLiteral("/dbvt.db");
        QVERIFY(QFile::copy(Fixture, path));
        // QFile::copy takes over the fixture's permissions, which may not allow writing.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        WriteRegistryValue(QStringLiteral("DBFILE"), path);
    }

    void startUpgradesKeepingEveryRowAndSetting()
    {
        const QStringList before = SalonRows(path);
        // Makes sure the fixture really holds a setting of its own, so that the row comparison
        // below also shows that such a value is carried over.
        QVERIFY(before.contains(QStringLiteral("Settings:setting=EMP|value=Stylist")));
        // Must exist before the checks run, as it collects the messages they show.
        TScriptedUiServices ui;

        QVERIFY(StartupChecks());

        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Information);
        QCOMPARE(ui.messages.at(0).text,
                 GetText(Txt::DatabaseFileMadeOlder)
                     .arg(path, QStringLiteral("1"), QString::number(DatabaseSchemaVersion), Backup()));
        QCOMPARE(FileBytes(Backup()), FileBytes(Fixture));
        QCOMPARE(StructureVersion(path), DatabaseSchemaVersion);
        QCOMPARE(SalonRows(path), before);
        const TDatabaseCheck check = CheckDatabase(path);
        QVERIFY2(check.IsOk(), qPrintable(check.Message));

        // Reads the settings once more the way the program does, through the data module, and the
        // message count further down shows that opening it adds no message.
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

    // The same upgrade through the command line. A second run must also end with code 0, and must
    // not leave another copy under the next free name.
    void toolUpgradesByHand()
    {
        const QStringList before = SalonRows(path);

        const TToolRun run = RunTool({QStringLiteral("upgrade"), path});

        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.contains(QStringLiteral("upgraded from structure version 1 to %1. The file as it was is kept as %2.").arg(DatabaseSchemaVersion).arg(Backup())),
                 qPrintable(run.Out));
        QCOMPARE(SalonRows(path), before);
        QCOMPARE(FileBytes(Backup()), FileBytes(Fixture));
        QCOMPARE(StructureVersion(path), DatabaseSchemaVersion);

        const TToolRun again = RunTool({QStringLiteral("upgrade"), path});
        QCOMPARE(again.ExitCode, 0);
        QVERIFY2(again.Out.contains(QStringLiteral("has structure version %1 already; nothing to do.").arg(DatabaseSchemaVersion)), qPrintable(again.Out));
        QVERIFY(!QFile::exists(Backup(QStringLiteral(".version1-2.bak"))));
    }

    // The copy is the owner's alone, and never readable by more people
    // than the database itself.
    void copyIsNoWiderThanTheDatabase_data()
    {
        // The expected mode is the database's own mode limited to the owner's read and write bits:
        // 0660 & 0600 gives 0600, and 0400 & 0600 gives 0400.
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

        // Holds for the 0400 row too: a database its owner may only read is still upgraded.
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(Backup()).constData(), &info), 0);
        // The mask drops the file type from st_mode and keeps the permission bits together with
        // the set-id and sticky bits, so a stray special bit would fail the comparison as well.
        QCOMPARE(int(info.st_mode & 07777), copy);
        QCOMPARE(FileBytes(Backup()), FileBytes(Fixture));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    }

    // Occupies the usual name with other content first. The upgrade must go on, leave that file
    // alone, put its copy under the numbered name and tell the user that name.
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
        // value(0) gives an empty message when none was shown, so the check fails with a report
        // where at(0) would stop the program.
        QVERIFY2(ui.messages.value(0).text.contains(Backup(QStringLiteral(".version1-2.bak"))), qPrintable(ui.messages.value(0).text));
    }

    // A step that fails leaves the file as it was, keeps no copy and ends
    // the start with the database's own words.
    void failedUpgradeChangesNothing()
    {
        // Without this table a step of the upgrade fails. The bytes are taken after the drop,
        // since the file must return to this state and not to the fixture's.
        Change(path, QStringLiteral("DROP TABLE Tasks"));
        const QByteArray before = FileBytes(path);
        TScriptedUiServices ui;

        QVERIFY(!StartupChecks());

        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Error);
        // Filling the last place with nothing leaves the part of the message that comes before the
        // database's own words, which are then expected to mention the missing table.
        const QString lead = GetText(Txt::StructureUpgradeFailed)
                                 .arg(path, QStringLiteral("1"), QString::number(DatabaseSchemaVersion), QString());
        QVERIFY2(ui.messages.at(0).text.startsWith(lead) && ui.messages.at(0).text.contains(QStringLiteral("Tasks")),
                 qPrintable(ui.messages.at(0).text));
        QCOMPARE(FileBytes(path), before);
        // The database must be alone in its folder, which rules out a copy, a journal or a
        // half-made file left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("dbvt.db")});
        QCOMPARE(ReadRegistryValue(QStringLiteral("version")), QString());

        const TToolRun run = RunTool({QStringLiteral("upgrade"), path});
        // The tool is run on the same file after the failed start, which works because the file is
        // unchanged. Code 6 stands for a failed upgrade, apart from the 5 given for a file that is
        // too new.
        QCOMPARE(run.ExitCode, 6);
        QVERIFY2(run.Err.contains(QStringLiteral("nothing has been changed")), qPrintable(run.Err));
        QCOMPARE(FileBytes(path), before);
    }

    // From version 2: appointments naming something gone are kept and named,
    // the person table is built anew with every row, card, colour and the
    // highest id handed out, and the file ends up built as a new one is.
    void versionTwoKeepsUnlinkedAppointmentsAndEveryPerson()
    {
        MakeVersion2(path);
        const QStringList unlinked = StoreUnlinkedAppointments(path);
        QCOMPARE(unlinked.size(), 3);
        // 38 letters and the 12 characters of the domain make an address of 50 characters, which
        // must come through the rebuilding of the table uncut.
        const QString email = QString(38, QLatin1Char('m')) + QStringLiteral("@example.com");
        Change(path, QStringLiteral("UPDATE person SET email = '%1' WHERE id = (SELECT min(id) FROM person WHERE persontype_id = 2)").arg(email));
        // With the newest person gone, the stored sequence is higher than any id left in the
        // table. A rebuild that merely copied rows would lower it, and the deleted person's id
        // would be handed out again.
        Change(path, QStringLiteral("DELETE FROM person WHERE id = (SELECT max(id) FROM person)"));
        const QStringList sequence = Column(path, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'person'"));
        const QStringList before = SalonRows(path);
        // Cards, specialist details and the long address must be present beforehand, or the
        // comparison after the upgrade would prove nothing about them.
        QVERIFY(before.filter(QStringLiteral("clientcard:")).size() > 0);
        QVERIFY(before.filter(QStringLiteral("EmployeeInfo:")).size() > 0);
        QVERIFY(before.filter(email).size() == 1);

        const TToolRun run = RunTool({QStringLiteral("upgrade"), path});

        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.contains(QStringLiteral("upgraded from structure version 2 to %1").arg(DatabaseSchemaVersion)), qPrintable(run.Out));
        for (const QString &line : unlinked)
            QVERIFY2(run.Out.contains(line), qPrintable(run.Out));
        QCOMPARE(SalonRows(path), before);
        QCOMPARE(Column(path, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'person'")), sequence);
        QCOMPARE(Column(path, QStringLiteral("PRAGMA foreign_key_check")), QStringList());

        const QString fresh = folder + QStringLiteral("/fresh.db");
        QString error;
        QVERIFY2(CreateDatabase(fresh, &error), qPrintable(error));
        // Compares the stored definitions as text with those of a newly created database, so even
        // a difference in wording between the upgrade and the creation script fails.
        QCOMPARE(Structure(path), Structure(fresh));

        const TToolRun check = RunTool({QStringLiteral("check"), path});
        // Unlinked appointments are named by the check but do not make it fail.
        QCOMPARE(check.ExitCode, 0);
        for (const QString &line : unlinked)
            QVERIFY2(check.Out.contains(line), qPrintable(check.Out));

        TDatabaseFile file(path);
        // A query of its own is used because one of these statements is meant to be refused, and
        // its result has to be examined here.
        QSqlQuery edit(file.Db());
        QVERIFY2(edit.exec(QStringLiteral("UPDATE appointment SET note = 'kept' WHERE employee_id = 99999")),
                 qPrintable(edit.lastError().text()));
        // An appointment that already names a missing specialist may still be edited, as the note
        // above shows, but it may not be given a client that does not exist.
        QVERIFY(!edit.exec(QStringLiteral("UPDATE appointment SET client_id = 99999 WHERE employee_id = 99999")));
        // Writes through Clients and finds the row by its old address. The new one has 242 + 12 =
        // 254 characters, and the length read back shows that it was stored whole.
        QVERIFY2(edit.exec(QStringLiteral("UPDATE Clients SET email = '%1' WHERE email = '%2'")
                               .arg(QString(242, QLatin1Char('m')) + QStringLiteral("@example.com"), email)),
                 qPrintable(edit.lastError().text()));
        QCOMPARE(edit.numRowsAffected() >= 0, true);
        QCOMPARE(Column(path, QStringLiteral("SELECT length(email) FROM Clients WHERE email LIKE 'mmm%'")),
                 QStringList{QStringLiteral("254")});
    }

    void startNamesTheUnlinkedAppointments()
    {
        MakeVersion2(path);
        const QStringList unlinked = StoreUnlinkedAppointments(path);
        // The newest id comes first, so ids.at(1) is the earlier appointment. The message is
        // expected to list them in ascending order, hence the swapped use below.
        const QStringList ids = Column(path, QStringLiteral("SELECT id FROM appointment ORDER BY id DESC LIMIT 2"));
        QCOMPARE(ids.size(), 2);
        TScriptedUiServices ui;

        QVERIFY(StartupChecks());

        QCOMPARE(ui.messages.size(), 1);
        // The upgrade and the unlinked appointments are reported in a single message, shown as a
        // warning where a plain upgrade shows information.
        QCOMPARE(ui.messages.at(0).icon, TUiServices::Icon::Warning);
        QVERIFY2(ui.messages.at(0).text.contains(
                     GetText(Txt::AppointmentsNameClientSpecialist).arg(ids.at(1) + QStringLiteral(", ") + ids.at(0))),
                 qPrintable(ui.messages.at(0).text));
        // Naming the appointment must not remove it or clear the specialist it refers to.
        QCOMPARE(Column(path, QStringLiteral("SELECT count(*) FROM appointment WHERE employee_id = 99999")),
                 QStringList{QStringLiteral("1")});
    }

    void newerFileIsNotTouched()
    {
        // One above the version this program knows makes the file look as if a later program had
        // made it. The bytes are read after this change, so they show whether the tool itself
        // wrote anything.
        Change(path, QStringLiteral("PRAGMA user_version = %1").arg(DatabaseSchemaVersion + 1));
        const QByteArray before = FileBytes(path);

        const TToolRun run = RunTool({QStringLiteral("upgrade"), path});

        QCOMPARE(run.ExitCode, 5);
        QVERIFY2(run.Err.contains(QStringLiteral("newer program")), qPrintable(run.Err));
        QCOMPARE(FileBytes(path), before);
        // The refusal has to come before a copy is made, so the folder holds nothing but the
        // database.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("dbvt.db")});
    }
};

QTEST_MAIN(TestUpgrade)
#include "test_upgrade.moc"
