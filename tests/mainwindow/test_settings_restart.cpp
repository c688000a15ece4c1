// SPDX-License-Identifier: GPL-3.0-or-later
// Settings changed on the Settings page of the real program (a process of
// its own) take effect when they should and are still in use when the
// program starts again; bad values never stop the next start.
#include "base/MachineStore.h"
#include "data/DataModule.h"
#include "dataadmin/DatabaseSchema.h"
#include "support/TestEnvironment.h"

#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

class TestSettingsRestart : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

    QString NewSalon(const QString &file, const QString &name)
    {
        const QString path = env.Folder() + QLatin1Char('/') + file;
        QFile::remove(path);
        QString error;
        if (!CreateDatabase(path, &error))
            qFatal("%s", qPrintable(error));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("salon"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery query(db);
            query.prepare(QStringLiteral("INSERT INTO Settings (Setting, Value) VALUES ('TRADENAME', ?)"));
            query.addBindValue(name);
            if (!query.exec())
                qFatal("salon name not stored");
        }
        QSqlDatabase::removeDatabase(QStringLiteral("salon"));
        return path;
    }

    // Runs the program with the given steps; what it reported, by line name.
    QMap<QString, QString> Run(const QStringList &steps)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELTRANO_SETTINGS_PROBE), steps);
        QMap<QString, QString> report;
        if (!program.waitForFinished(60000) || program.exitCode() != 0) {
            qWarning("exit %d: %s", program.exitCode(), program.readAllStandardError().constData());
            return report;
        }
        for (const QString &line : QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab > 0)
                report.insert(line.left(tab), line.mid(tab + 1));
        }
        return report;
    }

private slots:
    void init()
    {
        env.ClearMachineStore();
        WriteRegistryValue(QStringLiteral("LANGUAGE"), QStringLiteral("E"));
        WriteRegistryValue(QStringLiteral("DBFILE"), NewSalon(QStringLiteral("salon.db"), QStringLiteral("Bella")));
    }

    void changesLastAcrossARestart_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("salon name") << "lCompName=Salon Roma" << "title" << "Veltrano  -  Bella"
                                    << "Veltrano  -  Salon Roma";
        QTest::newRow("opening hour") << "eStart=10" << "hours" << "9 18" << "10 18";
        QTest::newRow("dragging appointments, at once") << "click:cbxdragapp" << "drag" << "0" << "1";
        QTest::newRow("top margin") << "etmargin=7" << "margins" << "5 5 5 5" << "7 5 5 5";
        QTest::newRow("term") << "lEmp=stylist" << "specialist" << "Specialist" << "Stylist";
        QTest::newRow("language, at once") << "pick:ComboBox1=Nederlands" << "language" << "E" << "N";
        // Bad input: kept within limits now and at the next start.
        QTest::newRow("hour 99") << "eEnd=99" << "hours" << "9 18" << "8 17";
        QTest::newRow("margin -1000") << "ebmargin=-1000" << "margins" << "5 5 5 5" << "5 0 5 5";
        QTest::newRow("margin 1e308, pasted") << "paste:elmargin=1e308" << "margins" << "5 5 5 5" << "5 5 0 5";
        QTest::newRow("empty salon name: the default") << "lCompName=" << "title" << "Veltrano  -  Bella"
                                                       << QStringLiteral("Veltrano  -  ")
                                                              + TDataModule1::SettingDefault(QStringLiteral("TRADENAME"));
        QTest::newRow("500-character term stops at 50")
            << QStringLiteral("lEmp=") + QString(500, QLatin1Char('x')) << "specialist" << "Specialist"
            << QStringLiteral("X") + QString(49, QLatin1Char('x'));
    }
    void changesLastAcrossARestart()
    {
        QFETCH(QString, step);
        QFETCH(QString, what);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QMap<QString, QString> changed = Run({step});
        QCOMPARE(changed.value(QStringLiteral("was ") + what), before);
        QCOMPARE(changed.value(what), after);
        QCOMPARE(Run({}).value(QStringLiteral("was ") + what), after);
    }

    void databaseChangesAtTheNextStart()
    {
        const QString other = NewSalon(QStringLiteral("other.db"), QStringLiteral("Roma"));
        QCOMPARE(Run({QStringLiteral("lDB=") + other}).value(QStringLiteral("title")),
                 QStringLiteral("Veltrano  -  Bella"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), other);
        QCOMPARE(Run({}).value(QStringLiteral("was title")), QStringLiteral("Veltrano  -  Roma"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsRestart)
#include "test_settings_restart.moc"
