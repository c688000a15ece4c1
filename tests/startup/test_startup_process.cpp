#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

// Runs the program's entry (through the probe, which prints its message boxes
// and answers them) as real processes, started from a private copy of the
// program folder so that nothing beside the build's own binaries interferes.
class TestStartupProcess : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    QString programFolder;
    QString program;

    struct Message {
        QString caption;
        int icon;
        QString text;
    };

    void Store(const QString &name, const QString &value)
    {
        QSettings store(env.MachineStoreFile(), QSettings::IniFormat);
        store.setValue(QStringLiteral("Veltrano/") + name.toUpper(), value);
    }

    QString Stored(const QString &name)
    {
        QSettings store(env.MachineStoreFile(), QSettings::IniFormat);
        return store.value(QStringLiteral("Veltrano/") + name.toUpper()).toString();
    }

    void Start(QProcess &process)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    }

    static QList<Message> Messages(QProcess &process)
    {
        QList<Message> messages;
        const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() == 4 && fields.at(0) == QLatin1String("MESSAGE"))
                messages.append({fields.at(1), fields.at(2).toInt(), fields.at(3)});
        }
        return messages;
    }

    // True while some process holds the single-instance lock.
    bool LockHeld() const
    {
        const QByteArray path = QFile::encodeName(env.RuntimeFolder() + QStringLiteral("/OneCopyVT.lock"));
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }

    void CreateDatabaseFile(const QString &path)
    {
        // The checks only ask that the file exists; copies that go on beyond
        // them open it, so give them the tool's empty database when there is one.
        QFile::remove(path);
        QProcess tool;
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
        QVERIFY(QFile::copy(QStringLiteral(VELTRANO_PROBE), program));
    }

    void init()
    {
        env.ClearMachineStore();
        Store(QStringLiteral("Language"), QStringLiteral("E"));
        Store(QStringLiteral("version"), QStringLiteral("1.3"));
    }

    void missingDatabaseEndsBeforeSingleInstanceTest_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << "E" << "Database file 'dbvt.db' cannot be found.";
        QTest::newRow("Dutch") << "N" << "Databasebestand 'dbvt.db' is niet gevonden.";
    }
    void missingDatabaseEndsBeforeSingleInstanceTest()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        Store(QStringLiteral("Language"), language);
        QVERIFY(!QFile::exists(programFolder + QStringLiteral("/dbvt.db")));

        QProcess copy;
        Start(copy);
        QVERIFY(copy.waitForFinished(30000));

        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
        const QList<Message> messages = Messages(copy);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).caption, QStringLiteral("Error"));
        QCOMPARE(messages.at(0).text, text);
        QVERIFY(!LockHeld());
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
        QVERIFY(QFile::rename(database, database + QStringLiteral(".away")));
        QProcess third;
        Start(third);
        QVERIFY(third.waitForFinished(30000));
        QVERIFY(QFile::rename(database + QStringLiteral(".away"), database));
        const QList<Message> thirdMessages = Messages(third);
        QCOMPARE(thirdMessages.size(), 1);
        QCOMPARE(thirdMessages.at(0).text, QStringLiteral("Database file 'dbvt.db' cannot be found."));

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
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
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

        Store(QStringLiteral("version"), QStringLiteral("1.2"));
        QProcess second;
        Start(second);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(Stored(QStringLiteral("version")), QStringLiteral("1.3"));

        first.kill();
        QVERIFY(first.waitForFinished(30000));
    }
};

QTEST_GUILESS_MAIN(TestStartupProcess)
#include "test_startup_process.moc"
