// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/UiServices.h"
#include "dataadmin/DatabaseFile.h"
#include "support/AsNobody.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs the program's entry (through the probe, which prints its message boxes
// and answers them) as real processes, started from a private copy of the
// program folder so that nothing beside the build's own binaries interferes.
class TestStartupProcess : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Holds the copied program and, in several tests, a dbvt.db beside it. That file is used when
    // the settings name no database, so one left over from an earlier test changes what a later
    // start does.
    QString programFolder;
    QString program;

    // One message box as the probe prints it: a line of four fields parted by tabs, the word
    // MESSAGE, the caption, the number of the icon and the text. Line breaks within the text
    // arrive as a backslash and an n, which keeps a box on one line.
    struct Message {
        QString caption;
        int icon;
        QString text;
    };

    // Writes past the program's own functions, straight into the INI file, under the upper-case
    // name. The QSettings object is destroyed on return and then writes its changes to disk, so a
    // process started afterwards finds the value.
    void Store(const QString &name, const QString &value)
    {
        QSettings store(env.MachineStoreFile(), QSettings::IniFormat);
        store.setValue(QStringLiteral("Veltrano/") + name.toUpper(), value);
    }

    // Reads what the processes left in the settings file. A name that is not there gives an empty
    // string, the same as an empty value.
    QString Stored(const QString &name)
    {
        QSettings store(env.MachineStoreFile(), QSettings::IniFormat);
        return store.value(QStringLiteral("Veltrano/") + name.toUpper()).toString();
    }

    // asUserWithoutRights: root runs the copy as "nobody", so that file
    // permissions bind it.
    void Start(QProcess &process, bool asUserWithoutRights = false)
    {
        if (asUserWithoutRights)
            RunAsNobody(process);
        // The copy inherits the environment of this test process; the three variables set below
        // replace whatever it held for them.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // English, for the copies that cannot read their language from the settings.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // Never the real home's data folder.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), DataHome());
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    }

    // Reading takes the output out of the process object, so a second call returns just what was
    // printed since. Call it after the process has ended to be sure of having the whole output; on
    // a running copy it shows what has arrived so far.
    static QList<Message> Messages(QProcess &process)
    {
        QList<Message> messages;
        const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            // Lines of another shape are passed over, so other output of the program does not
            // count as a message.
            if (fields.size() == 4 && fields.at(0) == QLatin1String("MESSAGE"))
                messages.append({fields.at(1), fields.at(2).toInt(), fields.at(3)});
        }
        return messages;
    }

    // Lets a copy started as another user reach the program, the settings
    // and the runtime folder (to take the single-instance lock itself).
    void LetOtherUsersIn()
    {
        // This is mode 0755. On a folder the execute right is what lets another user reach the
        // files inside.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                          | QFileDevice::ExeOther;
        for (const QString &path : {env.Folder(), QFileInfo(env.MachineStoreFile()).absolutePath(), programFolder})
            QVERIFY(QFile::setPermissions(path, open));
        // Mode 0777, because the other user must be able to create the lock file in this folder.
        QVERIFY(QFile::setPermissions(env.RuntimeFolder(), open | QFileDevice::WriteGroup | QFileDevice::WriteOther));
        // A lock file left by an earlier copy belongs to the user running the tests, and another
        // user might not be able to open it for writing. With it gone the copy makes its own.
        QFile::remove(env.RuntimeFolder() + QStringLiteral("/OneCopyVT.lock"));
    }

    // Runs one copy that must end at its start-up checks, after exactly one
    // error box with text.
    void RunEndingWithError(const QString &text, bool asUserWithoutRights = false)
    {
        QProcess copy;
        Start(copy, asUserWithoutRights);
        QVERIFY(copy.waitForFinished(30000));
        // A refusal is an orderly end with code 0, so a crash at this point is not mistaken for
        // one.
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
        const QList<Message> messages = Messages(copy);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).caption, QStringLiteral("Veltrano"));
        QCOMPARE(messages.at(0).text, text);
        // No other copy may be running when this helper is called, since its lock would fail this
        // check.
        QVERIFY(!LockHeld());
    }

    // True while some process holds the single-instance lock.
    bool LockHeld() const
    {
        const QByteArray path = QFile::encodeName(env.RuntimeFolder() + QStringLiteral("/OneCopyVT.lock"));
        // Opened without O_CREAT: a lock file that does not exist means that nobody holds the
        // lock, and asking must not create one. O_CLOEXEC keeps the descriptor, and with it a lock
        // taken below, from passing to a program started meanwhile.
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        // LOCK_NB makes flock fail at once, instead of waiting, when another process has the lock.
        // If it succeeds, the test itself holds the lock for a moment, until the close below gives
        // it up.
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }

    // Gives the nine permission bits, such as 0600, without the file type. A path that cannot be
    // examined gives 0, which matches none of the modes the tests expect.
    static unsigned Mode(const QString &path)
    {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 0;
    }

    QString DataHome() const { return env.Folder() + QStringLiteral("/data"); }
    // Where the program makes its database when the settings name none and there is none beside
    // the program.
    QString DataHomeDatabase() const { return DataHome() + QStringLiteral("/Veltrano/dbvt.db"); }

    // An unreadable file and an empty one both give an empty array, so give the file its read
    // right back before comparing its contents.
    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void CreateDatabaseFile(const QString &path)
    {
        // The checks only ask that the file exists; copies that go on beyond
        // them open it, so give them the tool's empty database when there is one.
        QFile::remove(path);
        QProcess tool;
        // The tool runs as a process of its own, so it has let go of the file by the time this
        // helper returns.
        tool.start(QStringLiteral(VELTRANO_DB_TOOL), {QStringLiteral("create"), path});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        programFolder = env.Folder() + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(programFolder));
        program = programFolder + QStringLiteral("/veltrano");
        // QFile::copy takes the permissions along, so the copy can be executed. It does not
        // overwrite, which is no trouble here because this runs once, before the tests.
        QVERIFY(QFile::copy(QStringLiteral(VELTRANO_PROBE), program));
    }

    void init()
    {
        // An earlier test may have taken away the right to read or write the settings; without
        // that right the Store calls below could not do their work.
        QFile::setPermissions(env.MachineStoreFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Clears the folder that the unreadable-settings test puts at the path of the settings
        // file. Where the path is a plain file, or nothing, this does nothing.
        QDir(env.MachineStoreFile()).removeRecursively();
        env.ClearMachineStore();
        Store(QStringLiteral("Language"), QStringLiteral("E"));
        // Equal to the program's own version, so the version check passes without a message.
        // DBFILE stays unset: a test that needs a particular file names it itself.
        Store(QStringLiteral("version"), QStringLiteral("1.3"));
    }

    void missingDatabaseEndsBeforeSingleInstanceTest_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << "E" << "Database file '%1' cannot be found.";
        QTest::newRow("Dutch") << "N" << "Databasebestand '%1' is niet gevonden.";
    }
    void missingDatabaseEndsBeforeSingleInstanceTest()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        Store(QStringLiteral("Language"), language);
        const QString chosen = programFolder + QStringLiteral("/dbvt.db");
        // The file has to be absent for the test to mean anything; a dbvt.db left beside the
        // program would let the start go on.
        QVERIFY(!QFile::exists(chosen));
        Store(QStringLiteral("DBFILE"), chosen);
        RunEndingWithError(text.arg(chosen));
        // A file the settings name is never made in its place.
        QVERIFY(!QFile::exists(chosen));
        // Qt Test runs the slots in the order they are declared. This one comes before
        // firstStartMakesDatabaseInDataFolder, which leaves its database in the data folder.
        QVERIFY(!QFile::exists(DataHomeDatabase()));
    }

    void firstStartMakesDatabaseInDataFolder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("welcome");
        QTest::newRow("English") << "E" << "Welcome to Veltrano. A new, empty database for your salon has been made:";
        QTest::newRow("Dutch") << "N" << "Welkom bij Veltrano. Er is een nieuwe, lege database voor uw salon gemaakt:";
    }
    void firstStartMakesDatabaseInDataFolder()
    {
        QFETCH(QString, language);
        QFETCH(QString, welcome);
        Store(QStringLiteral("Language"), language);
        // Both default places must be empty and DBFILE unset, or the program would use what it
        // finds instead of making a new database. Clearing them here also lets the second language
        // row start afresh.
        QFile::remove(programFolder + QStringLiteral("/dbvt.db"));
        QDir(DataHome()).removeRecursively();

        QProcess first;
        Start(first);
        // The lock is taken after the database check, so once it is held the copy has accepted its
        // database. The copy would then run on, which is why it is killed.
        QTRY_VERIFY_WITH_TIMEOUT(LockHeld(), 30000);
        first.kill();
        QVERIFY(first.waitForFinished(30000));
        const QList<Message> messages = Messages(first);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).icon, int(TUiServices::Icon::Information));
        // The doubled backslashes match the probe's written-out line breaks. Only the start of the
        // text is compared: the welcome, an empty line, the path and a line break.
        QVERIFY2(messages.at(0).text.startsWith(welcome + QStringLiteral("\\n\\n") + DataHomeDatabase() + QStringLiteral("\\n")),
                 qPrintable(messages.at(0).text));
        // The new file and its folder are closed to other users: 0600 gives the owner reading and
        // writing, and 0700 lets the owner alone enter the folder.
        QCOMPARE(Mode(DataHomeDatabase()), 0600u);
        QCOMPARE(Mode(DataHome() + QStringLiteral("/Veltrano")), 0700u);
        // The settings still name no file, so the default stays where it is.
        QCOMPARE(Stored(QStringLiteral("DBFILE")), QString());
        {
            // The braces close this connection before the next copy is started on the same file.
            // The query is declared after the file, so it is destroyed first.
            TDatabaseFile file(DataHomeDatabase());
            QSqlQuery count(file.Db());
            QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM appointment")));
            QVERIFY(count.next());
            QCOMPARE(count.value(0).toInt(), 0);
        }

        // The next start finds it and says nothing.
        QProcess next;
        Start(next);
        QTRY_VERIFY_WITH_TIMEOUT(LockHeld(), 30000);
        next.kill();
        QVERIFY(next.waitForFinished(30000));
        QVERIFY(Messages(next).isEmpty());
    }

    // Shows which file was chosen by making that file unacceptable. Structure version 4 is one
    // above the 3 that the program knows, so the start ends with a message that must carry the
    // path.
    void databaseBesideProgramIsStillUsed()
    {
        // The data folder is removed first, so that its absence at the end proves the program made
        // nothing there.
        QDir(DataHome()).removeRecursively();
        const QString beside = programFolder + QStringLiteral("/dbvt.db");
        CreateDatabaseFile(beside);
        {
            // The file object lives within the braces, so the change is written and the connection
            // closed before the copy opens the database.
            TDatabaseFile file(beside);
            QVERIFY(QSqlQuery(file.Db()).exec(QStringLiteral("PRAGMA user_version = 4")));
        }
        // The refusal names the file beside the program: that is the one chosen.
        RunEndingWithError(QStringLiteral("The database file '%1' was made by a newer version of Veltrano "
                                          "(structure version 4; this version knows up to 3). If you wish to use "
                                          "it, install that newer version. The file has not been changed.")
                               .arg(beside));
        QVERIFY(!QFileInfo::exists(DataHome()));
        QFile::remove(beside);
    }

    void unreadableMachineSettingsEndWithoutDatabase_data()
    {
        const QString cannotBeRead = QStringLiteral(
            "The machine settings file '%1' cannot be read, so Veltrano cannot tell which database file to use. "
            "Make sure it is a file you may read, or remove it, and start Veltrano again.");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("folder") << "folder" << cannotBeRead;
        QTest::newRow("no rights to read") << "no rights" << cannotBeRead;
        QTest::newRow("random bytes") << "random" << "The machine settings file '%1' is not a text file, so "
                                                     "Veltrano cannot tell which database file to use. Repair or "
                                                     "remove it, and start Veltrano again.";
    }
    void unreadableMachineSettingsEndWithoutDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        const bool folder = kind == QLatin1String("folder");
        const bool noRights = kind == QLatin1String("no rights");
        // The default database is there: before, Veltrano quietly booked into it.
        const QString database = programFolder + QStringLiteral("/dbvt.db");
        CreateDatabaseFile(database);
        const QByteArray databaseBefore = FileBytes(database);
        // init() has stored a language and a version. That file has to go, so that a folder or the
        // bytes below can stand in its place.
        env.ClearMachineStore();
        // These settings are sound and are used for the row without rights, where the permissions
        // alone are at fault. The random row replaces them.
        QByteArray settings = QByteArrayLiteral("[Veltrano]\nLANGUAGE=E\n");
        if (folder) {
            QVERIFY(QDir().mkpath(env.MachineStoreFile()));
        } else {
            if (!noRights) {
                settings = QByteArray(2048, Qt::Uninitialized);
                // The fixed seed gives the same bytes in each run, so a failure can be repeated.
                // The count is in 32-bit numbers: 2048 / 4 = 512 of them fill the array.
                QRandomGenerator(10).fillRange(reinterpret_cast<quint32 *>(settings.data()), settings.size() / 4);
            }
            QFile file(env.MachineStoreFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        if (noRights) {
            // Only the owner may read; the copy runs as somebody else (or,
            // for an owner that is not root, the owner loses the right too).
            const QFileDevice::Permissions ownerOnly = ::geteuid() == 0
                                                           ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           : QFileDevice::WriteOwner;
            QVERIFY(QFile::setPermissions(env.MachineStoreFile(), ownerOnly));
            // The other user must get through the folders as far as the settings file; otherwise
            // the start would fail for another reason than the one tested.
            LetOtherUsersIn();
        }

        RunEndingWithError(text.arg(env.MachineStoreFile()), noRights);
        // A failing check in RunEndingWithError leaves that helper only, not this test, so the
        // test has to ask before it goes on.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(FileBytes(database), databaseBefore);
        // SQLite keeps a rollback journal beside the file while it writes. One left here would
        // show that a write had been begun.
        QVERIFY(!QFile::exists(database + QStringLiteral("-journal")));
        if (folder) {
            QVERIFY(QFileInfo(env.MachineStoreFile()).isDir());
        } else {
            // For an owner other than root the test took away the right to read, and FileBytes
            // needs it. Without this line the comparison would see an empty array.
            QFile::setPermissions(env.MachineStoreFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(FileBytes(env.MachineStoreFile()), settings);
        }
    }

    void readOnlySettingsAreReadAndLeftAlone()
    {
        // Readable but not writable for the user who starts Veltrano: the
        // start goes on with the database typed there, and the version is
        // not written back.
        // Without the typed path there is no database to fall back on.
        QFile::remove(programFolder + QStringLiteral("/dbvt.db"));
        // The comma matters: QSettings splits an unquoted INI value at commas into a list, and a
        // list of two parts turned into a string comes out empty. The start succeeds only if the
        // path is read whole.
        const QString shared = env.Folder() + QStringLiteral("/shared,salon");
        QVERIFY(QDir().mkpath(shared));
        const QString database = shared + QStringLiteral("/dbvt.db");
        CreateDatabaseFile(database);
        const auto everybody = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        // The folder is writable too, because SQLite creates its journal beside the database and
        // the copy may run as another user.
        QVERIFY(QFile::setPermissions(shared, everybody | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                  | QFileDevice::ExeOther));
        QVERIFY(QFile::setPermissions(database, everybody));
        env.ClearMachineStore();
        // Written by hand, with a remark, lower-case names and no version line. A store that wrote
        // the file anew would change some of this, and the comparison at the end would show it.
        const QByteArray settings = "# this desk\n[Veltrano]\nlanguage=E\ndbfile=" + QFile::encodeName(database) + "\n";
        {
            QFile file(env.MachineStoreFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        // Root owns the file and the copy runs as somebody else; any other
        // owner takes the right to write from itself.
        QVERIFY(QFile::setPermissions(env.MachineStoreFile(), ::geteuid() == 0
                                                                  ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                        | QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                                  : QFileDevice::ReadOwner));
        LetOtherUsersIn();

        QProcess copy;
        Start(copy, true);
        // Holding the lock shows that the typed database was accepted, since there is no dbvt.db
        // beside the program and a refused one would have ended the copy.
        QTRY_VERIFY_WITH_TIMEOUT(LockHeld(), 30000);
        QCOMPARE(copy.state(), QProcess::Running);
        QVERIFY(Messages(copy).isEmpty());
        copy.kill();
        QVERIFY(copy.waitForFinished(30000));

        QCOMPARE(FileBytes(env.MachineStoreFile()), settings);
    }

    // Each change is run on a fresh, complete database and spoils one thing: the structure version
    // in the first row, a needed table in the second.
    void unusableDatabaseIsRefusedUntouched_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::newRow("newer structure")
            << "PRAGMA user_version = 4"
            << "The database file '%1' was made by a newer version of Veltrano (structure version 4; this version "
               "knows up to 3). If you wish to use it, install that newer version. The file has not been changed.";
        QTest::newRow("table missing")
            << "DROP TABLE appointment"
            << "The database file '%1' is not a complete Veltrano database: appointment missing. Veltrano does not "
               "use it and has not changed it; choose another database file or put back a copy.";
    }
    void unusableDatabaseIsRefusedUntouched()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        const QString database = env.Folder() + QStringLiteral("/elsewhere.db");
        CreateDatabaseFile(database);
        {
            // Closed again at the end of the braces, so that the bytes and the time noted below
            // already include this change.
            TDatabaseFile file(database);
            QVERIFY(QSqlQuery(file.Db()).exec(change));
        }
        Store(QStringLiteral("DBFILE"), database);
        const QByteArray before = FileBytes(database);
        const QDateTime modified = QFileInfo(database).lastModified();

        RunEndingWithError(text.arg(database));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(FileBytes(database), before);
        // The time catches what the bytes cannot: a write that put the same contents back.
        QCOMPARE(QFileInfo(database).lastModified(), modified);
        QVERIFY(!QFile::exists(database + QStringLiteral("-journal")));
    }

    void secondCopyIsRefusedAndFirstGoesOn()
    {
        const QString database = programFolder + QStringLiteral("/dbvt.db");
        CreateDatabaseFile(database);

        QProcess first;
        Start(first);
        QTRY_VERIFY_WITH_TIMEOUT(LockHeld(), 30000);

        QProcess second;
        Start(second);
        // The second copy has to end by itself; it is not killed as the first one is.
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        const QList<Message> messages = Messages(second);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).caption, QStringLiteral("Veltrano"));
        QCOMPARE(messages.at(0).icon, 0);
        QVERIFY(messages.at(0).text.startsWith(QStringLiteral("Veltrano is already running.\\n\\n")));

        // The first copy was not disturbed and still owns the lock.
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(LockHeld());

        // A second copy with the database gone reports that, not the running copy.
        Store(QStringLiteral("DBFILE"), database);
        // On Unix an open file can be renamed under the process that uses it, so the first copy
        // keeps running. DBFILE is stored before this because a missing file that is not named
        // there would lead to a new database instead of an error.
        QVERIFY(QFile::rename(database, database + QStringLiteral(".away")));
        QProcess third;
        Start(third);
        QVERIFY(third.waitForFinished(30000));
        // Moved back before the comparisons, so a failing one does not leave the database under
        // its other name.
        QVERIFY(QFile::rename(database + QStringLiteral(".away"), database));
        const QList<Message> thirdMessages = Messages(third);
        QCOMPARE(thirdMessages.size(), 1);
        QCOMPARE(thirdMessages.at(0).text, QStringLiteral("Database file '%1' cannot be found.").arg(database));

        first.kill();
        QVERIFY(first.waitForFinished(30000));
    }

    void killedCopyLeavesNoLock()
    {
        CreateDatabaseFile(programFolder + QStringLiteral("/dbvt.db"));

        QProcess first;
        Start(first);
        QTRY_VERIFY_WITH_TIMEOUT(LockHeld(), 30000);
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(30000));
        // Qt reports a process ended by a signal as CrashExit, which confirms that the copy had no
        // chance to tidy up.
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        // The system drops a flock when the last descriptor for it is closed, also when the
        // process is killed. The lock file may stay behind: the lock counts, not the file.
        QVERIFY(!LockHeld());

        QProcess next;
        Start(next);
        QTRY_VERIFY_WITH_TIMEOUT(LockHeld(), 30000);
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY(Messages(next).isEmpty());
        next.kill();
        QVERIFY(next.waitForFinished(30000));
    }

    void secondCopyStillRecordsVersion()
    {
        CreateDatabaseFile(programFolder + QStringLiteral("/dbvt.db"));
        QProcess first;
        Start(first);
        QTRY_VERIFY_WITH_TIMEOUT(LockHeld(), 30000);

        // Set back once the first copy has the lock and is past its own version check, so the 1.3
        // found below must come from the second copy.
        Store(QStringLiteral("version"), QStringLiteral("1.2"));
        QProcess second;
        Start(second);
        QVERIFY(second.waitForFinished(30000));
        // The second copy is refused for the running one, yet the version is recorded. So the
        // version check has to stay ahead of the single-instance test.
        QCOMPARE(Stored(QStringLiteral("version")), QStringLiteral("1.3"));

        first.kill();
        QVERIFY(first.waitForFinished(30000));
    }
};

// The message boxes belong to the started processes; this test needs no more than a core
// application.
QTEST_GUILESS_MAIN(TestStartupProcess)
#include "test_startup_process.moc"
