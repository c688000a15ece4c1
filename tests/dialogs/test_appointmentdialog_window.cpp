// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog as a window: docked beside the planner, its buttons, and
// the main window's handlers it borrows.
#include "AppointmentDialogTest.h"

// Drives the appointment dialog as a user would and checks where its editor panel sits, how its
// buttons look and who receives the planner's hooks. init() opens a salon before each test and
// cleanup() closes it afterwards. A test first stores a lambda in planner->script, then calls
// planner->NewAt(), which runs that lambda on the open dialog before it returns. The lambda notes
// what it saw in locals captured by reference, and the test checks them after NewAt(), so the
// script must be set before the call.
class TestAppointmentDialogWindow : public TAppointmentDialogTest
{
    Q_OBJECT

private slots:
    void init() { OpenSalon(); }
    void cleanup() { CloseSalon(); }

    void DockedEditorStoresOnOkAndGivesTheCalendarBack()
    {
        bool calendarHiddenWhileDocked = false, inMainWindow = false, dialogHidden = false;
        planner->script = [&](TDialogAppointment &d) {
            QTest::mouseClick(d.FixButton, Qt::LeftButton);
            // These states hold just while the panel is docked, so they are copied into locals
            // here; after OK the calendar and splitter are visible again and could not show that
            // they had been hidden.
            calendarHiddenWhileDocked = planner->calendar->isHidden() && planner->splitter->isHidden();
            inMainWindow = d.pnlNewAppointment->window() == &planner->window;
            // Docking hides the dialog itself, yet Release must show and Fix must not, because the
            // buttons move with the panel into the planner's window.
            dialogHidden = !d.isVisible() && d.ReleaseButton->isVisible() && !d.FixButton->isVisible();
            Pick(d.ApntName, QStringLiteral("Piet"));
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        };
        planner->NewAt(11);
        QVERIFY(calendarHiddenWhileDocked);
        QVERIFY(inMainWindow);
        QVERIFY(dialogHidden);
        QVERIFY(planner->calendar->isVisible());
        QVERIFY(planner->splitter->isVisible());
        QCOMPARE(StoredCount(), 1);
        // The query needs no WHERE clause because the line above has established that exactly one
        // appointment is stored. Picking "Piet" must have stored the id held in jansen.
        QCOMPARE(salon->SqlValue("SELECT client_id FROM appointment").toInt(), jansen);
    }

    void DocksIntoASplitterInPlaceOfTheCalendar()
    {
        QSplitter splitter;
        auto *plannerSide = new QWidget(&splitter);
        auto *calendarSide = new QWidget(&splitter);
        splitter.show();
        // Offers the planner a real splitter to dock into. It holds two children here, planner
        // side at index 0 and calendar side at 1, so a panel added at the end gets index 2.
        planner->dockSplitter = &splitter;
        bool docked = false;
        planner->script = [&](TDialogAppointment &d) {
            QTest::mouseClick(d.FixButton, Qt::LeftButton);
            docked = splitter.indexOf(d.pnlNewAppointment) == 2 && calendarSide->isHidden()
                     && plannerSide->isVisible();
            Pick(d.ApntName, QStringLiteral("Piet"));
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        };
        planner->NewAt(11);
        QVERIFY(docked);
        // A count back at 2 shows that the panel has left the splitter and not merely been hidden
        // in it.
        QCOMPARE(splitter.count(), 2);
        QVERIFY(calendarSide->isVisible());
        QCOMPARE(StoredCount(), 1);
    }

    void ReleaseBringsTheEditorBack()
    {
        bool back = false;
        planner->script = [&](TDialogAppointment &d) {
            QTest::mouseClick(d.FixButton, Qt::LeftButton);
            QTest::mouseClick(d.ReleaseButton, Qt::LeftButton);
            // Release must undo each part of docking: the panel is a child of the dialog again,
            // the dialog shows, the calendar returns and Fix is offered once more.
            back = d.pnlNewAppointment->parentWidget() == &d && d.isVisible()
                   && planner->calendar->isVisible() && d.FixButton->isVisible();
            d.CancelBtn->click();
        };
        planner->NewAt(11);
        QVERIFY(back);
    }

    void FlatButtonShowsWhenItHoldsTheKeyboardFocus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("backTabs");
        QTest::newRow("Cancel, one Shift+Tab from the client") << "CancelBtn" << 1;
        QTest::newRow("OK, two Shift+Tabs from the client") << "OKBtn" << 2;
    }

    void FlatButtonShowsWhenItHoldsTheKeyboardFocus()
    {
        QFETCH(QString, button);
        QFETCH(int, backTabs);
        bool reached = false;
        QImage before, focused, after;
        planner->script = [&](TDialogAppointment &d) {
            auto *target = d.findChild<QPushButton *>(button);
            // A failing QVERIFY returns from the lambda and not from the test. reached then stays
            // false, so the check after NewAt() fails as well.
            QVERIFY(target);
            d.ApntName->setFocus();
            // Grabs the button without focus as the reference picture; the focused picture must
            // differ from it and the last one must equal it.
            before = target->grab().toImage();
            // The key goes to whichever widget has the focus at that moment, so the target is
            // looked up anew in each round. For OK the first Shift+Tab lands on Cancel and the
            // second on OK.
            for (int i = 0; i < backTabs; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            reached = target->hasFocus();
            focused = target->grab().toImage();
            d.ApntName->setFocus();
            after = target->grab().toImage();
        };
        planner->NewAt(16);
        QVERIFY(reached);
        QVERIFY(focused != before);
        QCOMPARE(after, before);
    }

    void HandlersAreLentAndGivenBack()
    {
        int mainWindowClientCalls = 0;
        int mainWindowTreatmentCalls = 0;
        planner->clientHook = [&](int) { ++mainWindowClientCalls; };
        planner->treatmentHook = [&] { ++mainWindowTreatmentCalls; };
        // treatmentHook takes no argument, so the treatment has to come from the current row of
        // Treatments. Placing it on colour gives the "Colour" and "90" expected below.
        salon->dm->Treatments.Locate(QStringLiteral("id"), colour);
        QString client, treatment, duration;
        planner->script = [&](TDialogAppointment &d) {
            // While the dialog is open these calls must end up in the dialog and fill its fields.
            // The two counters installed above stay at 0, which shows that the main window's own
            // handlers were set aside.
            planner->clientHook(pieters);
            planner->treatmentHook();
            client = d.ApntName->currentText();
            treatment = d.ApntTreatment->currentText();
            duration = d.ApntDuration->text();
            d.OKBtn->click();
        };
        planner->NewAt(16);
        QCOMPARE(client, QStringLiteral("Mia Pieters"));
        QCOMPARE(treatment, QStringLiteral("Colour"));
        QCOMPARE(duration, QStringLiteral("90"));
        QCOMPARE(mainWindowClientCalls, 0);
        QCOMPARE(mainWindowTreatmentCalls, 0);
        // After the dialog has ended, the same calls must reach the counting handlers again, so
        // each counter goes from 0 to 1.
        planner->clientHook(jansen);
        planner->treatmentHook();
        QCOMPARE(mainWindowClientCalls, 1);
        QCOMPARE(mainWindowTreatmentCalls, 1);
    }
};

QTEST_MAIN(TestAppointmentDialogWindow)
#include "test_appointmentdialog_window.moc"
