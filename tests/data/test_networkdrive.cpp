// SPDX-License-Identifier: GPL-3.0-or-later
// Which file systems count as network drives for a SQLite database file.
#include "dataadmin/NetworkDrive.h"
#include "support/TestEnvironment.h"

#include <QTest>

// Checks that a file system's type number leads to the name of a network file system, and that a
// local one gets no name. One test feeds numbers from a table and needs no mount; the other asks
// about a real path and folder, so it relies on the test folder lying on a local disk.
class TestNetworkDrive : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

private slots:
    void fileSystemNames_data()
    {
        QTest::addColumn<qlonglong>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("NFS") << qlonglong(0x6969) << "NFS";
        QTest::newRow("SMB") << qlonglong(0x517B) << "SMB/CIFS";
        QTest::newRow("CIFS") << qlonglong(0xFF534D42) << "SMB/CIFS";
        QTest::newRow("SMB2") << qlonglong(0xFE534D42) << "SMB/CIFS";
        // As a 32-bit int 0xFF534D42 is -11317950, and widening keeps the sign, so the lookup must
        // find the name with the upper bits set too.
        QTest::newRow("CIFS as a negative long") << qlonglong(int(0xFF534D42)) << "SMB/CIFS";
        QTest::newRow("AFS") << qlonglong(0x5346414F) << "AFS";
        QTest::newRow("9P") << qlonglong(0x01021997) << "9P";
        QTest::newRow("ext4") << qlonglong(0xEF53) << "";
        QTest::newRow("tmpfs") << qlonglong(0x01021994) << "";
        QTest::newRow("overlay") << qlonglong(0x794C7630) << "";
        QTest::newRow("btrfs") << qlonglong(0x9123683E) << "";
    }
    void fileSystemNames()
    {
        QFETCH(qlonglong, type);
        QFETCH(QString, name);
        QCOMPARE(NetworkFileSystemName(long(type)), name);
    }

    void localFolderIsNoNetworkDrive()
    {
        QCOMPARE(NetworkFileSystemOf(env.Folder() + QStringLiteral("/salon.db")), QString());
        QCOMPARE(NetworkFileSystemOf(env.Folder()), QString());
    }
};

QTEST_MAIN(TestNetworkDrive)
#include "test_networkdrive.moc"
