// SPDX-License-Identifier: GPL-3.0-or-later
#include "dataadmin/AutoBackup.h"
#include "support/DataModuleFixture.h"
#include "support/ShownMainWindow.h"
#include "mainwindow/SalonSettings.h"
#include "mainwindow/UpDown.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/formMain.h"
#include "planner/VpClock.h"
#include "planner/VpControlLink.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpNavBar.h"
#include "planner/VpPrinter.h"
#include "extras/Splash.h"
#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "base/DatabaseLocation.h"
#include "widgets/LsAlignEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

// The Settings page of the real main window on a real database.
class TestSettingsPage : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TMain> main;

    void StartMain()
    {
        main = ShownMainWindow(*fx->dm);
        QVERIFY(main);
        main->ShowView(TMain::AdminFolder, TMain::SettingsItem);
        main->activateWindow();
        main->lDB->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), main->lDB);
    }

    template<typename T> T *Control(const char *name) const
    {
        T *control = main->findChild<T *>(QLatin1String(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }

    // Types into the box as the user does, then leaves it for another control.
    void TypeAndLeave(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        QWidget *other = box == main->lDB ? static_cast<QWidget *>(main->lCompName) : main->lDB;
        other->setFocus(Qt::TabFocusReason);
    }

    QString Stored(const QString &key) const
    {
        return fx->SqlValue(QStringLiteral("SELECT Value FROM Settings WHERE Setting = ?"), {key}).toString();
    }

    // The mark naming the limit shows under box.
    static void ExpectLengthMark(QLineEdit *box, int limit)
    {
        const auto *mark = box->window()->findChild<QLabel *>(QStringLiteral("LengthLimitMark"));
        QVERIFY(mark);
        QVERIFY(mark->isVisible());
        QCOMPARE(mark->text(), GetText(3556).arg(limit));
    }

    // Rows the module's connection has written so far.
    int Writes() const { return fx->SqlValue(QStringLiteral("SELECT total_changes()")).toInt(); }

private slots:
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
    }
    void cleanup()
    {
        main.reset();
        fx.reset();
        SetLanguageCode(QStringLiteral("E"));
        for (Term term : {Term::TREAT, Term::TREATS, Term::EMP, Term::EMPS, Term::CUST, Term::CUSTS})
            SetTerm(term, QString());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void normalisedTerm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("term");
        QTest::newRow("lower case") << "hairdresser" << "Hairdresser";
        QTest::newRow("mixed, blanks around") << "  nail STYLIST " << "Nail stylist";
        QTest::newRow("accented first letter") << "élève" << "Élève";
        QTest::newRow("empty") << "   " << "";
    }
    void normalisedTerm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, term);
        QCOMPARE(NormalisedTerm(typed), term);
    }

    void storedHourText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("hour with colon") << "9:" << "9";
        QTest::newRow("time") << " 10:30" << "10";
        QTest::newRow("letters as typed") << "ab" << "ab";
        QTest::newRow("empty") << "" << "";
    }
    void storedHourText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(StoredHourText(typed), stored);
    }

    void printMarginValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("millimetres");
        QTest::newRow("whole") << "5" << 5.0;
        QTest::newRow("decimal comma") << "7,5" << 7.5;
        QTest::newRow("decimal point") << "7.5" << 7.5;
        QTest::newRow("not a number") << "abc" << 0.0;
        QTest::newRow("below nothing") << "-1000" << 0.0;
        QTest::newRow("exponent is not a number") << "1e308" << 0.0;
        QTest::newRow("far beyond a page") << "123456" << MaxPrintMargin;
        QTest::newRow("more digits than a number holds") << QString(309, QLatin1Char('9')) << 0.0;
    }
    void printMarginValue()
    {
        QFETCH(QString, stored);
        QFETCH(double, millimetres);
        QCOMPARE(PrintMarginValue(stored), millimetres);
    }

    void pageIsFilledFromTheSettings()
    {
        fx->dm->SetSetting(QStringLiteral("EMP"), QStringLiteral("Stylist"));
        fx->dm->SetSetting(QStringLiteral("AUTO_BONUS"), QStringLiteral("1"));
        fx->dm->SetSetting(QStringLiteral("APPDRAG"), QStringLiteral("1"));
        fx->dm->SetSetting(QStringLiteral("DAY_START"), QStringLiteral("10"));
        StartMain();
        QCOMPARE(main->lDB->text(), fx->path);
        QCOMPARE(main->lEmp->text(), QStringLiteral("Stylist"));
        QCOMPARE(main->lCust->text(), QStringLiteral("Customer"));
        QVERIFY(main->cbxautobonus->isChecked());
        QVERIFY(main->cbxdragapp->isChecked());
        QVERIFY(main->AppointmentsPage()->DayView()->DraggingAllowed());
        QCOMPARE(main->eStart->text(), QStringLiteral("10"));
        QCOMPARE(main->eEnd->text(), QStringLiteral("18"));
        QCOMPARE(main->etmargin->text(), QStringLiteral("5.00"));
        QCOMPARE(main->eheadscale->text(), QStringLiteral("8"));
        QCOMPARE(main->edescscalr->text(), QStringLiteral("7"));
        QCOMPARE(main->ComboBox1->currentIndex(), 0);
        // Labels name their boxes for screen readers.
        QCOMPARE(main->lEmp->accessibleName(), GetText(607));
        QCOMPARE(Control<QLabel>("lStart")->text(), GetText(609));
        QCOMPARE(main->line3->text(), QStringLiteral("Settings for printing"));
        QCOMPARE(main->cbxautobonus->text(), QStringLiteral("Increase points for Customer card automatically"));
    }

    void termChangeUpdatesTheWindow_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("menuEntry");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<int>("navItem");
        QTest::addColumn<QString>("navText");
        QTest::newRow("specialist") << "lEmp" << "hairdresser" << "EMP" << "Hairdresser"
                                    << "actNewHairdresser" << "Hairdresser" << 3 << "Specialists";
        QTest::newRow("client plural") << "lCusts" << "PATIENTS " << "CUSTS" << "Patients"
                                       << "actViewClients" << "Patients" << 1 << "Patients";
        QTest::newRow("treatment plural") << "lTreats" << "nail stylings" << "TREATS" << "Nail stylings"
                                          << "actViewTreatments" << "Nail stylings" << 2 << "Nail stylings";
    }
    void termChangeUpdatesTheWindow()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, menuEntry);
        QFETCH(QString, menuText);
        QFETCH(int, navItem);
        QFETCH(QString, navText);
        StartMain();
        auto *edit = Control<QLineEdit>(qPrintable(box));
        TypeAndLeave(edit, typed);
        QCOMPARE(Stored(key), stored);
        QCOMPARE(Control<QAction>(qPrintable(menuEntry))->text(), menuText);
        QCOMPARE(main->VpNavBar1->ItemCaption(TMain::MainFolder, navItem), navText);
        // The box keeps what was typed; leaving it again stores nothing.
        QCOMPARE(edit->text(), typed);
        const int writes = Writes();
        edit->setFocus(Qt::TabFocusReason);
        main->lDB->setFocus(Qt::TabFocusReason);
        QCOMPARE(Writes(), writes);
    }

    void clientTermReachesHints()
    {
        StartMain();
        TypeAndLeave(main->lCusts, QStringLiteral("patients"));
        QCOMPARE(main->actViewClients->toolTip(), QStringLiteral("View patients"));
        TypeAndLeave(main->lCust, QStringLiteral("patient"));
        QVERIFY(main->cbxautobonus->text().contains(QStringLiteral("Patient card")));
    }

    // A term stops at its column's width as typed, and the box says so.
    void tooLongTermStopsAsTyped()
    {
        StartMain();
        main->lEmp->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), main->lEmp);
        main->lEmp->selectAll();
        QTest::keyClicks(main->lEmp, QString(60, QLatin1Char('x')));
        QCOMPARE(main->lEmp->text().size(), 50);
        ExpectLengthMark(main->lEmp, 50);
        main->lDB->setFocus(Qt::TabFocusReason);
        QCOMPARE(fx->Errors(), QStringList());
        QCOMPARE(Stored(QStringLiteral("EMP")), QStringLiteral("X") + QString(49, QLatin1Char('x')));
    }

    void clearedTermIsEmptyForTheRun()
    {
        StartMain();
        TypeAndLeave(main->lTreat, QString());
        QCOMPARE(TermValue(Term::TREAT), QString());
        QCOMPARE(Stored(QStringLiteral("TREAT")), QString());
        // Read again (the next start), the default term comes back.
        QCOMPARE(fx->dm->GetSetting(QStringLiteral("TREAT")), QStringLiteral("Treatment"));
    }

    void dutchSwitchesTheWindowAtOnce()
    {
        StartMain();
        main->ComboBox1->setCurrentIndex(1);
        emit main->ComboBox1->activated(1);
        QCOMPARE(ReadRegistryValue(QStringLiteral("LANGUAGE")), QStringLiteral("N"));
        QCOMPARE(LanguageCode(), QStringLiteral("N"));
        QCOMPARE(main->File1->title(), GetText(660));
        QCOMPARE(main->line1->text(), QStringLiteral("Algemene instellingen"));
        QCOMPARE(main->VpNavBar1->ItemCaption(TMain::AdminFolder, TMain::TasksItem),
                 QStringLiteral("Algemene taken"));
        QCOMPARE(main->lDB->toolTip(), QStringLiteral("?"));
        QCOMPARE(main->eStart->toolTip(), QStringLiteral("?"));
    }

    // Every text the switch reaches follows at once, both ways: the title of
    // the page on show, the File menu, hints, and the planner's descriptions.
    void languageSwitchReachesEveryText_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("deleteCommand");
        QTest::addColumn<QString>("exitCommand");
        QTest::addColumn<QString>("clockHint");
        QTest::addColumn<QString>("description");
        QTest::newRow("English to Dutch") << 0 << 1 << " Instellingen" << "&Verwijderen" << "&Afsluiten"
                                          << "Huidige tijd" << "Anna voor Cut (door Marco)";
        QTest::newRow("Dutch to English") << 1 << 0 << " Settings" << "&Delete" << "E&xit" << "Current time"
                                          << "Anna for Cut (by Marco)";
    }
    void languageSwitchReachesEveryText()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, title);
        QFETCH(QString, deleteCommand);
        QFETCH(QString, exitCommand);
        QFETCH(QString, clockHint);
        QFETCH(QString, description);
        const int id = fx->AddAppointment(fx->AddPerson(2, QStringLiteral("Anna")), fx->AddPerson(1, QStringLiteral("Marco")),
                                          fx->AddTreatment(QStringLiteral("Cut")),
                                          QDateTime(QDate::currentDate(), QTime(10, 0)));
        QVERIFY(fx->dm->RefreshAll());
        SetLanguageCode(from == 1 ? QStringLiteral("N") : QStringLiteral("E"));
        StartMain();
        main->ShowView(TMain::MainFolder, TMain::AppointmentsItem);
        const auto shown = [this, id] {
            for (TVpEvent *event : main->AppointmentsPage()->DataStore()->EventsBetween(QDate::currentDate(), QDate::currentDate()))
                if (event->RecordID() == id)
                    return event->Description();
            return QStringLiteral("(none)");
        };
        QCOMPARE(shown(), from == 1 ? QStringLiteral("Anna voor Cut (door Marco)")
                                    : QStringLiteral("Anna for Cut (by Marco)"));
        main->ShowView(TMain::AdminFolder, TMain::SettingsItem);

        main->ComboBox1->setCurrentIndex(to);
        emit main->ComboBox1->activated(to);

        QCOMPARE(main->pnlCaption->text(), title);
        QCOMPARE(main->actDelete->text(), deleteCommand);
        QCOMPARE(main->FileExit1->text(), exitCommand);
        QCOMPARE(main->VpClock1->toolTip(), clockHint);
        QCOMPARE(shown(), description);
    }

    void languageBoxFollowsTheLanguageWhenActive()
    {
        SetLanguageCode(QStringLiteral("N"));
        StartMain();
        QCOMPARE(main->ComboBox1->currentIndex(), 1);
    }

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
        main->lDB->setText(QStringLiteral("/srv/salon/typed.db"));
        fx->ui->fileNames.enqueue(answer);
        QTest::mouseClick(Control<QToolButton>("cbDB"), Qt::LeftButton);
        QCOMPARE(fx->ui->fileDialogCaptions.size(), 1);
        QCOMPARE(main->lDB->text(), stored);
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
        QCOMPARE(box->accessibleName(), GetText(3751));
        QCOMPARE(last->text(), GetText(3753));

        const QString chosen = env.Folder() + QStringLiteral("/elsewhere");
        TypeAndLeave(box, chosen);
        QCOMPARE(ReadRegistryValue(QStringLiteral("BACKUPDIR")), chosen);
        const QDateTime taken(QDate(2025, 3, 1), QTime(9, 30));
        QCOMPARE(TakeAutomaticBackup(fx->path, chosen, taken).Error, QString());
        main->ShowLastBackup();
        QCOMPARE(last->text(), GetText(3752).arg(QLocale().toString(taken, QLocale::ShortFormat)));

        TypeAndLeave(box, QString());
        QCOMPARE(box->text(), beside);
        QCOMPARE(ReadRegistryValue(QStringLiteral("BACKUPDIR")).trimmed(), QString());
        QCOMPARE(AutomaticBackupFolder(fx->path, ReadRegistryValue(QStringLiteral("BACKUPDIR"))), beside);
        QCOMPARE(last->text(), GetText(3753));
    }

    // The folder rows' labels, hints and the last backup's line follow a
    // language switch at once, as the page's other rows do.
    void folderRowsFollowALanguageSwitch()
    {
        StartMain();
        main->ComboBox1->setCurrentIndex(1);
        emit main->ComboBox1->activated(1);
        const auto label = [this](const char *name) { return Control<QLabel>(name)->text(); };
        QCOMPARE(label("lBackupDirLabel"), QStringLiteral("Map voor reservekopieën"));
        QCOMPARE(label("lCalendarDirLabel"), QStringLiteral("Agendamap"));
        QCOMPARE(main->lCalendarDir->accessibleName(), QStringLiteral("Agendamap"));
        QVERIFY2(main->lCalendarDir->toolTip().startsWith(QLatin1String("Een map waarin")),
                 qPrintable(main->lCalendarDir->toolTip()));
        QCOMPARE(main->lLastBackup->text(), QStringLiteral("Er is nog geen reservekopie gemaakt."));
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
        for (QLineEdit *box : {main->lBackupDir, main->lCalendarDir}) {
            box->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), box);
        }
        main->lDB->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), main->lDB);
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
        QCOMPARE(fx->Errors(), QStringList{GetText(3768).arg(typed)});
        QCOMPARE(ReadRegistryValue(key), stored);
        QCOMPARE(box->text(), stored);
        QVERIFY(!QFileInfo::exists(env.Folder() + QStringLiteral("/stored")));
    }

    void databaseBoxStoresTrimmedAndEmptyStoresNothing()
    {
        StartMain();
        TypeAndLeave(main->lDB, QStringLiteral(" postgresql://desk@server/salon "));
        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), QStringLiteral("postgresql://desk@server/salon"));
        TypeAndLeave(main->lDB, QString());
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
            main->lDB->setText(typed);
            fx->ui->fileNames.enqueue(QString());
            QTest::mouseClick(Control<QToolButton>("cbDB"), Qt::LeftButton);
        } else {
            TypeAndLeave(main->lDB, typed);
        }

        QCOMPARE(ReadRegistryValue(QStringLiteral("DBFILE")), stored);
        QFile store(env.MachineStoreFile());
        QVERIFY(store.open(QIODevice::ReadOnly));
        QVERIFY(!store.readAll().contains("S3cretPw"));
        const QString refusal = DatabaseAddressRefusal(typed);
        QVERIFY2(refusal.contains(QLatin1String("~/.pgpass")) && !refusal.contains(QLatin1String("S3cretPw")),
                 qPrintable(refusal));
        QCOMPARE(fx->Errors(), QStringList{refusal});
        QCOMPARE(main->lDB->text(), stored);
    }

    void hourChange_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("colon dropped") << "eStart" << "9:" << "DAY_START" << "9" << 9 << 18;
        QTest::newRow("closing hour") << "eEnd" << "20" << "DAY_END" << "20" << 9 << 20;
        QTest::newRow("letters stored, 8 and 17 used") << "eStart" << "ab" << "DAY_START" << "ab" << 8 << 17;
        QTest::newRow("99 stored, 8 and 17 used") << "eEnd" << "99" << "DAY_END" << "99" << 8 << 17;
    }
    void hourChange()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, start);
        QFETCH(int, end);
        StartMain();
        TypeAndLeave(Control<QLineEdit>(qPrintable(box)), typed);
        QCOMPARE(Stored(key), stored);
        QCOMPARE(main->eStart->text(), QString::number(start));
        QCOMPARE(main->eEnd->text(), QString::number(end));
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().ActiveStartHour, start);
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().ActiveEndHour, end);
    }

    void arrowsStepAndStoreTheHour()
    {
        StartMain();
        QTest::mouseClick(main->udStart->UpButton(), Qt::LeftButton);
        QCOMPARE(Stored(QStringLiteral("DAY_START")), QStringLiteral("10"));
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().ActiveStartHour, 10);
        main->eEnd->setText(QStringLiteral("23"));
        QTest::mouseClick(main->udEnd->UpButton(), Qt::LeftButton);
        QCOMPARE(main->eEnd->text(), QStringLiteral("23"));
        QCOMPARE(Stored(QStringLiteral("DAY_END")), QStringLiteral("23"));
    }

    void marginWithDecimalComma()
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        StartMain();
        TypeAndLeave(main->etmargin, QStringLiteral("7.5"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("TMARGIN")), QStringLiteral("7,5"));
        QCOMPARE(main->etmargin->text(), QStringLiteral("7,50"));
        QCOMPARE(main->PrintMargins.top(), 7.5);
        QCOMPARE(main->AppointmentsPage()->ControlLink()->Printer()->MarginTop, 7.5 / 25.4);
        QCOMPARE(main->ebmargin->text(), QStringLiteral("5,00"));
    }

    void badMarginsStayWithinLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("millimetres");
        QTest::newRow("minus a thousand") << "-1000" << ".00" << 0.0;
        QTest::newRow("far beyond a page") << "123456" << "100.00" << 100.0;
        QTest::newRow("more digits than a number holds") << QString(309, QLatin1Char('9')) << ".00" << 0.0;
        QTest::newRow("20 mm") << "20" << "20.00" << 20.0;
    }
    void badMarginsStayWithinLimits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, millimetres);
        StartMain();
        TypeAndLeave(main->ermargin, typed);
        QCOMPARE(ReadRegistryValue(QStringLiteral("RMARGIN")), typed);
        QCOMPARE(main->ermargin->text(), shown);
        QCOMPARE(main->PrintMargins.right(), millimetres);
        QCOMPARE(main->AppointmentsPage()->ControlLink()->Printer()->MarginRight, millimetres / 25.4);
    }

    void keyFilters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("point becomes comma in a margin") << "etmargin" << "7.5" << "7,5";
        QTest::newRow("no minus in the screen scale") << "eheadscale" << "-9" << "9";
        QTest::newRow("minus in the print scale") << "eheadscalr" << "-9" << "-9";
        QTest::newRow("letters refused in a margin") << "elmargin" << "a1" << "1";
        QTest::newRow("hour box takes anything") << "eStart" << "a:" << "a:";
    }
    void keyFilters()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        StartMain();
        auto *edit = Control<QLineEdit>(qPrintable(box));
        edit->setFocus(Qt::TabFocusReason);
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    void screenScaleAppliesPrintScaleWaits()
    {
        StartMain();
        const int hourFont = main->AppointmentsPage()->DayView()->Style().HourFont.pointSize();
        TypeAndLeave(main->eheadscalr, QStringLiteral("15"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("HEAD_SCALR")), QStringLiteral("15"));
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().HourFont.pointSize(), hourFont);
        TypeAndLeave(main->eheadscale, QStringLiteral("15"));
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().HourFont.pointSize(), 27);
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().HeadingFont.pointSize(), 16);
        // Not a whole number: stored as typed, the box and the planner use 10.
        TypeAndLeave(main->eheadscale, QStringLiteral("8.5"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("HEAD_SCALE")), QStringLiteral("8.5"));
        QCOMPARE(main->eheadscale->text(), QStringLiteral("10"));
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().HourFont.pointSize(), 18);
    }

    void salonName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("trimmed") << "  Salon Bella " << "Salon Bella" << "Salon Bella";
        QTest::newRow("empty shows the default")
            << "" << "" << TDataModule1::SettingDefault(QStringLiteral("TRADENAME"));
    }
    void salonName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        StartMain();
        TypeAndLeave(main->lCompName, typed);
        QCOMPARE(Stored(QStringLiteral("TRADENAME")), stored);
        QCOMPARE(main->windowTitle(), QStringLiteral("Veltrano  -  ") + shown);
        QCOMPARE(main->lCompName->text(), shown);
        QCOMPARE(main->AppointmentsPage()->ControlLink()->Printer()->Variable(QStringLiteral("SaloonName")), shown);
    }

    // Typed or pasted, a name longer than its column stops at 50 characters
    // with a mark naming the limit; no database error follows.
    void tooLongSalonNameStopsAsTyped_data()
    {
        QTest::addColumn<bool>("pasted");
        QTest::newRow("typed") << false;
        QTest::newRow("pasted") << true;
    }
    void tooLongSalonNameStopsAsTyped()
    {
        QFETCH(bool, pasted);
        fx->dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral("Bella"));
        StartMain();
        main->lCompName->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), main->lCompName);
        main->lCompName->selectAll();
        const QString name(60, QLatin1Char('n'));
        if (pasted) {
            QApplication::clipboard()->setText(name);
            QTest::keyClick(main->lCompName, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(main->lCompName, name);
        }
        QCOMPARE(main->lCompName->text(), name.left(50));
        ExpectLengthMark(main->lCompName, 50);
        main->lDB->setFocus(Qt::TabFocusReason);
        QCOMPARE(fx->Errors(), QStringList());
        QCOMPARE(Stored(QStringLiteral("TRADENAME")), name.left(50));
    }

    // After a refused opening hour the boxes show 8 and 17; moving through
    // them without typing stores nothing, nor does any other box left as it was.
    void leavingABoxUntouchedStoresNothing()
    {
        fx->dm->SetSetting(QStringLiteral("DAY_START"), QStringLiteral("9"));
        fx->dm->SetSetting(QStringLiteral("DAY_END"), QStringLiteral("18"));
        StartMain();
        TypeAndLeave(main->eStart, QStringLiteral("25"));
        QCOMPARE(main->eStart->text(), QStringLiteral("8"));
        QCOMPARE(main->eEnd->text(), QStringLiteral("17"));
        const int writes = Writes();

        for (QLineEdit *box : std::initializer_list<QLineEdit *>{main->eStart, main->eEnd, main->lCompName, main->lEmp, main->eheadscale, main->etmargin}) {
            box->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), box);
        }
        main->lDB->setFocus(Qt::TabFocusReason);

        QCOMPARE(Writes(), writes);
        QCOMPARE(Stored(QStringLiteral("DAY_END")), QStringLiteral("18"));
        QCOMPARE(Stored(QStringLiteral("DAY_START")), QStringLiteral("25"));
    }

    void cardPointsFollowTheBoxFromTheNextAppointment()
    {
        const int client = fx->AddPerson(2, QStringLiteral("Vries"));
        StartMain();
        const auto book = [this, client] {
            TDataSet &appointments = fx->dm->Appointments;
            appointments.Append();
            appointments.SetValue(QStringLiteral("date"), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
            appointments.SetValue(QStringLiteral("client_id"), client);
            appointments.SetValue(QStringLiteral("duration"), 45);
            appointments.SetValue(QStringLiteral("ResourceId"), 1);
            return appointments.Post();
        };
        QVERIFY(book());
        QCOMPARE(fx->dm->GetCardPoints(client), 0);
        QTest::mouseClick(main->cbxautobonus, Qt::LeftButton, {}, QPoint(6, main->cbxautobonus->height() / 2));
        QVERIFY(book());
        QCOMPARE(fx->dm->GetCardPoints(client), 1);
        QTest::mouseClick(main->cbxautobonus, Qt::LeftButton, {}, QPoint(6, main->cbxautobonus->height() / 2));
        QVERIFY(book());
        QCOMPARE(fx->dm->GetCardPoints(client), 1);
    }

    void closingTheWindowLeavesTheBox()
    {
        StartMain();
        main->etmargin->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), main->etmargin);
        main->etmargin->selectAll();
        QTest::keyClicks(main->etmargin, QStringLiteral("12"));
        main.reset();
        QCOMPARE(ReadRegistryValue(QStringLiteral("TMARGIN")), QStringLiteral("12"));
    }

    void checkBoxesStoreAtOnce()
    {
        StartMain();
        const auto click = [](QCheckBox *box) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        };
        click(main->cbxdragapp);
        QCOMPARE(ReadRegistryValue(QStringLiteral("APPDRAG")), QStringLiteral("1"));
        QVERIFY(main->AppointmentsPage()->DayView()->DraggingAllowed());
        click(main->cbxdragapp);
        QCOMPARE(ReadRegistryValue(QStringLiteral("APPDRAG")), QStringLiteral("0"));
        QVERIFY(!main->AppointmentsPage()->DayView()->DraggingAllowed());
        click(main->cbxautobonus);
        QCOMPARE(Stored(QStringLiteral("AUTO_BONUS")), QStringLiteral("1"));
    }

    void settingsReachableFromMenuAndNavigationBar()
    {
        StartMain();
        main->ShowView(TMain::MainFolder, TMain::AppointmentsItem);
        main->actViewSettings->trigger();
        QCOMPARE(main->PageControl1->currentWidget(), main->Settings);
        QVERIFY(main->Extra1->actions().contains(main->actViewSettings));
        main->ShowView(TMain::MainFolder, TMain::AppointmentsItem);
        main->VpNavBar1->SetActiveFolder(TMain::AdminFolder);
        main->VpNavBar1->SetSelectedItem(TMain::SettingsItem);
        main->ShowSelectedView();
        QCOMPARE(main->PageControl1->currentWidget(), main->Settings);
        QVERIFY(main->pnlTasksOptions->isHidden());
        QVERIFY(main->pnlPersonSorting->isHidden());
    }
};

QTEST_MAIN(TestSettingsPage)
#include "test_settingspage.moc"
