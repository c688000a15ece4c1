// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsPageTest.h"

#include "base/DatabaseLocation.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "dataadmin/AutoBackup.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>

// The Settings page's database address and its backup and calendar folders.
class TestSettingsFolders : public TSettingsPageTest
{
    Q_OBJECT

private slots:
    void init() { Start(); }
    void cleanup() { Finish(); }

    void databaseChooser_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("cancelled stores the box") << "" << "/srv/salon/typed.db";
        QTest::newRow("chosen file") << "/srv/salon/other.db" << "/srv/salon/other.db";
    }
    void databaseChooser()
    {
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        StartMain();
        Control<QLineEdit>("lDB")->setText(QStringLiteral("/srv/salon/typed.db"));
        fx->ui->fileNames.enqueue(answer);
        QTest::mouseClick(Control<QToolButton>("cbDB"), Qt::LeftButton);
        QCOMPARE(fx->ui->fileDialogCaptions.size(), 1);
        QCOMPARE(Control<QLineEdit>("lDB")->text(), stored);
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), stored);
        // The running connection stays on its file until the next start.
        QCOMPARE(fx->dm->DatabaseFile(), fx->path);
    }

    // The backup folder shows where backups go (beside the database unless
    // another is chosen) and the newest backup there.
    void backupFolderAndLastBackup()
    {
        StartMain();
        QLineEdit *box = Control<QLineEdit>("lBackupDir");
        QLabel *last = Control<QLabel>("lLastBackup");
        const QString beside = QFileInfo(fx->path).absoluteDir().filePath(QStringLiteral("backups"));
        QCOMPARE(box->text(), beside);
        QCOMPARE(box->accessibleName(), GetText(Txt::BackupFolder));
        QCOMPARE(last->text(), GetText(Txt::NoBackupMadeYet));

        const QString chosen = env.Folder() + QStringLiteral("/elsewhere");
        TypeAndLeave(box, chosen);
        QCOMPARE(ReadRegistryValue(QStringLiteral("BACKUPDIR")), chosen);
        const QDateTime taken(QDate(2025, 3, 1), QTime(9, 30));
        QCOMPARE(TakeAutomaticBackup(fx->path, chosen, taken).Error, QString());
        main->SettingsPage()->ShowLastBackup();
        QCOMPARE(last->text(), GetText(Txt::LastBackup).arg(QLocale().toString(taken, QLocale::ShortFormat)));

        TypeAndLeave(box, QString());
        QCOMPARE(box->text(), beside);
        QCOMPARE(ReadRegistryValue(QStringLiteral("BACKUPDIR")).trimmed(), QString());
        QCOMPARE(AutomaticBackupFolder(fx->path, ReadRegistryValue(QStringLiteral("BACKUPDIR"))), beside);
        QCOMPARE(last->text(), GetText(Txt::NoBackupMadeYet));
    }

    // The folder rows' labels, hints and the last backup's line follow a
    // language switch at once, as the page's other rows do.
    void folderRowsFollowALanguageSwitch()
    {
        StartMain();
        Control<QComboBox>("ComboBox1")->setCurrentIndex(1);
        emit Control<QComboBox>("ComboBox1")->activated(1);
        const auto label = [this](const char *name) { return Control<QLabel>(name)->text(); };
        QCOMPARE(label("lBackupDirLabel"), QStringLiteral("Map voor reservekopieën"));
        QCOMPARE(label("lCalendarDirLabel"), QStringLiteral("Agendamap"));
        QCOMPARE(Control<QLineEdit>("lCalendarDir")->accessibleName(), QStringLiteral("Agendamap"));
        QVERIFY2(Control<QLineEdit>("lCalendarDir")->toolTip().startsWith(QLatin1String("Een map waarin")),
                 qPrintable(Control<QLineEdit>("lCalendarDir")->toolTip()));
        QCOMPARE(Control<QLabel>("lLastBackup")->text(), QStringLiteral("Er is nog geen reservekopie gemaakt."));
        QVERIFY2(main->actImportClients->text().endsWith(QLatin1String(" &importeren...")),
                 qPrintable(main->actImportClients->text()));
    }

    // Moving through the folder boxes without typing writes nothing to the
    // machine settings, not even the value they show.
    void folderBoxesLeftAsTheyWereStoreNothing()
    {
        WriteRegistryValue(QStringLiteral("BACKUPDIR"), env.Folder() + QStringLiteral("/kept/../kept"));
        WriteRegistryValue(QStringLiteral("CALENDARDIR"), env.Folder() + QStringLiteral("/phone/"));
        StartMain();
        QFile store(MachineStorePath());
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray before = store.readAll();
        store.close();
        for (QLineEdit *box : {Control<QLineEdit>("lBackupDir"), Control<QLineEdit>("lCalendarDir")}) {
            box->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), box);
        }
        Control<QLineEdit>("lDB")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), Control<QLineEdit>("lDB"));
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), before);
        QCOMPARE(fx->Errors(), QStringList());
    }

    // A folder no backup or calendar can be written in is refused with a
    // message naming it; nothing is stored and the box shows the stored folder.
    void badFolderIsRefused_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::newRow("backups, relative") << "lBackupDir" << "BACKUPDIR" << "backups";
        QTest::newRow("backups, under a file") << "lBackupDir" << "BACKUPDIR" << "FILE/backups";
        QTest::newRow("calendars, relative") << "lCalendarDir" << "CALENDARDIR" << "phone";
        QTest::newRow("calendars, under a file") << "lCalendarDir" << "CALENDARDIR" << "FILE/phone";
    }
    void badFolderIsRefused()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        const QString stored = env.Folder() + QStringLiteral("/stored");
        WriteRegistryValue(key, stored);
        typed.replace(QStringLiteral("FILE"), fx->path);
        StartMain();
        QLineEdit *box = Control<QLineEdit>(qPrintable(boxName));
        TypeAndLeave(box, typed);
        QCOMPARE(fx->Errors(), QStringList{GetText(Txt::NotFolderVeltranoWrite).arg(typed)});
        QCOMPARE(ReadRegistryValue(key), stored);
        QCOMPARE(box->text(), stored);
        QVERIFY(!QFileInfo::exists(env.Folder() + QStringLiteral("/stored")));
    }

    void databaseBoxStoresTrimmedAndEmptyStoresNothing()
    {
        StartMain();
        TypeAndLeave(Control<QLineEdit>("lDB"), QStringLiteral(" postgresql://desk@server/salon "));
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), QStringLiteral("postgresql://desk@server/salon"));
        TypeAndLeave(Control<QLineEdit>("lDB"), QString());
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), QStringLiteral("postgresql://desk@server/salon"));
    }

    // A server password in the box would sit in the machine settings for
    // anyone to read: refused with the start's own message, nothing stored,
    // and the box shows the stored address again.
    void databaseBoxRefusesAPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("viaChooser");
        QTest::newRow("in the address") << "postgresql://salon:S3cretPw@server/salon" << false;
        QTest::newRow("as an option") << "postgresql://salon@server/salon?password=S3cretPw" << false;
        QTest::newRow("left for the chooser") << "postgresql://salon:S3cretPw@server/salon" << true;
    }
    void databaseBoxRefusesAPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, viaChooser);
        StartMain();
        const QString stored = ReadRegistryValue(QStringLiteral("DBFILE"));
        QCOMPARE(stored, fx->path);

        if (viaChooser) {
            Control<QLineEdit>("lDB")->setText(typed);
            fx->ui->fileNames.enqueue(QString());
            QTest::mouseClick(Control<QToolButton>("cbDB"), Qt::LeftButton);
        } else {
            TypeAndLeave(Control<QLineEdit>("lDB"), typed);
        }

        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), stored);
        QFile store(env.MachineStoreFile());
        QVERIFY(store.open(QIODevice::ReadOnly));
        QVERIFY(!store.readAll().contains("S3cretPw"));
        const QString refusal = DatabaseAddressRefusal(typed);
        QVERIFY2(refusal.contains(QLatin1String("~/.pgpass")) && !refusal.contains(QLatin1String("S3cretPw")),
                 qPrintable(refusal));
        QCOMPARE(fx->Errors(), QStringList{refusal});
        QCOMPARE(Control<QLineEdit>("lDB")->text(), stored);
    }
};

QTEST_MAIN(TestSettingsFolders)
#include "test_settingsfolders.moc"
