// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as a process: the splash screen is on the screen before
// the salon is read, and each data set of the start reads its rows once.
#include "support/TestEnvironment.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

// Runs a tracing build of the program to its end and judges the start by the lines it printed.
// Run() turns these into a TStart, and the test compares that with the list of sources a start may
// read.
class TestStartupReads : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

    struct TStart {
        bool splashShown = false;
        bool mainShown = false;
        // Data set reads (SELECT * FROM a table or view) by source, and
        // those made before the splash screen was painted.
        QMap<QString, int> reads;
        // Holds the full statements, not just the source names, so that a failure can print what
        // was read too early.
        QStringList readsBeforeSplash;
    };

    void Store(const QString &name, const QString &value)
    {
        QSettings store(env.MachineStoreFile(), QSettings::IniFormat);
        store.setValue(QStringLiteral("Veltrano/") + name.toUpper(), value);
    }

    // Waits up to a minute for the program to end by itself. After a timeout or an exit code other
    // than 0 it prints the error output and returns an untouched TStart, whose splashShown is
    // false, so the caller fails at its first check.
    static TStart Run()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELTRANO_STARTUP_TRACE), {});
        TStart start;
        if (!program.waitForFinished(60000) || program.exitCode() != 0) {
            qWarning("%s", program.readAllStandardError().constData());
            return start;
        }
        // Counts just the statements that begin by selecting whole rows from a quoted name: SELECT
        // * FROM "Clients" WHERE ... counts for Clients, SELECT COUNT(*) does not.
        static const QRegularExpression dataSetRead(QStringLiteral("^SELECT \\* FROM \"(\\w+)\""));
        for (const QByteArray &line : program.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.value(0) == "SPLASH")
                start.splashShown = true;
            if (fields.value(0) == "MAIN")
                start.mainShown = true;
            // An SQL line has three fields: the word SQL, a mark that is 1 once the splash screen
            // was painted, and the statement.
            if (fields.value(0) != "SQL" || fields.size() < 3)
                continue;
            const QRegularExpressionMatch read = dataSetRead.match(QString::fromUtf8(fields.at(2)));
            if (!read.hasMatch())
                continue;
            // A source not seen before enters the map as 0 and is raised to 1 at once.
            ++start.reads[read.captured(1)];
            if (fields.at(1) != "1")
                start.readsBeforeSplash.append(QString::fromUtf8(fields.at(2)));
        }
        return start;
    }

private slots:
    void splashFirstThenEachDataSetReadOnce_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("empty salon") << false;
        QTest::newRow("demonstration salon") << true;
    }
    void splashFirstThenEachDataSetReadOnce()
    {
        QFETCH(bool, demo);
        const QString database = env.Folder() + QStringLiteral("/salon.db");
        // The second row builds its database at the same path, so the file of the first must not
        // be in the way.
        QFile::remove(database);
        QStringList arguments{QStringLiteral("create"), database};
        if (demo)
            arguments.append(QStringLiteral("--demo"));
        // execute waits for the tool to end and returns its exit code, so the database is complete
        // before the program starts.
        QCOMPARE(QProcess::execute(QStringLiteral(VELTRANO_DB_TOOL), arguments), 0);
        // This class has no init(), so the test clears the store itself for each row.
        env.ClearMachineStore();
        Store(QStringLiteral("Language"), QStringLiteral("E"));
        Store(QStringLiteral("version"), QStringLiteral("1.3"));
        Store(QStringLiteral("DBFILE"), database);

        const TStart start = Run();
        QVERIFY(start.splashShown);
        QVERIFY(start.mainShown);
        QVERIFY2(start.readsBeforeSplash.isEmpty(), qPrintable(start.readsBeforeSplash.join(QLatin1Char('\n'))));
        // What the start needs: lookups, settings, the planner's window and tasks.
        const QStringList sources{QStringLiteral("EmployeeInfo"), QStringLiteral("clientcard"),
                                  QStringLiteral("Hairdressers"), QStringLiteral("Clients"),
                                  QStringLiteral("treatment"),    QStringLiteral("Resources"),
                                  QStringLiteral("Settings"),     QStringLiteral("appointment"),
                                  QStringLiteral("Tasks")};
        // Exactly once: a source that was not read gives 0 and fails just as one read twice.
        for (const QString &source : sources)
            QVERIFY2(start.reads.value(source) == 1,
                     qPrintable(QStringLiteral("%1 read %2 times").arg(source).arg(start.reads.value(source))));
        // The other direction: a source outside the list fails too, so a new read at start-up has
        // to be added above on purpose.
        for (const QString &source : start.reads.keys())
            QVERIFY2(sources.contains(source), qPrintable(source + QStringLiteral(" read at start")));
    }
};

QTEST_GUILESS_MAIN(TestStartupReads)
#include "test_startup_reads.moc"
