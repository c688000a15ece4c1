// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MachineStore.h"
#include "support/AsNobody.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// The machine store as people meet it: files typed by hand, read and written
// through ReadRegistryValue and WriteRegistryValue.
class TestMachineStore : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

    // Puts exact bytes into the store file without going through WriteRegistryValue, so tests can
    // start from any content, even one the store would not write itself.
    void WriteStoreFile(const QByteArray &bytes)
    {
        // Opening a file for writing does not create its folder.
        QDir().mkpath(QFileInfo(env.MachineStoreFile()).absolutePath());
        QFile file(env.MachineStoreFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // A file that cannot be opened gives empty bytes, just like an empty file, so tests restore
    // read rights before calling this.
    QByteArray StoreFileBytes() const
    {
        QFile file(env.MachineStoreFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Identifies the file behind a path. A new file renamed over the old one has another inode, so
    // an unchanged number shows that the file was not replaced. Gives 0 when the path cannot be
    // examined.
    static ino_t Inode(const QString &path)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    }

private slots:
    // Runs before each test and each data row, so they all start without a store.
    void init()
    {
        // folderInPlaceOfTheStoreIsUnreadable leaves a folder at the store's path. This removes
        // it, and does nothing when the path is a file or does not exist.
        QDir(env.MachineStoreFile()).removeRecursively();
        env.ClearMachineStore();
    }

    // Each row is a whole file, the name asked for and the value expected from it. An empty
    // expected value stands for a name that is not found as well as for one stored empty.
    void readsHandWrittenValuesAsTyped_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("read");
        QTest::newRow("comma") << QByteArray("[Veltrano]\nDBFILE=/srv/salon,main/dbvt.db\n")
                               << "DBFILE" << "/srv/salon,main/dbvt.db";
        // A semicolon starts a comment only at the start of a line, not inside a value.
        QTest::newRow("semicolon") << QByteArray("[Veltrano]\nDBFILE=/srv/salon;main/dbvt.db\n")
                                   << "DBFILE" << "/srv/salon;main/dbvt.db";
        QTest::newRow("quotes kept") << QByteArray("[Veltrano]\nDBFILE=\"/srv/my salon/dbvt.db\"\n")
                                     << "DBFILE" << "\"/srv/my salon/dbvt.db\"";
        // The file holds a backslash followed by t and by x41; neither may turn into a tab or the
        // letter A.
        QTest::newRow("backslashes kept") << QByteArray("[Veltrano]\nDBFILE=/srv/a\\tb\\x41.db\n")
                                          << "DBFILE" << "/srv/a\\tb\\x41.db";
        // Only the first equals sign separates name from value.
        QTest::newRow("equals sign in value") << QByteArray("[Veltrano]\nDBFILE=/srv/a=b/dbvt.db\n")
                                              << "DBFILE" << "/srv/a=b/dbvt.db";
        QTest::newRow("name in lower case") << QByteArray("[Veltrano]\ndbfile=/srv/dbvt.db\n")
                                            << "DBFILE" << "/srv/dbvt.db";
        QTest::newRow("name in mixed case") << QByteArray("[Veltrano]\nDbFile=/srv/dbvt.db\n")
                                            << "dbFILE" << "/srv/dbvt.db";
        QTest::newRow("section in other case") << QByteArray("[veltrano]\nLANGUAGE=N\n") << "Language" << "N";
        QTest::newRow("blanks around name and value")
            << QByteArray("[Veltrano]\n  DBFILE \t=  /srv/dbvt.db \t\n") << "DBFILE" << "/srv/dbvt.db";
        QTest::newRow("hash comment ignored")
            << QByteArray("[Veltrano]\n# DBFILE=/old.db\nDBFILE=/new.db\n") << "DBFILE" << "/new.db";
        // Blanks before the semicolon do not stop the line from being a comment.
        QTest::newRow("semicolon comment ignored")
            << QByteArray("[Veltrano]\n  ;DBFILE=/old.db\nDBFILE=/new.db\n") << "DBFILE" << "/new.db";
        QTest::newRow("commented out only") << QByteArray("[Veltrano]\n#DBFILE=/old.db\n") << "DBFILE" << "";
        QTest::newRow("blank lines") << QByteArray("\n\n[Veltrano]\n\n\nGRANUL=3\n\n") << "GRANUL" << "3";
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Veltrano]\nLANGUAGE=N\n") << "LANGUAGE" << "N";
        QTest::newRow("byte-order mark twice")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Veltrano]\nLANGUAGE=N\n") << "LANGUAGE" << "N";
        // The carriage return must not end up at the end of the value.
        QTest::newRow("Windows line ends")
            << QByteArray("[Veltrano]\r\nLANGUAGE=N\r\nDBFILE=/srv/dbvt.db\r\n") << "DBFILE" << "/srv/dbvt.db";
        QTest::newRow("no line end at the end") << QByteArray("[Veltrano]\nAPPDAYS=4") << "APPDAYS" << "4";
        // Lines before the first section header belong to no section, and [Third] ends ours, so
        // only the middle one of the four paths counts.
        QTest::newRow("other sections ignored")
            << QByteArray("DBFILE=/none.db\n[Other]\nDBFILE=/other.db\n[Veltrano]\nDBFILE=/ours.db\n[Third]\nDBFILE=/third.db\n")
            << "DBFILE" << "/ours.db";
        QTest::newRow("only in another section") << QByteArray("[Other]\nDBFILE=/other.db\n") << "DBFILE" << "";
        // The bare name must not count as a DBFILE with an empty value and hide the line below it.
        QTest::newRow("line without equals ignored")
            << QByteArray("[Veltrano]\nDBFILE\nDBFILE=/srv/dbvt.db\n") << "DBFILE" << "/srv/dbvt.db";
        // The bytes C3 AB are the UTF-8 form of U+00EB, so the file is read as UTF-8 whatever the
        // system's own encoding is.
        QTest::newRow("letters beyond ASCII") << QByteArray("[Veltrano]\nDBFILE=/srv/Zo\xC3\xAB/dbvt.db\n")
                                              << "DBFILE" << QStringLiteral("/srv/Zo\u00EB/dbvt.db");
        QTest::newRow("empty value") << QByteArray("[Veltrano]\nDBFILE=\n") << "DBFILE" << "";
    }
    void readsHandWrittenValuesAsTyped()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QString, read);
        WriteStoreFile(file);
        QCOMPARE(ReadRegistryValue(name), read);
        QCOMPARE(MachineStoreState(), TMachineStoreState::Readable);
        // Reading an existing store must not tidy or rewrite it.
        QCOMPARE(StoreFileBytes(), file);
    }

    // Each row gives the whole file before and after one write, so a change to any other byte
    // fails too.
    void writeTouchesOnlyItsOwnValue_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // Mixes what a person may leave in the file: a byte-order mark, Windows line ends, a
        // comment that looks like a value, blanks around the equals sign, a name the program does
        // not know, and a VERSION in another section.
        const QByteArray handWritten("\xEF\xBB\xBF# this computer\r\n[Veltrano]\r\n; was: DBFILE=/a.db\r\n"
                                     "dbfile = /srv/a,b;c.db\r\nLanguage=N\r\nOWN=\"x\", y\r\n\r\n"
                                     "[Other]\r\nVERSION=9\r\n");
        // The new line goes below the last value of the section, before the blank line, and takes
        // over the file's line ends. The name is written in capitals, and the VERSION under
        // [Other] is not mistaken for ours.
        QTest::newRow("version added, typed path untouched")
            << handWritten << "version" << "1.3"
            << QByteArray("\xEF\xBB\xBF# this computer\r\n[Veltrano]\r\n; was: DBFILE=/a.db\r\n"
                          "dbfile = /srv/a,b;c.db\r\nLanguage=N\r\nOWN=\"x\", y\r\nVERSION=1.3\r\n\r\n"
                          "[Other]\r\nVERSION=9\r\n");
        // Only the part after "dbfile = " changes; the typed name, its case and its blanks stay.
        QTest::newRow("value replaced where it was typed")
            << handWritten << "DBFILE" << "/srv/new;place.db"
            << QByteArray("\xEF\xBB\xBF# this computer\r\n[Veltrano]\r\n; was: DBFILE=/a.db\r\n"
                          "dbfile = /srv/new;place.db\r\nLanguage=N\r\nOWN=\"x\", y\r\n\r\n"
                          "[Other]\r\nVERSION=9\r\n");
        // The blank at the end is dropped before comparing, so the value equals the stored one. As
        // before and after are the same here, the inode check applies too.
        QTest::newRow("same value writes nothing") << handWritten << "DBFILE" << "/srv/a,b;c.db " << handWritten;
        QTest::newRow("section added after other lines")
            << QByteArray("# only a comment\n") << "GRANUL" << "3"
            << QByteArray("# only a comment\n[Veltrano]\nGRANUL=3\n");
        // The open last line must be ended first, or the result would be "LANGUAGE=NAPPDAYS=4".
        QTest::newRow("last line without line end")
            << QByteArray("[Veltrano]\nLANGUAGE=N") << "APPDAYS" << "4"
            << QByteArray("[Veltrano]\nLANGUAGE=N\nAPPDAYS=4\n");
        QTest::newRow("commented value stays a comment")
            << QByteArray("[Veltrano]\n#DBFILE=/old.db\n") << "DBFILE" << "/new.db"
            << QByteArray("[Veltrano]\n#DBFILE=/old.db\nDBFILE=/new.db\n");
        QTest::newRow("value with comma and quotes written as given")
            << QByteArray("[Veltrano]\n") << "DBFILE" << "\"/srv/salon,main\"/dbvt.db"
            << QByteArray("[Veltrano]\nDBFILE=\"/srv/salon,main\"/dbvt.db\n");
        QTest::newRow("byte-order marks kept")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Veltrano]\nLANGUAGE=N\n") << "GRANUL" << "3"
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Veltrano]\nLANGUAGE=N\nGRANUL=3\n");
        // Written as given, the value would add a LANGUAGE line of its own, so the whole write is
        // refused.
        QTest::newRow("line break in value refused")
            << QByteArray("[Veltrano]\n") << "DBFILE" << "/a.db\nLANGUAGE=N" << QByteArray("[Veltrano]\n");
        // Refused as a whole, not cut at the NUL: "/b" must not be stored either.
        QTest::newRow("NUL in value refused") << QByteArray("[Veltrano]\nDBFILE=/a.db\n") << "DBFILE"
                                              << QStringLiteral("/b") + QChar(0) + QStringLiteral(".db")
                                              << QByteArray("[Veltrano]\nDBFILE=/a.db\n");
    }
    void writeTouchesOnlyItsOwnValue()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        WriteStoreFile(before);
        // Taken after the file was laid out by hand and before the write under test.
        const ino_t inode = Inode(env.MachineStoreFile());

        WriteRegistryValue(name, value);

        QCOMPARE(StoreFileBytes(), after);
        // Equal bytes alone would not show a needless rewrite, but a replaced file has another
        // inode.
        if (after == before)
            QCOMPARE(Inode(env.MachineStoreFile()), inode);
    }

    void writeReplacesTheFileWhole()
    {
        // A second name for the old file keeps seeing the old bytes: the new
        // text went into a new file renamed over the old one, never into the
        // old file, so no crash can leave half of it.
        const QByteArray before("[Veltrano]\nDBFILE=/a.db\n");
        WriteStoreFile(before);
        // Differs from the 0600 of a store Veltrano makes itself, so finding 0640 afterwards shows
        // that the rights came from the old file.
        QCOMPARE(::chmod(QFile::encodeName(env.MachineStoreFile()).constData(), 0640), 0);
        const QString oldName = env.Folder() + QStringLiteral("/old.ini");
        // A hard link, not a copy: both names lead to the same file until one of them is replaced.
        QCOMPARE(::link(QFile::encodeName(env.MachineStoreFile()).constData(), QFile::encodeName(oldName).constData()), 0);

        WriteRegistryValue(QStringLiteral("DBFILE"), QStringLiteral("/b.db"));

        QCOMPARE(StoreFileBytes(), QByteArray("[Veltrano]\nDBFILE=/b.db\n"));
        QFile old(oldName);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), before);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(env.MachineStoreFile()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0640));
        const QDir folder = QFileInfo(env.MachineStoreFile()).absoluteDir();
        // No temporary file may stay behind. Hidden files are listed as well, since such a file
        // may have a name starting with a dot.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Veltrano.ini")});
    }

    void readsBackWithoutSurroundingBlanks_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("trailing blank") << "/salon/dbvt.db " << "/salon/dbvt.db";
        QTest::newRow("blanks and tab") << " \t E  " << "E";
        // Control characters at the ends are dropped just like blanks.
        QTest::newRow("control characters") << QStringLiteral("\x01N\x02") << "N";
        QTest::newRow("inner blanks kept") << " my salon " << "my salon";
    }
    // Looks only at the round trip, so it holds whether the blanks go when writing or when
    // reading.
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
        // Must replace the value stored under the other spelling; a second line beside it could
        // leave the old "N" to be read.
        WriteRegistryValue(QStringLiteral("language"), QStringLiteral("E"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("LANGUAGE")), QStringLiteral("E"));
    }

    // An empty value is ignored, so a stored value cannot be cleared through WriteRegistryValue.
    void emptyWriteKeepsStoredValue()
    {
        WriteRegistryValue(QStringLiteral("DBFILE"), QStringLiteral("/a/b.db"));
        WriteRegistryValue(QStringLiteral("DBFILE"), QString());
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), QStringLiteral("/a/b.db"));
    }

    // Reading has a side effect: it creates the store file when there is none. The first check
    // makes sure that it was not there already.
    void unwrittenValueReadsEmptyAndCreatesStore()
    {
        QVERIFY(!QFile::exists(env.MachineStoreFile()));
        QCOMPARE(ReadRegistryValue(QStringLiteral("GRANUL")), QString());
        QVERIFY(QFile::exists(env.MachineStoreFile()));
    }

    // The store is the owner's alone when Veltrano makes it; one made by
    // hand keeps the rights it was given.
    void storeIsCreatedForItsOwnerOnly_data()
    {
        QTest::addColumn<bool>("byWrite");
        QTest::newRow("made on first read") << false;
        QTest::newRow("made on first write") << true;
    }
    void storeIsCreatedForItsOwnerOnly()
    {
        QFETCH(bool, byWrite);
        // With this mask a file made with ordinary rights would be 0644, so 0600 can only come
        // from the store itself. The mask belongs to the whole process and is put back before the
        // checks, which may leave the test early.
        const mode_t oldMask = ::umask(022);
        if (byWrite)
            WriteRegistryValue(QStringLiteral("APPDAYS"), QStringLiteral("5"));
        else
            ReadRegistryValue(QStringLiteral("APPDAYS"));
        ::umask(oldMask);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(env.MachineStoreFile()).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0600);

        // Widens the rights to 0644 as a person might, to see that the next write keeps them.
        QFile::setPermissions(env.MachineStoreFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // Has to differ from the stored 5, since writing the same value would leave the file alone
        // and prove nothing.
        WriteRegistryValue(QStringLiteral("APPDAYS"), QStringLiteral("3"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("APPDAYS")), QStringLiteral("3"));
        QCOMPARE(::stat(QFile::encodeName(env.MachineStoreFile()).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0644);
    }

    void readOnlyStoreIsReadAndDropsWrites()
    {
        // Permission bits do not hold back the superuser, so the steps below mean something only
        // for an ordinary user. When this returns true, the test ends here.
        if (RanAsNobody())
            return;
        WriteRegistryValue(QStringLiteral("APPDAYS"), QStringLiteral("5"));
        QFile::setPermissions(env.MachineStoreFile(), QFileDevice::ReadOwner);
        QCOMPARE(MachineStoreState(), TMachineStoreState::Readable);
        QCOMPARE(ReadRegistryValue(QStringLiteral("APPDAYS")), QStringLiteral("5"));
        // Replacing a file by renaming needs rights on its folder, not on the file, so the
        // read-only bit would not stop the write by itself. The store has to respect it and drop
        // the value.
        WriteRegistryValue(QStringLiteral("APPDAYS"), QStringLiteral("3"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("APPDAYS")), QStringLiteral("5"));
        QFile::setPermissions(env.MachineStoreFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void unreadableStoreReadsEmptyAndKeepsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("state");
        QByteArray random(4096, Qt::Uninitialized);
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(10);
        // The count is in 32-bit numbers: 4096 bytes are 1024 of them, which fills the whole
        // array.
        generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        QTest::newRow("random bytes") << random << int(TMachineStoreState::NotText);
        // The length is given because the constructor would otherwise stop at the NUL. The section
        // line takes 11 bytes and the value 12, so the NUL is byte 24, the last one.
        QTest::newRow("NUL byte") << QByteArray("[Veltrano]\nDBFILE=/a.db\0\n", 24)
                                  << int(TMachineStoreState::NotText);
        // EB is the letter's Latin-1 byte. In UTF-8 it would need two more bytes of its own after
        // it, and a point follows instead.
        QTest::newRow("not UTF-8") << QByteArray("[Veltrano]\nDBFILE=/srv/Zo\xEB.db\n")
                                   << int(TMachineStoreState::NotText);
        QTest::newRow("no rights to read") << QByteArray("[Veltrano]\nDBFILE=/a.db\n")
                                           << int(TMachineStoreState::Unreadable);
    }
    void unreadableStoreReadsEmptyAndKeepsItsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, state);
        // Only the row about rights depends on the user; the others run for the superuser too.
        if (state == int(TMachineStoreState::Unreadable) && RanAsNobody())
            return;
        WriteStoreFile(bytes);
        // Leaves the right to write, so it is the failed reading that must keep the store from
        // being overwritten.
        if (state == int(TMachineStoreState::Unreadable))
            QFile::setPermissions(env.MachineStoreFile(), QFileDevice::WriteOwner);

        QCOMPARE(int(MachineStoreState()), state);
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), QString());
        // The store cannot fit a value into content it cannot read, so the write has to be dropped
        // rather than start a new file.
        WriteRegistryValue(QStringLiteral("DBFILE"), QStringLiteral("/b.db"));

        // Needed before comparing, because StoreFileBytes gives empty bytes for a file it may not
        // read.
        QFile::setPermissions(env.MachineStoreFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(StoreFileBytes(), bytes);
    }

    void folderInPlaceOfTheStoreIsUnreadable()
    {
        // Makes a folder under the very name of the store file.
        QVERIFY(QDir().mkpath(env.MachineStoreFile()));
        QCOMPARE(MachineStoreState(), TMachineStoreState::Unreadable);
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), QString());
        // Must neither replace the folder nor leave a file inside it.
        WriteRegistryValue(QStringLiteral("DBFILE"), QStringLiteral("/b.db"));
        QVERIFY(QFileInfo(env.MachineStoreFile()).isDir());
        QVERIFY(QDir(env.MachineStoreFile()).isEmpty());
    }

    void storeInsideAFileIsUnopenable()
    {
        // A store whose folder cannot exist behaves like a key that cannot be opened.
        QFile blocker(env.Folder() + QStringLiteral("/blocker"));
        // An ordinary file now stands where the store's folder would have to be, so no rights, not
        // even the superuser's, can make that folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray saved = qgetenv("VELTRANO_MACHINE_SETTINGS");
        qputenv("VELTRANO_MACHINE_SETTINGS", (blocker.fileName() + QStringLiteral("/x.ini")).toLocal8Bit());
        WriteRegistryValue(QStringLiteral("DBFILE"), QStringLiteral("/x.db"));
        // Kept until the variable is restored, because a failing comparison leaves the test at
        // once and the tests after it would get the blocked path.
        const QString read = ReadRegistryValue(QStringLiteral("DBFILE"));
        qputenv("VELTRANO_MACHINE_SETTINGS", saved);
        QCOMPARE(read, QString());
    }
};

QTEST_GUILESS_MAIN(TestMachineStore)
#include "test_machinestore.moc"
