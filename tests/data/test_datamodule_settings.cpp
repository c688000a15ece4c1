// SPDX-License-Identifier: GPL-3.0-or-later
// Settings by key: where each lives, its default, the case rules, and what a
// value too long for the database does.
#include "support/DataModuleFixture.h"

#include "base/Catalogue.h"
#include "base/DatabaseLocation.h"
#include "base/TextIds.h"

using Storage = TDataModule1::TSettingStorage;
// Storage travels through the test table as a QVariant, so addColumn and QFETCH need it known to
// the meta-type system. The macro has to stand at namespace scope, ahead of the class that uses
// it.
Q_DECLARE_METATYPE(Storage)

class TestDataModuleSettings : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Built from env, so it must stay declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    TDataModuleFixture f{env};

    // Rows written so far. A server has no such count, so its run counts
    // the writes to Settings, the only table these tests write.
    int TotalChanges()
    {
        // SQLite counts the rows changed since the connection opened, so only the difference
        // between two calls means anything.
        if (!TestServer::OnServer())
            return f.SqlValue(QStringLiteral("SELECT total_changes()")).toInt();
        // to_regclass gives NULL while the table does not exist, so the first call in a database
        // sets up the counter and later calls only read it. Writes made before that first call are
        // not counted, so take a baseline before the write to be measured.
        if (f.SqlValue(QStringLiteral("SELECT to_regclass('write_count') IS NULL")).toBool()) {
            f.Sql(QStringLiteral("CREATE TABLE write_count (n integer)"));
            f.Sql(QStringLiteral("INSERT INTO write_count VALUES (0)"));
            // The result of an AFTER row trigger is ignored, so returning NULL does not cancel the
            // write.
            f.Sql(QStringLiteral("CREATE FUNCTION count_write() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                 "BEGIN UPDATE write_count SET n = n + 1; RETURN NULL; END $$"));
            // Firing per row keeps the count in step with SQLite's. An update that stores the same
            // value again still counts, which is how a needless write shows up.
            f.Sql(QStringLiteral("CREATE TRIGGER count_write AFTER INSERT OR UPDATE OR DELETE ON settings "
                                 "FOR EACH ROW EXECUTE FUNCTION count_write()"));
        }
        return f.SqlValue(QStringLiteral("SELECT n FROM write_count")).toInt();
    }

private slots:
    // The expected terms in the table below, such as Treatment and Customer, are the English ones,
    // so the language is fixed before the first test.
    void initTestCase() { SetLanguageCode(QStringLiteral("E")); }
    void init()
    {
        VELTRANO_SKIP_WITHOUT_SERVER();
        // Runs before each test. The row counts of 0 and 1 checked below rely on Settings starting
        // out empty.
        QVERIFY(f.Start());
    }
    void cleanup() { f.Stop(); }

    void storageAndDefaults_data()
    {
        // The values in each row must follow this column order, and QFETCH must name the same
        // types.
        QTest::addColumn<QString>("key");
        QTest::addColumn<Storage>("storage");
        QTest::addColumn<QString>("fallback");
        // Keys are spelled in mixed capitals on purpose: the lookup of storage and default must
        // not depend on case.
        QTest::newRow("granul lower case") << "granul" << Storage::Registry << "5";
        QTest::newRow("AppDays") << "AppDays" << Storage::Registry << "1";
        QTest::newRow("APPDRAG") << "APPDRAG" << Storage::Registry << "0";
        QTest::newRow("LANGUAGE") << "Language" << Storage::Registry << "0";
        QTest::newRow("HEAD_SCALE") << "HEAD_SCALE" << Storage::Registry << "8";
        QTest::newRow("DESC_SCALE") << "DESC_SCALE" << Storage::Registry << "8";
        QTest::newRow("HEAD_SCALR") << "HEAD_SCALR" << Storage::Registry << "8";
        QTest::newRow("DESC_SCALR") << "desc_scalr" << Storage::Registry << "7";
        QTest::newRow("TMARGIN") << "TMARGIN" << Storage::Registry << "5";
        QTest::newRow("RMARGIN") << "rmargin" << Storage::Registry << "5";
        QTest::newRow("AUTO_BONUS") << "Auto_Bonus" << Storage::Database << "0";
        QTest::newRow("DAY_START") << "DAY_START" << Storage::Database << "9";
        QTest::newRow("DAY_END") << "day_end" << Storage::Database << "18";
        QTest::newRow("TREAT") << "Treat" << Storage::Database << "Treatment";
        QTest::newRow("TREATS") << "TREATS" << Storage::Database << "Treatments";
        QTest::newRow("EMP") << "EMP" << Storage::Database << "Specialist";
        QTest::newRow("EMPS") << "emps" << Storage::Database << "Specialists";
        QTest::newRow("CUST") << "CUST" << Storage::Database << "Customer";
        QTest::newRow("CUSTS") << "CUSTS" << Storage::Database << "Customers";
        // A key that is not known counts as a registry key with default 0.
        QTest::newRow("unknown key") << "WHATEVER" << Storage::Registry << "0";
    }
    void storageAndDefaults()
    {
        QFETCH(QString, key);
        QFETCH(Storage, storage);
        QFETCH(QString, fallback);
        QCOMPARE(TDataModule1::SettingStorage(key), storage);
        QCOMPARE(TDataModule1::SettingDefault(key), fallback);
        // Nothing has been stored for these keys yet, so the open module must give the same answer
        // as the static default.
        QCOMPARE(f.dm->GetSetting(key), fallback);
    }

    void termDefaultsFollowLanguage()
    {
        SetLanguageCode(QStringLiteral("N"));
        // The value is kept and compared only after English is back. A failing QCOMPARE returns at
        // once and would otherwise leave Dutch set for the tests that follow.
        const QString dutch = f.dm->GetSetting(QStringLiteral("CUSTS"));
        SetLanguageCode(QStringLiteral("E"));
        QCOMPARE(dutch, QStringLiteral("Klanten"));
    }

    void databaseFileDefault()
    {
        QCOMPARE(f.dm->DatabaseFile(), f.path);
        // With the stored path gone, the lookup has to fall back to the default location.
        env.ClearMachineStore();
        QCOMPARE(f.dm->GetSetting(QStringLiteral("dbfile")), DefaultDatabaseFile());
        // Only the end of the path is checked, as the folder depends on the machine.
        QVERIFY(DefaultDatabaseFile().endsWith(QStringLiteral("/dbvt.db")));
    }

    void registryKeysGoToMachineStore()
    {
        QVERIFY(f.dm->SetSetting(QStringLiteral("granul"), QStringLiteral("3")));
        QCOMPARE(ReadRegistryValue(QStringLiteral("GRANUL")), QStringLiteral("3"));
        QCOMPARE(f.dm->GetSetting(QStringLiteral("GRANUL")), QStringLiteral("3"));
        // Shows that the value did not also land in the database.
        QCOMPARE(f.Count(QStringLiteral("Settings")), 0);
    }

    void registryValueReadsWithoutBlanks()
    {
        // Written straight to the store, past SetSetting, so that the trimming seen is done on
        // reading: "  9 " comes back as "9".
        WriteRegistryValue(QStringLiteral("DESC_SCALR"), QStringLiteral("  9 "));
        QCOMPARE(f.dm->GetSetting(QStringLiteral("DESC_SCALR")), QStringLiteral("9"));
    }

    void emptyDatabaseFileKeepsStoredValue()
    {
        // The call reports success although the stored path stays as it was.
        QVERIFY(f.dm->SetSetting(QStringLiteral("DBFILE"), QString()));
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), f.path);
    }

    void tradeNameRowsAndCapitals()
    {
        QVERIFY(f.dm->SetSetting(QStringLiteral("TradeName"), QStringLiteral("Salon Anna")));
        // The key was given as TradeName but is stored in capitals.
        QCOMPARE(f.SqlValue(QStringLiteral("SELECT Setting FROM Settings")).toString(), QStringLiteral("TRADENAME"));
        QCOMPARE(f.dm->GetSetting(QStringLiteral("tradename")), QStringLiteral("Salon Anna"));

        const int changes = TotalChanges();
        QVERIFY(f.dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral("Salon Anna")));
        // Saving the value already held must not touch the table.
        QCOMPARE(TotalChanges(), changes);

        QVERIFY(f.dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral("SALON ANNA")));
        // Values are compared with case, so new capitals are a real change. Exactly one more row
        // change means an update in place; a delete plus an insert would add two.
        QCOMPARE(TotalChanges(), changes + 1);
        QCOMPARE(f.Count(QStringLiteral("Settings")), 1);
        QCOMPARE(f.dm->GetSetting(QStringLiteral("TRADENAME")), QStringLiteral("SALON ANNA"));
    }

    void storedValueIsNotTrimmed()
    {
        // Unlike registry values, database values keep their outer blanks.
        QVERIFY(f.dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral(" Salon ")));
        QCOMPARE(f.dm->GetSetting(QStringLiteral("TRADENAME")), QStringLiteral(" Salon "));
    }

    void rowWithOtherCapitalsIsFoundAndKept()
    {
        f.Sql(QStringLiteral("INSERT INTO Settings (Setting, Value) VALUES ('Day_Start', '7')"));
        // The row was inserted behind the module's back, so its loaded settings must be read again
        // first.
        QVERIFY(f.dm->Settings.Refresh());
        QCOMPARE(f.dm->GetSetting(QStringLiteral("DAY_START")), QStringLiteral("7"));
        QVERIFY(f.dm->SetSetting(QStringLiteral("day_start"), QStringLiteral("8")));
        // Still one row: the write found Day_Start and did not add a second row under DAY_START.
        QCOMPARE(f.Count(QStringLiteral("Settings")), 1);
        QCOMPARE(f.dm->GetSetting(QStringLiteral("DAY_START")), QStringLiteral("8"));
    }

    void emptyTermReadsAsDefault()
    {
        // A real term goes in first, so that the empty value has something to replace.
        QVERIFY(f.dm->SetSetting(QStringLiteral("TREAT"), QStringLiteral("Behandeling")));
        QVERIFY(f.dm->SetSetting(QStringLiteral("TREAT"), QStringLiteral("")));
        // A null QString equals an empty one, so this passes for both NULL and an empty text in
        // the column.
        QCOMPARE(f.SqlValue(QStringLiteral("SELECT Value FROM Settings WHERE Setting = 'TREAT'")).toString(), QString());
        QCOMPARE(f.dm->GetSetting(QStringLiteral("TREAT")), GetText(Txt::DefaultTreatment));
    }

    void databaseKeysAreSharedByConnections()
    {
        QVERIFY(f.dm->SetSetting(QStringLiteral("DAY_END"), QStringLiteral("20")));
        TDataModule1 second(nullptr, TDataModuleFixture::BusyTimeoutMs);
        QVERIFY(second.Open());
        QCOMPARE(second.GetSetting(QStringLiteral("DAY_END")), QStringLiteral("20"));
        QVERIFY(second.SetSetting(QStringLiteral("DAY_END"), QStringLiteral("21")));
        // The first module answers from the settings it has loaded, so it still says 20 until
        // RefreshAll brings in the other connection's 21.
        QCOMPARE(f.dm->GetSetting(QStringLiteral("DAY_END")), QStringLiteral("20"));
        QVERIFY(f.dm->RefreshAll());
        QCOMPARE(f.dm->GetSetting(QStringLiteral("DAY_END")), QStringLiteral("21"));
    }

    void valueTooLongIsRefused()
    {
        // 50 characters is the longest value that fits; 51 is the first that is refused.
        QVERIFY(f.dm->SetSetting(QStringLiteral("TRADENAME"), QString(50, QLatin1Char('a'))));
        QVERIFY(!f.dm->SetSetting(QStringLiteral("TRADENAME"), QString(51, QLatin1Char('b'))));
        QCOMPARE(f.Errors().size(), 1);
        // The database itself refuses the value, and PostgreSQL and SQLite word that differently.
        QVERIFY2(f.Errors().at(0).contains(TestServer::OnServer() ? QStringLiteral("violates check constraint")
                                                                  : QStringLiteral("CHECK constraint failed")),
                 qPrintable(f.Errors().at(0)));
        // After the refusal both the module's own copy and the row must still hold the 50 letters,
        // so the two cannot drift apart.
        QCOMPARE(f.dm->GetSetting(QStringLiteral("TRADENAME")), QString(50, QLatin1Char('a')));
        QCOMPARE(f.SqlValue(QStringLiteral("SELECT Value FROM Settings")).toString(), QString(50, QLatin1Char('a')));

        // A new key too long for the table is refused the same way, and the
        // next write works.
        QVERIFY(!f.dm->SetSetting(QStringLiteral("TREAT"), QString(51, QLatin1Char('c'))));
        // The one row is TRADENAME; the refused TREAT left none behind.
        QCOMPARE(f.Count(QStringLiteral("Settings")), 1);
        QVERIFY(f.dm->SetSetting(QStringLiteral("TREAT"), QStringLiteral("Kuur")));
        QCOMPARE(f.dm->GetSetting(QStringLiteral("TREAT")), QStringLiteral("Kuur"));
        // One error for each refused write, and none added by the good write in between or after.
        QCOMPARE(f.Errors().size(), 2);
    }
};

// Supplies main. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestDataModuleSettings)
#include "test_datamodule_settings.moc"
