/*
 * Checks the settings store of the machine through WriteRegistryValue and ReadRegistryValue,
 * working on the file that the test environment points them to. init() clears that store before
 * each test, so a test sees nothing but what it wrote itself. The tests write, read back and
 * compare, which fixes how blanks, letter case, empty values and an unusable file are treated. Two
 * of them change file rights or an environment variable and put these back before their last
 * comparison.
 */
#include "startup/MachineStore.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>

class TestMachineStore : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

private slots:
    void init() { env.ClearMachineStore(); }

    void readsBackWithoutSurroundingBlanks_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("trailing blank") << "/salon/dbvt.db " << "/salon/dbvt.db";
        QTest::newRow("blanks and tab") << " \t E  " << "E";
        // The escape ends at N because N is no hexadecimal digit. With E in its place, \x01E would
        // be the single character 0x1E.
        QTest::newRow("control characters") << QStringLiteral("\x01N\x02") << "N";
        QTest::newRow("inner blanks kept") << " my salon " << "my salon";
    }
    void readsBackWithoutSurroundingBlanks()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        WriteRegistryValue(QStringLiteral("DBFILE"), written);
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), read);
    }

    void namesIgnoreCase()
    {
        WriteRegistryValue(QStringLiteral("LANGUAGE"), QStringLiteral("N"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("Language")), QStringLiteral("N"));
        WriteRegistryValue(QStringLiteral("language"), QStringLiteral("E"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("LANGUAGE")), QStringLiteral("E"));
    }

    void emptyWriteKeepsStoredValue()
    {
        WriteRegistryValue(QStringLiteral("DBFILE"), QStringLiteral("/a/b.db"));
        WriteRegistryValue(QStringLiteral("DBFILE"), QString());
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), QStringLiteral("/a/b.db"));
    }

    void unwrittenValueReadsEmptyAndCreatesStore()
    {
        // Holds because init() has just cleared the store; the read below, not a write, is what
        // brings the file into being.
        QVERIFY(!QFile::exists(env.MachineStoreFile()));
        QCOMPARE(ReadRegistryValue(QStringLiteral("GRANUL")), QString());
        QVERIFY(QFile::exists(env.MachineStoreFile()));
    }

    void unwritableStoreReadsEmptyAndDropsWrites()
    {
        if (geteuid() == 0)
            QSKIP("file permissions do not bind root");
        WriteRegistryValue(QStringLiteral("APPDAYS"), QStringLiteral("5"));
        // The owner may still read the file, yet the read below gives an empty value: a store that
        // cannot be written counts as one that cannot be opened.
        QFile::setPermissions(env.MachineStoreFile(), QFileDevice::ReadOwner);
        QCOMPARE(ReadRegistryValue(QStringLiteral("APPDAYS")), QString());
        WriteRegistryValue(QStringLiteral("APPDAYS"), QStringLiteral("3"));
        // With the rights back, the stored 5 shows that the write of 3 was dropped, not delayed.
        QFile::setPermissions(env.MachineStoreFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(ReadRegistryValue(QStringLiteral("APPDAYS")), QStringLiteral("5"));
    }

    void storeInsideAFileIsUnopenable()
    {
        // A store whose folder cannot exist behaves like a key that cannot be opened.
        QFile blocker(env.Folder() + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray saved = qgetenv("VELTRANO_MACHINE_SETTINGS");
        qputenv("VELTRANO_MACHINE_SETTINGS", (blocker.fileName() + QStringLiteral("/x.ini")).toLocal8Bit());
        WriteRegistryValue(QStringLiteral("DBFILE"), QStringLiteral("/x.db"));
        const QString read = ReadRegistryValue(QStringLiteral("DBFILE"));
        // Put back before the comparison, because a failing QCOMPARE leaves the function and later
        // tests would inherit the bad path.
        qputenv("VELTRANO_MACHINE_SETTINGS", saved);
        QCOMPARE(read, QString());
    }
};

QTEST_GUILESS_MAIN(TestMachineStore)
#include "test_machinestore.moc"
