// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ClientExchange.h"
#include "dialogs/formExportCalendar.h"
#include "dialogs/formImportClients.h"
#include "mainwindow/CalendarFolderSync.h"
#include "mainwindow/ExchangeCommands.h"
#include "mainwindow/formMain.h"
#include "startup/Catalogue.h"
#include "support/DataModuleFixture.h"
#include "support/ModalScript.h"
#include "support/ShownMainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

// Clients and calendars in and out from the window: the File menu's
// commands, the import preview with its column choice and dry run.
class TestExchangeCommands : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TMain> main;
    TExchangeCommands *commands = nullptr;

    QString PathOf(const QString &name) const { return QDir(env.Folder()).filePath(name); }

    int Clients() { return fx->SqlValue(QStringLiteral("SELECT count(*) FROM Clients")).toInt(); }

private slots:
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        main = ShownMainWindow(*fx->dm);
        QVERIFY(main);
        commands = new TExchangeCommands(*main, *fx->dm);
    }

    void cleanup()
    {
        main.reset();
        fx.reset();
    }

    void commandsSitInTheFileMenu()
    {
        const QList<QAction *> entries = main->File1->actions();
        const qsizetype restore = entries.indexOf(main->actRestoreBackup);
        QVERIFY(restore > 4);
        QCOMPARE(entries.mid(restore - 5, 4), (QList<QAction *>{commands->actExportClients, commands->actExportSpecialists,
                                                                commands->actImportClients, commands->actExportCalendar}));
        for (QAction *action : entries.mid(restore - 5, 4))
            QVERIFY(!action->text().isEmpty());
        QVERIFY(!commands->lCalendarDir->accessibleName().isEmpty());
    }

    // A CSV file with a header this program does not know: the columns are
    // chosen in the preview, and the dry run follows every choice.
    void importPreviewWithColumnChoice()
    {
        const QString file = PathOf(QStringLiteral("list.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("Naam;Voornaam;Iets;Mail\r\nSmit;Kim;x;kim@example.nl\r\nVos;Bo;y;bo@example.nl\r\n;;z;\r\n");
        out.close();
        fx->ui->fileNames.enqueue(file);
        QStringList summaries;
        int previewRows = 0;
        TModalScript script;
        script.Then<TDialogImportClients>([&](TDialogImportClients &dialog) {
            auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("gridPreview"));
            auto *summary = dialog.findChild<QLabel *>(QStringLiteral("lSummary"));
            previewRows = grid->rowCount();
            summaries << summary->text();
            // "Naam" and "Mail" are no headers this program knows: chosen by hand.
            auto *first = dialog.findChild<QComboBox *>(QStringLiteral("cbColumn1"));
            first->setCurrentIndex(first->findData(int(TPersonField::LastName)));
            emit first->activated(first->currentIndex());
            auto *fourth = dialog.findChild<QComboBox *>(QStringLiteral("cbColumn4"));
            fourth->setCurrentIndex(fourth->findData(int(TPersonField::Email)));
            emit fourth->activated(fourth->currentIndex());
            summaries << summary->text();
            dialog.findChild<QPushButton *>(QStringLiteral("btnImport"))->click();
        });
        commands->actImportClients->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(previewRows, 4);  // the field boxes and three rows
        QCOMPARE(summaries.size(), 2);
        QVERIFY2(summaries[0].startsWith(QLatin1String("2 to add")), qPrintable(summaries[0]));
        QVERIFY2(summaries[1].startsWith(QLatin1String("2 to add, 0 to merge, 0 already there, 1 refused")),
                 qPrintable(summaries[1]));
        QCOMPARE(Clients(), 2);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT lastname FROM Clients WHERE email = 'kim@example.nl'")).toString(),
                 QStringLiteral("Smit"));
    }

    void exportedCalendarHoldsTheRange()
    {
        fx->Sql(QStringLiteral("INSERT INTO person (id, persontype_id, firstname, lastname) VALUES (70, 1, 'Anna', 'Vries')"));
        fx->Sql(QStringLiteral("INSERT INTO appointment (date, employee_id, duration) VALUES (?, 70, 45)"),
                {QDate::currentDate().addDays(1).startOfDay().addSecs(10 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))});
        const QString file = PathOf(QStringLiteral("week.ics"));
        fx->ui->fileNames.enqueue(file);
        TModalScript script;
        script.Then<TDialogExportCalendar>([&](TDialogExportCalendar &dialog) {
            auto *specialist = dialog.findChild<QComboBox *>(QStringLiteral("cbSpecialist"));
            specialist->setCurrentIndex(specialist->findData(qint64(70)));
            dialog.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        });
        commands->actExportCalendar->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QCOMPARE(text.count("BEGIN:VEVENT"), 1);
        QVERIFY(text.contains("RESOURCES:Anna Vries"));
        QVERIFY(text.contains("BEGIN:VTIMEZONE") || text.contains("Z\r\n"));
    }

    // The calendar folder chosen on the Settings page gets a file per
    // specialist at once, and again after a change.
    void calendarFolderIsKeptUpToDate()
    {
        fx->Sql(QStringLiteral("INSERT INTO person (id, persontype_id, firstname, lastname) VALUES (71, 1, 'Bo', 'Smit')"));
        const QString folder = PathOf(QStringLiteral("phone"));
        QDir(folder).removeRecursively();
        main->ShowView(TMain::AdminFolder, TMain::SettingsItem);
        commands->lCalendarDir->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), commands->lCalendarDir);
        QTest::keyClicks(commands->lCalendarDir, folder);
        main->lCompName->setFocus();
        QTRY_VERIFY(QFile::exists(folder + QStringLiteral("/Bo Smit.ics")));
        QCOMPARE(ReadRegistryValue(QStringLiteral("CALENDARDIR")), folder);
        QFile file(folder + QStringLiteral("/Bo Smit.ics"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("BEGIN:VEVENT"), 0);
        file.close();
        fx->Sql(QStringLiteral("INSERT INTO appointment (date, employee_id, duration) VALUES (?, 71, 30)"),
                {QDate::currentDate().startOfDay().addSecs(11 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))});
        QVERIFY(commands->CalendarSync->WriteNow());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("BEGIN:VEVENT"), 1);
    }
};

QTEST_MAIN(TestExchangeCommands)
#include "test_exchangecommands.moc"
