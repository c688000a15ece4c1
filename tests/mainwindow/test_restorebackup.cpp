// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "dataadmin/AutoBackup.h"
#include "dataadmin/BackupRotation.h"
#include "dialogs/formRestoreBackup.h"
#include "mainwindow/formMain.h"
#include "support/DataModuleFixture.h"
#include "support/ModalScript.h"
#include "support/ShownMainWindow.h"
#include "support/TableChecksums.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

// "Restore from backup..." in the window: the list, the question, the
// restore and the restart, or nothing changed at all.
class TestRestoreBackup : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Declared before the window, which works on this fixture's data module and so has to be
    // destroyed first.
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TMain> main;
    QString folder;
    // Holds one client and no appointment. The newer backup holds two clients and one appointment,
    // and the live database has a third client on top.
    QString older;
    QString newer;

    void AddClient(const QString &name)
    {
        fx->Sql(QStringLiteral("INSERT INTO person (persontype_id, lastname) VALUES (2, ?)"), {name});
    }

private slots:
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        folder = AutomaticBackupFolder(fx->path, QString());
        // Backups left by an earlier test would show up as extra rows in the list.
        QDir(folder).removeRecursively();
        AddClient(QStringLiteral("Aerts"));
        // The time is passed in instead of read from the clock, so the order and the dates in the
        // list are known.
        const TAutoBackupResult first = TakeAutomaticBackup(fx->path, folder, QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        QCOMPARE(first.Error, QString());
        older = first.File;
        AddClient(QStringLiteral("Bos"));
        // The highest id is the client added just before, so the appointment belongs to Bos.
        fx->Sql(QStringLiteral("INSERT INTO appointment (date, client_id, duration) VALUES "
                               "('2025-03-02T10:00:00.000', (SELECT max(id) FROM person), 30)"));
        const TAutoBackupResult second = TakeAutomaticBackup(fx->path, folder, QDateTime(QDate(2025, 3, 2), QTime(18, 0)));
        QCOMPARE(second.Error, QString());
        newer = second.File;
        // Added after both backups, so the live data differs from either and a restore shows in
        // the checksums.
        AddClient(QStringLiteral("Claes"));
        main = ShownMainWindow(*fx->dm);
        QVERIFY(main);
    }

    void cleanup()
    {
        // The window goes before the fixture whose data module it refers to.
        main.reset();
        fx.reset();
    }

    void listsEveryBackupNewestFirst()
    {
        QStringList rows;
        TModalScript script;
        // The step is queued before the action is triggered, because trigger() does not return
        // until the modal dialog closes.
        script.Then<TDialogRestoreBackup>([&](TDialogRestoreBackup &dialog) {
            auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("gridBackups"));
            for (int row = 0; row < grid->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < grid->columnCount(); ++column)
                    cells << grid->item(row, column)->text();
                rows << cells.join(QLatin1Char('|'));
            }
            QVERIFY(!grid->accessibleName().isEmpty());
            dialog.findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        });
        const QByteArray before = TableChecksums(fx->path).value(QStringLiteral("person")).toUtf8();
        QSignalSpy restart(main.get(), &TMain::RestartRequested);
        main->actRestoreBackup->trigger();
        // No step left means the dialog really opened; otherwise the checks inside the step would
        // never have run.
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(rows.size(), 2);
        const QLocale locale;
        // The size is rounded up to whole kilobytes: 1025 bytes give (1025 + 1023) / 1024 = 2.
        const QString kb = GetText(Txt::Kb).arg((QFileInfo(newer).size() + 1023) / 1024);
        // The columns are time, size, clients and appointments.
        QCOMPARE(rows[0], QStringLiteral("%1|%2|2|1")
                              .arg(locale.toString(QDateTime(QDate(2025, 3, 2), QTime(18, 0)), QLocale::ShortFormat), kb));
        QVERIFY2(rows[1].endsWith(QLatin1String("|1|0")), qPrintable(rows[1]));
        // Cancelled: no question, nothing restored.
        QVERIFY(fx->ui->messages.isEmpty());
        QCOMPARE(restart.count(), 0);
        QCOMPARE(TableChecksums(fx->path).value(QStringLiteral("person")).toUtf8(), before);
    }

    void restoresTheChosenBackupAndStartsAgain()
    {
        // Both sets of sums are taken before the restore, since afterwards the live file no longer
        // holds its old contents.
        const QMap<QString, QString> backupSums = TableChecksums(older);
        const QMap<QString, QString> nowSums = TableChecksums(fx->path);
        TModalScript script;
        script.Then<TDialogRestoreBackup>([&](TDialogRestoreBackup &dialog) {
            // Row 1 is the older backup, as the list starts with the newest.
            dialog.findChild<QTableWidget *>(QStringLiteral("gridBackups"))->selectRow(1);
            dialog.findChild<QPushButton *>(QStringLiteral("btnRestore"))->click();
        });
        QSignalSpy restart(main.get(), &TMain::RestartRequested);
        main->actRestoreBackup->trigger();
        QCOMPARE(restart.count(), 1);
        // No answer was queued, and the fixture's default lets the restore go on: first the
        // question, then the notice of success.
        QCOMPARE(fx->ui->messages.size(), 2);
        QCOMPARE(fx->ui->messages[0].icon, TUiServices::Icon::Question);
        QCOMPARE(fx->ui->messages[1].icon, TUiServices::Icon::Information);
        // Compared table by table, so the contents count and not the bytes of the file.
        QCOMPARE(TableChecksums(fx->path), backupSums);
        // The replaced database is kept beside the new one under a name that starts with its own,
        // and the notice tells the user that name.
        const QStringList kept = QDir(QFileInfo(fx->path).absolutePath())
                                     .entryList({QFileInfo(fx->path).fileName() + QStringLiteral(".before-restore-*")});
        QCOMPARE(kept.size(), 1);
        QVERIFY(fx->ui->messages[1].text.contains(kept.first()));
        QCOMPARE(TableChecksums(QFileInfo(fx->path).absoluteDir().filePath(kept.first())), nowSums);
        // Removed so that it cannot be counted by the test that expects no such copy.
        QDir(QFileInfo(fx->path).absolutePath()).remove(kept.first());
    }

    void answeringNoOrADamagedBackupChangesNothing_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("no") << false;
        QTest::newRow("damaged backup") << true;
    }

    // Two ways out after the Restore button: the user declines, or the backup turns out to be
    // unusable. Both must leave the data, the folder and the running program as they were.
    void answeringNoOrADamagedBackupChangesNothing()
    {
        QFETCH(bool, damaged);
        if (damaged) {
            QFile file(newer);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Half a file is still listed and can be chosen, but it cannot be restored. The file
            // object closes at the end of this block, before the dialog opens.
            file.resize(file.size() / 2);
        } else {
            // Queued ahead, because the question is asked while trigger() is still running.
            fx->ui->answers.enqueue(TUiServices::Answer::No);
        }
        const QMap<QString, QString> nowSums = TableChecksums(fx->path);
        TModalScript script;
        script.Then<TDialogRestoreBackup>([&](TDialogRestoreBackup &dialog) {
            // No row is selected here: the dialog starts on the newest backup, which is the one
            // cut short above.
            dialog.findChild<QPushButton *>(QStringLiteral("btnRestore"))->click();
        });
        QSignalSpy restart(main.get(), &TMain::RestartRequested);
        main->actRestoreBackup->trigger();
        QCOMPARE(restart.count(), 0);
        QCOMPARE(TableChecksums(fx->path), nowSums);
        // The damaged backup gives the question and then an error; a No ends after the question.
        QCOMPARE(fx->ui->messages.size(), damaged ? 2 : 1);
        if (damaged)
            QCOMPARE(fx->ui->messages.last().icon, TUiServices::Icon::Error);
        // A restore that fails or is declined leaves no copy of the old database behind.
        QCOMPARE(QDir(QFileInfo(fx->path).absolutePath())
                     .entryList({QFileInfo(fx->path).fileName() + QStringLiteral(".before-restore-*")})
                     .size(),
                 0);
    }
};

QTEST_MAIN(TestRestoreBackup)
#include "test_restorebackup.moc"
