// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog and the planner's store: cancel, double bookings, the
// planner moving meanwhile, and other desks and drags while it is open.
#include "AppointmentDialogTest.h"

#include "base/TextIds.h"
// Drives the appointment dialog against a real store and table, and checks both after cancels,
// overlapping bookings, planner moves, reloads and deletions. Tests that need rows add them
// through salon and call RefreshEvents so that the store knows them. The user's actions go into
// planner->script, which must be set before EditStored or NewAt opens the dialog and runs it. What
// the script sees is mostly kept in captured locals and compared once that call has returned,
// because a failed check leaves only the function it stands in. init and cleanup run around each
// data row too, so no row sees another's bookings.
class TestAppointmentDialogBooking : public TAppointmentDialogTest
{
    Q_OBJECT

private slots:
    void init() { OpenSalon(); }
    void cleanup() { CloseSalon(); }

    void CancelRestoresAMovedAppointmentAndWritesNothing()
    {
        const QDateTime start(Day, QTime(10, 0));
        const int id = salon->AddAppointment(jansen, anna, cut, start, 30);
        planner->store.RefreshEvents();
        // Joining the three columns lets one comparison at the end cover date, client and
        // duration. In SQL a NULL part makes the whole string NULL, so the row needs a client for
        // this to prove anything.
        const QVariant storedBefore = salon->SqlValue("SELECT date || '|' || client_id || '|' || duration FROM appointment");
        TVpEvent *event = planner->EventAt(start);
        QVERIFY(event);
        // The description names the client, so picking Mia changes it as well; cancelling has to
        // bring back the old text along with the fields.
        const QString descriptionBefore = event->Description();
        QDate plannerWhileMoved;
        QDateTime startWhileMoved;
        planner->script = [&](TDialogAppointment &d) {
            d.ApntDate->setFocus();
            d.ApntDate->setDate(Day.addDays(10));
            Pick(d.ApntName, QStringLiteral("Mia"));
            TypeInto(d.ApntDuration, QStringLiteral("60"));
            // Tab leaves the duration box, so Escape has a finished entry of 60 minutes to undo
            // and not just half-typed text.
            QTest::keyClick(d.ApntDuration, Qt::Key_Tab);
            // Read before Escape, which takes both back: they prove that the edit really reached
            // the planner and the live event, without which the checks for restored values would
            // pass on a dialog that did nothing.
            plannerWhileMoved = planner->view->Date();
            startWhileMoved = d.Appointment()->StartTime();
            QTest::keyClick(d.ApntNote, Qt::Key_Escape);
        };
        planner->EditStored(id);
        // Only the day moves, by ten; the time of day stays 10:00.
        QCOMPARE(startWhileMoved, QDateTime(Day.addDays(10), QTime(10, 0)));
        QCOMPARE(plannerWhileMoved, Day.addDays(10));
        QCOMPARE(event->StartTime(), start);
        QCOMPARE(event->EndTime(), start.addSecs(30 * 60));
        QCOMPARE(event->UserField0(), QString::number(jansen));
        QCOMPARE(event->UserField3(), QStringLiteral("30"));
        QCOMPARE(event->Description(), descriptionBefore);
        // Equal values are not enough: the event must not count as changed any more either.
        QVERIFY(!event->Changed());
        QCOMPARE(planner->view->Date(), Day);
        QCOMPARE(salon->SqlValue("SELECT date || '|' || client_id || '|' || duration FROM appointment"), storedBefore);
    }

    // Anna already has Mia from 14:00 to 14:45; a new booking at 14:30, or
    // Piet's 13:00 appointment lengthened to 90 minutes, runs into it.
    void DoubleBookingAsksOnOk_data()
    {
        QTest::addColumn<bool>("lengthen");
        QTest::addColumn<bool>("yes");
        QTest::newRow("new booking, Yes") << false << true;
        QTest::newRow("new booking, No") << false << false;
        QTest::newRow("longer duration, Yes") << true << true;
        QTest::newRow("longer duration, No") << true << false;
    }

    // Both cases overlap Mia's 14:00 to 14:45. The new booking runs from 14:30 to 15:00 with the
    // default 30 minutes, and 13:00 plus 90 minutes ends at 14:30. The test answers the question
    // with Yes or No and checks the dialog as well as the table.
    void DoubleBookingAsksOnOk()
    {
        QFETCH(bool, lengthen);
        QFETCH(bool, yes);
        salon->AddAppointment(pieters, anna, cut, QDateTime(Day, QTime(14, 0)), 45);
        // The 0 is just a filler for the new booking; piet is used only where lengthen is true.
        const int piet = lengthen ? salon->AddAppointment(jansen, anna, cut, QDateTime(Day, QTime(13, 0)), 30) : 0;
        planner->store.RefreshEvents();
        // The question comes up inside the click on OK, so its answer has to be waiting before the
        // dialog opens.
        ui->answers.enqueue(yes ? TUiServices::Answer::Yes : TUiServices::Answer::No);
        bool openAfterAnswer = false;
        planner->script = [&](TDialogAppointment &d) {
            if (lengthen) {
                TypeInto(d.ApntDuration, QStringLiteral("90"));
            } else {
                Pick(d.ApntName, QStringLiteral("Piet"));
                // The specialist is what makes this a double booking; the same overlap without one
                // raises no question.
                Pick(d.ApntHairdresser, QStringLiteral("Anna"));
            }
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
            // No has to leave the dialog open so that the entry can be corrected; Yes closes it.
            openAfterAnswer = !d.IsClosed();
        };
        if (lengthen)
            planner->EditStored(piet);
        else
            planner->NewAt(14, 30);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().caption, GetText(Txt::DoubleBooking));
        QCOMPARE(ui->messages.first().text,
                 GetText(Txt::AlreadyAppointmentBookAnyway).arg("Anna Aalders", "14:00", "14:45"));
        QCOMPARE(ui->messages.first().buttons, TUiServices::Buttons::YesNo);
        QCOMPARE(openAfterAnswer, !yes);
        // Lengthening leaves two rows whatever the answer, so only the duration tells the outcome:
        // 90 after Yes, 30 after No. For a new booking the row count tells it: 2 or 1.
        if (lengthen)
            QCOMPARE(salon->SqlValue("SELECT duration FROM appointment WHERE id = ?", {piet}).toInt(), yes ? 90 : 30);
        else
            QCOMPARE(StoredCount(), yes ? 2 : 1);
    }

    void NoQuestionWithoutOverlapOrSpecialist_data()
    {
        QTest::addColumn<QString>("specialist");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        // 14:30 lies inside the other appointment, so only the absent specialist keeps the
        // question away.
        QTest::newRow("no specialist") << QString() << 14 << 30;
        // 14:00 plus 45 minutes is 14:45, exactly where this one starts. An end that touches the
        // next start is no overlap.
        QTest::newRow("right after the other") << QStringLiteral("Anna") << 14 << 45;
    }

    void NoQuestionWithoutOverlapOrSpecialist()
    {
        QFETCH(QString, specialist);
        QFETCH(int, hour);
        QFETCH(int, minute);
        salon->AddAppointment(pieters, anna, cut, QDateTime(Day, QTime(14, 0)), 45);
        planner->store.RefreshEvents();
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            if (!specialist.isEmpty())
                Pick(d.ApntHairdresser, specialist);
            d.OKBtn->click();
        };
        planner->NewAt(hour, minute);
        QVERIFY(ui->messages.isEmpty());
        QCOMPARE(StoredCount(), 2);
    }

    // Both appointments start at 14:00 with Anna, so the overlap is there before the dialog opens.
    // Editing only the note must store without a question: an overlap alone is not reason enough
    // to ask.
    void UnmovedDoubleBookingIsNotAskedAgain()
    {
        salon->AddAppointment(pieters, anna, cut, QDateTime(Day, QTime(14, 0)), 45);
        const int piet = salon->AddAppointment(jansen, anna, cut, QDateTime(Day, QTime(14, 0)), 30);
        planner->store.RefreshEvents();
        planner->script = [&](TDialogAppointment &d) {
            d.ApntNote->setFocus();
            QTest::keyClicks(d.ApntNote, QStringLiteral("Wash"));
            d.OKBtn->click();
        };
        planner->EditStored(piet);
        QVERIFY(ui->messages.isEmpty());
        QCOMPARE(salon->SqlValue("SELECT note FROM appointment WHERE id = ?", {piet}).toString(), QStringLiteral("Wash"));
    }

    void PlannerDateChangeMovesTheAppointment_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("date picked through the control link (month view)") << false;
        QTest::newRow("Right arrow in the day view") << true;
    }

    void PlannerDateChangeMovesTheAppointment()
    {
        QFETCH(bool, byKey);
        // The arrow key steps the day view by one day, while the control link can jump to
        // whichever date it is given, here three days on.
        const QDate target = byKey ? Day.addDays(1) : Day.addDays(3);
        QDate shownDate;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            if (byKey) {
                planner->view->setFocus();
                QTest::keyClick(planner->view, Qt::Key_Right);
            } else {
                planner->link.SetDate(target);
            }
            // Taken before OK, to show that the date box follows the planner while the dialog is
            // still open.
            shownDate = d.ApntDate->date();
            d.OKBtn->click();
        };
        planner->NewAt(15);
        QCOMPARE(shownDate, target);
        QVERIFY(planner->EventAt(QDateTime(target, QTime(15, 0))));
        // The date column holds day and time in one text with milliseconds, so this also shows
        // that 15:00 survived the move.
        QCOMPARE(salon->SqlValue("SELECT date FROM appointment").toString(),
                 QDateTime(target, QTime(15, 0)).toString("yyyy-MM-ddTHH:mm:ss.zzz"));
    }

    void AppointmentDeletedWhileOpenClosesTheDialog()
    {
        const QDateTime start(Day, QTime(10, 0));
        const int id = salon->AddAppointment(jansen, {}, {}, start, 30);
        planner->store.RefreshEvents();
        bool closed = false;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Mia"));
            // Queued ahead so that a confirmation asked during the deletion finds its answer.
            ui->answers.enqueue(TUiServices::Answer::Yes);
            planner->view->DeleteActiveEvent();
            // Deleting the event has to close the dialog at once and clear its pointer to the
            // event; the clicks and the text change that follow rely on that.
            closed = d.IsClosed() && !d.Appointment();
            // Everything the dialog offers must leave the freed event alone.
            d.OKBtn->click();
            d.ApntDuration->setText(QStringLiteral("50"));
            d.CancelBtn->click();
        };
        planner->EditStored(id);
        QVERIFY(closed);
        QCOMPARE(StoredCount(), 0);
        QVERIFY(!planner->EventAt(start));
    }

    void EditedAppointmentSurvivesReloads_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<bool>("refresh");
        QTest::newRow("planner moved three months ahead") << 3 << false;
        QTest::newRow("Refresh") << 0 << true;
        QTest::newRow("three months ahead, then Refresh") << 3 << true;
    }

    // Changes client and duration, lets the planner reload in the middle of the edit, and then
    // expects OK to store everything. With months at 0 the target is Day itself and the reload has
    // to come from RefreshEvents.
    void EditedAppointmentSurvivesReloads()
    {
        QFETCH(int, months);
        QFETCH(bool, refresh);
        const QDateTime start(Day, QTime(10, 0));
        const int id = salon->AddAppointment(jansen, {}, {}, start, 30);
        planner->store.RefreshEvents();
        TVpEvent *event = planner->EventAt(start);
        QVERIFY(event);
        const QDate target = Day.addMonths(months);
        bool stillOpen = false;
        int loads = 0;
        planner->script = [&](TDialogAppointment &d) {
            // Chooses the client from the planner's side and not through the name box; the stored
            // client_id shows that it counts as part of the edit.
            planner->clientHook(pieters);
            TypeInto(d.ApntDuration, QStringLiteral("45"));
            QTest::keyClick(d.ApntDuration, Qt::Key_Tab);
            // The difference in load counts proves that a reload took place; without it the test
            // could pass with nothing having been reloaded.
            const int loadsBefore = planner->store.LoadCount();
            planner->link.SetDate(target);
            if (refresh)
                planner->store.RefreshEvents();
            loads = planner->store.LoadCount() - loadsBefore;
            // Compares pointers on purpose: the dialog holds this very object, so a reload that
            // put an equal copy in its place would not do.
            stillOpen = !d.IsClosed() && d.Appointment() == event && planner->store.Contains(event);
            d.OKBtn->click();
        };
        planner->EditStored(id);
        QVERIFY(loads > 0);
        QVERIFY(stillOpen);
        QCOMPARE(StoredCount(), 1);
        QCOMPARE(salon->SqlValue("SELECT client_id FROM appointment WHERE id = ?", {id}).toInt(), pieters);
        QCOMPARE(salon->SqlValue("SELECT duration FROM appointment WHERE id = ?", {id}).toInt(), 45);
        QCOMPARE(salon->SqlValue("SELECT date FROM appointment WHERE id = ?", {id}).toString(),
                 QDateTime(target, QTime(10, 0)).toString("yyyy-MM-ddTHH:mm:ss.zzz"));
        QVERIFY(ui->messages.isEmpty());
    }

    // Another desk deleted the row: a reload keeps what is being edited, and
    // OK tells that it was not stored instead of closing the dialog unasked.
    // Storing it again could only fail: it leaves the planner, and the
    // message keeps what was chosen.
    void RowDeletedElsewhereWhileOpenIsReportedOnOk()
    {
        const QDateTime start(Day, QTime(10, 0));
        const int id = salon->AddAppointment(jansen, {}, {}, start, 30);
        planner->store.RefreshEvents();
        TVpEvent *event = planner->EventAt(start);
        bool stillOpen = false;
        planner->script = [&](TDialogAppointment &d) {
            planner->clientHook(pieters);
            // Goes straight to the table, past the store, which learns of it only at the refresh
            // on the next line.
            salon->SqlValue("DELETE FROM appointment WHERE id = ?", {id});
            planner->store.RefreshEvents();
            stillOpen = !d.IsClosed() && d.Appointment() == event;
            d.OKBtn->click();
        };
        planner->EditStored(id);
        QVERIFY(stillOpen);
        // The event has left the store by now, so the pointer serves only as an address to look up
        // and must not be followed.
        QVERIFY(!planner->store.Contains(event));
        // Nor may it wait among the events still to be stored.
        QVERIFY(planner->store.NotStoredEvents().isEmpty());
        QCOMPARE(StoredCount(), 0);
        QCOMPARE(ui->messages.size(), 1);
        // The message opens with the general text, then a new line with the reason, of which only
        // the first 40 characters are compared. Pieters is the client chosen in the dialog, not
        // Jansen from the deleted row.
        const QString message = ui->messages.first().text;
        QVERIFY2(message.startsWith(GetText(Txt::AppointmentNotStored) + QLatin1Char('\n')
                                    + GetText(Txt::DeletedElsewhereNotStored).left(40)),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Pieters")), qPrintable(message));
    }

    void OnlyTheEditedAppointmentIsKeptFromDragging()
    {
        const int edited = salon->AddAppointment(jansen, {}, {}, QDateTime(Day, QTime(10, 0)), 30);
        const int other = salon->AddAppointment(pieters, {}, {}, QDateTime(Day, QTime(12, 0)), 30);
        planner->store.RefreshEvents();
        // Starts the view at nine so that the blocks from 10:00 to 13:00 can be reached by the
        // mouse.
        planner->view->SetTopHour(9);
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Mia"));
            // The free block is dragged first and must land at 13:00. That proves that dragging
            // works while the dialog is open, so the edited block staying at 10:00 means it was
            // held back.
            planner->Drag(QTime(12, 0), QTime(13, 0));
            planner->Drag(QTime(10, 0), QTime(11, 0));
            d.CancelBtn->click();
        };
        planner->EditStored(edited);
        const auto storedAt = [this](int id) {
            return salon->SqlValue("SELECT date FROM appointment WHERE id = ?", {id}).toString();
        };
        QCOMPARE(storedAt(other), QDateTime(Day, QTime(13, 0)).toString("yyyy-MM-ddTHH:mm:ss.zzz"));
        QCOMPARE(storedAt(edited), QDateTime(Day, QTime(10, 0)).toString("yyyy-MM-ddTHH:mm:ss.zzz"));
        // The other block's write left the half-made edit alone.
        QCOMPARE(salon->SqlValue("SELECT client_id FROM appointment WHERE id = ?", {edited}).toInt(), jansen);
        QVERIFY(planner->EventAt(QDateTime(Day, QTime(10, 0))));
    }
};

// Supplies main() for this test class. The moc file has to be included below because a class with
// Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestAppointmentDialogBooking)
#include "test_appointmentdialog_booking.moc"
