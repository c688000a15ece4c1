// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsPageTest.h"

#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/SalonSettings.h"
#include "mainwindow/UpDown.h"
#include "planner/VpClock.h"
#include "planner/VpControlLink.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpNavBar.h"
#include "planner/VpPrinter.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

// The Settings page's fields: terms, language, hours, scales, margins, the
// salon name and the check boxes, and what each changes in the window.
class TestSettingsPage : public TSettingsPageTest
{
    Q_OBJECT

private slots:
    void init() { Start(); }
    void cleanup() { Finish(); }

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
        QCOMPARE(Control<QLineEdit>("lDB")->text(), fx->path);
        QCOMPARE(Control<QLineEdit>("lEmp")->text(), QStringLiteral("Stylist"));
        QCOMPARE(Control<QLineEdit>("lCust")->text(), QStringLiteral("Customer"));
        QVERIFY(Control<QCheckBox>("cbxautobonus")->isChecked());
        QVERIFY(Control<QCheckBox>("cbxdragapp")->isChecked());
        QVERIFY(main->AppointmentsPage()->DayView()->DraggingAllowed());
        QCOMPARE(Control<QLineEdit>("eStart")->text(), QStringLiteral("10"));
        QCOMPARE(Control<QLineEdit>("eEnd")->text(), QStringLiteral("18"));
        QCOMPARE(Control<QLineEdit>("etmargin")->text(), QStringLiteral("5.00"));
        QCOMPARE(Control<QLineEdit>("eheadscale")->text(), QStringLiteral("8"));
        QCOMPARE(Control<QLineEdit>("edescscalr")->text(), QStringLiteral("7"));
        QCOMPARE(Control<QComboBox>("ComboBox1")->currentIndex(), 0);
        // Labels name their boxes for screen readers.
        QCOMPARE(Control<QLineEdit>("lEmp")->accessibleName(), GetText(Txt::TermUsedEmployee));
        QCOMPARE(Control<QLabel>("lStart")->text(), GetText(Txt::OpeningHour));
        QCOMPARE(Control<QLabel>("line3")->text(), QStringLiteral("Settings for printing"));
        QCOMPARE(Control<QCheckBox>("cbxautobonus")->text(),
                 QStringLiteral("Increase points for Customer card automatically"));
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
        Control<QLineEdit>("lDB")->setFocus(Qt::TabFocusReason);
        QCOMPARE(Writes(), writes);
    }

    void clientTermReachesHints()
    {
        StartMain();
        TypeAndLeave(Control<QLineEdit>("lCusts"), QStringLiteral("patients"));
        QCOMPARE(main->actViewClients->toolTip(), QStringLiteral("View patients"));
        TypeAndLeave(Control<QLineEdit>("lCust"), QStringLiteral("patient"));
        QVERIFY(Control<QCheckBox>("cbxautobonus")->text().contains(QStringLiteral("Patient card")));
    }

    // A term stops at its column's width as typed, and the box says so.
    void tooLongTermStopsAsTyped()
    {
        StartMain();
        Control<QLineEdit>("lEmp")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), Control<QLineEdit>("lEmp"));
        Control<QLineEdit>("lEmp")->selectAll();
        QTest::keyClicks(Control<QLineEdit>("lEmp"), QString(60, QLatin1Char('x')));
        QCOMPARE(Control<QLineEdit>("lEmp")->text().size(), 50);
        ExpectLengthMark(Control<QLineEdit>("lEmp"), 50);
        Control<QLineEdit>("lDB")->setFocus(Qt::TabFocusReason);
        QCOMPARE(fx->Errors(), QStringList());
        QCOMPARE(Stored(QStringLiteral("EMP")), QStringLiteral("X") + QString(49, QLatin1Char('x')));
    }

    void clearedTermIsEmptyForTheRun()
    {
        StartMain();
        TypeAndLeave(Control<QLineEdit>("lTreat"), QString());
        QCOMPARE(TermValue(Term::TREAT), QString());
        QCOMPARE(Stored(QStringLiteral("TREAT")), QString());
        // Read again (the next start), the default term comes back.
        QCOMPARE(fx->dm->GetSetting(QStringLiteral("TREAT")), QStringLiteral("Treatment"));
    }

    void dutchSwitchesTheWindowAtOnce()
    {
        StartMain();
        Control<QComboBox>("ComboBox1")->setCurrentIndex(1);
        emit Control<QComboBox>("ComboBox1")->activated(1);
        QCOMPARE(ReadRegistryValue(QStringLiteral("LANGUAGE")), QStringLiteral("N"));
        QCOMPARE(LanguageCode(), QStringLiteral("N"));
        QCOMPARE(main->File1->title(), GetText(Txt::File));
        QCOMPARE(Control<QLabel>("line1")->text(), QStringLiteral("Algemene instellingen"));
        QCOMPARE(main->VpNavBar1->ItemCaption(TMain::AdminFolder, TMain::TasksItem),
                 QStringLiteral("Algemene taken"));
        QCOMPARE(Control<QLineEdit>("lDB")->toolTip(), QStringLiteral("?"));
        QCOMPARE(Control<QLineEdit>("eStart")->toolTip(), QStringLiteral("?"));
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

        Control<QComboBox>("ComboBox1")->setCurrentIndex(to);
        emit Control<QComboBox>("ComboBox1")->activated(to);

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
        QCOMPARE(Control<QComboBox>("ComboBox1")->currentIndex(), 1);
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
        QCOMPARE(Control<QLineEdit>("eStart")->text(), QString::number(start));
        QCOMPARE(Control<QLineEdit>("eEnd")->text(), QString::number(end));
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().ActiveStartHour, start);
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().ActiveEndHour, end);
    }

    void arrowsStepAndStoreTheHour()
    {
        StartMain();
        QTest::mouseClick(Control<TUpDown>("udStart")->UpButton(), Qt::LeftButton);
        QCOMPARE(Stored(QStringLiteral("DAY_START")), QStringLiteral("10"));
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().ActiveStartHour, 10);
        Control<QLineEdit>("eEnd")->setText(QStringLiteral("23"));
        QTest::mouseClick(Control<TUpDown>("udEnd")->UpButton(), Qt::LeftButton);
        QCOMPARE(Control<QLineEdit>("eEnd")->text(), QStringLiteral("23"));
        QCOMPARE(Stored(QStringLiteral("DAY_END")), QStringLiteral("23"));
    }

    void marginWithDecimalComma()
    {
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        StartMain();
        TypeAndLeave(Control<QLineEdit>("etmargin"), QStringLiteral("7.5"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("TMARGIN")), QStringLiteral("7,5"));
        QCOMPARE(Control<QLineEdit>("etmargin")->text(), QStringLiteral("7,50"));
        QCOMPARE(main->PrintMargins.top(), 7.5);
        QCOMPARE(main->AppointmentsPage()->ControlLink()->Printer()->MarginTop, 7.5 / 25.4);
        QCOMPARE(Control<QLineEdit>("ebmargin")->text(), QStringLiteral("5,00"));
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
        TypeAndLeave(Control<QLineEdit>("ermargin"), typed);
        QCOMPARE(ReadRegistryValue(QStringLiteral("RMARGIN")), typed);
        QCOMPARE(Control<QLineEdit>("ermargin")->text(), shown);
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
        TypeAndLeave(Control<QLineEdit>("eheadscalr"), QStringLiteral("15"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("HEAD_SCALR")), QStringLiteral("15"));
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().HourFont.pointSize(), hourFont);
        TypeAndLeave(Control<QLineEdit>("eheadscale"), QStringLiteral("15"));
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().HourFont.pointSize(), 27);
        QCOMPARE(main->AppointmentsPage()->DayView()->Style().HeadingFont.pointSize(), 16);
        // Not a whole number: stored as typed, the box and the planner use 10.
        TypeAndLeave(Control<QLineEdit>("eheadscale"), QStringLiteral("8.5"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("HEAD_SCALE")), QStringLiteral("8.5"));
        QCOMPARE(Control<QLineEdit>("eheadscale")->text(), QStringLiteral("10"));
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
        TypeAndLeave(Control<QLineEdit>("lCompName"), typed);
        QCOMPARE(Stored(QStringLiteral("TRADENAME")), stored);
        QCOMPARE(main->windowTitle(), QStringLiteral("Veltrano  -  ") + shown);
        QCOMPARE(Control<QLineEdit>("lCompName")->text(), shown);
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
        Control<QLineEdit>("lCompName")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), Control<QLineEdit>("lCompName"));
        Control<QLineEdit>("lCompName")->selectAll();
        const QString name(60, QLatin1Char('n'));
        if (pasted) {
            QApplication::clipboard()->setText(name);
            QTest::keyClick(Control<QLineEdit>("lCompName"), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(Control<QLineEdit>("lCompName"), name);
        }
        QCOMPARE(Control<QLineEdit>("lCompName")->text(), name.left(50));
        ExpectLengthMark(Control<QLineEdit>("lCompName"), 50);
        Control<QLineEdit>("lDB")->setFocus(Qt::TabFocusReason);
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
        TypeAndLeave(Control<QLineEdit>("eStart"), QStringLiteral("25"));
        QCOMPARE(Control<QLineEdit>("eStart")->text(), QStringLiteral("8"));
        QCOMPARE(Control<QLineEdit>("eEnd")->text(), QStringLiteral("17"));
        const int writes = Writes();

        for (const char *name : {"eStart", "eEnd", "lCompName", "lEmp", "eheadscale", "etmargin"}) {
            QLineEdit *box = Control<QLineEdit>(name);
            box->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), box);
        }
        Control<QLineEdit>("lDB")->setFocus(Qt::TabFocusReason);

        QCOMPARE(Writes(), writes);
        QCOMPARE(Stored(QStringLiteral("DAY_END")), QStringLiteral("18"));
        QCOMPARE(Stored(QStringLiteral("DAY_START")), QStringLiteral("25"));
    }

    void cardPointsFollowTheBoxFromTheNextAppointment()
    {
        const int client = fx->AddPerson(2, QStringLiteral("Vries"));
        StartMain();
        auto *bonus = Control<QCheckBox>("cbxautobonus");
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
        QTest::mouseClick(bonus, Qt::LeftButton, {}, QPoint(6, bonus->height() / 2));
        QVERIFY(book());
        QCOMPARE(fx->dm->GetCardPoints(client), 1);
        QTest::mouseClick(bonus, Qt::LeftButton, {}, QPoint(6, bonus->height() / 2));
        QVERIFY(book());
        QCOMPARE(fx->dm->GetCardPoints(client), 1);
    }

    void closingTheWindowLeavesTheBox()
    {
        StartMain();
        Control<QLineEdit>("etmargin")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), Control<QLineEdit>("etmargin"));
        Control<QLineEdit>("etmargin")->selectAll();
        QTest::keyClicks(Control<QLineEdit>("etmargin"), QStringLiteral("12"));
        main.reset();
        QCOMPARE(ReadRegistryValue(QStringLiteral("TMARGIN")), QStringLiteral("12"));
    }

    void checkBoxesStoreAtOnce()
    {
        StartMain();
        const auto click = [](QCheckBox *box) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        };
        click(Control<QCheckBox>("cbxdragapp"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("APPDRAG")), QStringLiteral("1"));
        QVERIFY(main->AppointmentsPage()->DayView()->DraggingAllowed());
        click(Control<QCheckBox>("cbxdragapp"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("APPDRAG")), QStringLiteral("0"));
        QVERIFY(!main->AppointmentsPage()->DayView()->DraggingAllowed());
        click(Control<QCheckBox>("cbxautobonus"));
        QCOMPARE(Stored(QStringLiteral("AUTO_BONUS")), QStringLiteral("1"));
    }

    void settingsReachableFromMenuAndNavigationBar()
    {
        StartMain();
        main->ShowView(TMain::MainFolder, TMain::AppointmentsItem);
        main->actViewSettings->trigger();
        QCOMPARE(main->PageControl1->currentWidget(), main->SettingsPage());
        QVERIFY(main->Extra1->actions().contains(main->actViewSettings));
        main->ShowView(TMain::MainFolder, TMain::AppointmentsItem);
        main->VpNavBar1->SetActiveFolder(TMain::AdminFolder);
        main->VpNavBar1->SetSelectedItem(TMain::SettingsItem);
        main->ShowSelectedView();
        QCOMPARE(main->PageControl1->currentWidget(), main->SettingsPage());
        QVERIFY(main->pnlTasksOptions->isHidden());
        QVERIFY(main->pnlPersonSorting->isHidden());
    }
};

QTEST_MAIN(TestSettingsPage)
#include "test_settingspage.moc"
