// SPDX-License-Identifier: GPL-3.0-or-later
// The road of one appointment in the real main window: a double click on an
// empty slot, the dialog, OK, the block in the planner and the row in the
// database. With VELTRANO_SCREENSHOT_DIR set (run under xvfb-run with
// QT_QPA_PLATFORM=xcb) it also saves pictures of the dialog floating and docked.

#include "support/DataModuleFixture.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "dialogs/formAppointment.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/TreatmentsPage.h"
#include "mainwindow/formMain.h"
#include "planner/VpDataStore.h"
#include "planner/VpDayPainter.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpMonthView.h"
#include "support/DatabaseLock.h"
#include "support/ScriptedUiServices.h"
#include "support/VisibleWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Books, moves and closes appointments through a real TMain, then compares three places: the
// events in the day view's data store, the rows in the file and the messages collected by the
// scripted services. The double click that opens the dialog returns after the dialog has ended, so
// a test first queues its script on a zero timer and reads the captured results afterwards.
// ShowMainWindow comes after rows and settings have been written, because it loads them into the
// data sets before the window is built.
void Pick(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    QTest::keyClicks(combo, text);
}

// Does nothing unless the folder is named in the environment, so ordinary runs write no files. A
// picture that cannot be saved marks the test as failed, but QVERIFY returns from this helper
// alone and the caller goes on.
void SaveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELTRANO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(widget->grab().save(folder + QLatin1Char('/') + name));
}

} // namespace

class TestAppointmentEndToEnd : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Owns the database and the data module; the main window keeps working on *salon->dm, so this
    // must outlive main.
    std::unique_ptr<TDataModuleFixture> salon;
    // Collects the messages the program shows and hands out the answers a test has queued.
    std::unique_ptr<TScriptedUiServices> ui;
    std::unique_ptr<TMain> main;
    // Row ids given out in init, compared later with the client_id and treatment_id that were
    // stored.
    int jansen = 0;
    int cut = 0;

    void ShowMainWindow()
    {
        // Brings the rows inserted by init and by the test into the data sets before the window
        // reads them.
        QVERIFY(salon->dm->RefreshAll());
        main = std::make_unique<TMain>(*salon->dm);
        main->resize(1200, 800);
        main->show();
        // Mouse positions are worked out from the laid out view, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        main->ShowView(TMain::MainFolder, TMain::AppointmentsItem);
        TVpDayView *view = main->AppointmentsPage()->DayView();
        // Position 3 gives slots of 15 minutes, which the block height check below counts on.
        view->SetGranularity(3);
        view->SetNumDays(1);
        // Scrolls the afternoon into view, so the slots from 14:00 to 16:00 can be clicked.
        view->SetTopHour(12);
    }

    int StoredCount() const { return salon->Count(QStringLiteral("appointment")); }

    // The question asked with text id, or null.
    const TScriptedUiServices::Message *Asked(int textId) const
    {
        // The first message whose whole text matches wins; one with details appended is not found.
        // The pointer leads into ui->messages and is void once that list is cleared or grows.
        for (const auto &message : ui->messages) {
            if (message.text == GetText(textId))
                return &message;
        }
        return nullptr;
    }

    // Opens a new booking on the slot at time, runs script in the open dialog.
    void Book(const std::function<void(TDialogAppointment &)> &script, const QTime &time = QTime(14, 0))
    {
        // The lambda holds script by reference, which works because the double click below does
        // not return before the dialog has ended.
        QTimer::singleShot(0, main.get(), [&] {
            TDialogAppointment *dialog = WaitForVisibleWindow<TDialogAppointment>();
            QVERIFY(dialog);
            script(*dialog);
            // A script that leaves the dialog open would leave the double click waiting, so the
            // dialog is cancelled here. Whatever a test wants to know about the open dialog must
            // be read inside its script.
            if (!dialog->IsClosed())
                dialog->CancelBtn->click();
        });
        QTest::mouseDClick(main->AppointmentsPage()->DayView(), Qt::LeftButton, Qt::NoModifier, SlotPoint(time));
    }

    // A booking for Piet on the 14:00 slot whose OK meets the file locked.
    void BookWhileAnotherConnectionLocksTheFile()
    {
        // The lock is local and ends with this method, so a later attempt to store can succeed.
        TDatabaseLock lock;
        Book([&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            // Taken after the dialog has opened and the client is chosen, so that the store on OK
            // is what fails and not the reading on opening.
            QVERIFY(lock.Hold(salon->path));
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        });
    }

    // Gives the middle of a slot in the first day column. Half a row height is added so the click
    // falls inside the row and not on the line between two rows.
    QPoint SlotPoint(const QTime &time) const
    {
        TVpDayView *view = main->AppointmentsPage()->DayView();
        const TVpDayGeometry g = view->Painter().Geometry(view->PlannerRect());
        const int row = VpTime::RowOfTime(time, view->Granularity());
        return QPoint(g.dayColumns.at(0).center().x(), g.scale.RowToY(row) + g.scale.rowHeight / 2);
    }

private slots:
    void init()
    {
        // The expected descriptions are written out in English, and GetText must give the same
        // language as the window.
        SetLanguageCode(QStringLiteral("E"));
        salon = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(salon->Start(QStringLiteral("salon"), false));
        jansen = salon->AddClient(QStringLiteral("Jansen"), QStringLiteral("Piet"));
        // Category 2 comes back as the category of the planner event.
        salon->AddSpecialist(QStringLiteral("Aalders"), QStringLiteral("Anna"), 2);
        cut = salon->AddTreatment(QStringLiteral("Cut"), 27.50, 45);
        ui = std::make_unique<TScriptedUiServices>();
    }

    void cleanup()
    {
        // The window refers to the data module in salon, so it is taken down before the fixture.
        main.reset();
        ui.reset();
        salon.reset();
    }

    void NewAppointmentFromAnEmptySlot_data()
    {
        QTest::addColumn<QString>("autoBonus");
        QTest::addColumn<bool>("docked");
        QTest::addColumn<int>("points");
        // With AUTO_BONUS at 1 the booking earns the client one point on the card, with 0 none;
        // the two rows also cover the floating and the docked editor.
        QTest::newRow("floating, automatic points") << "1" << false << 1;
        QTest::newRow("docked, no automatic points") << "0" << true << 0;
    }

    void NewAppointmentFromAnEmptySlot()
    {
        QFETCH(QString, autoBonus);
        QFETCH(bool, docked);
        QFETCH(int, points);
        // Written before ShowMainWindow, so the refresh and the window start from this value.
        salon->Sql(QStringLiteral("INSERT OR REPLACE INTO Settings (Setting, Value) VALUES ('AUTO_BONUS', ?)"), {autoBonus});
        ShowMainWindow();
        TVpDayView *view = main->AppointmentsPage()->DayView();
        // The date is taken from the view, so the checks follow the day that was clicked.
        const QDate day = view->Date();

        bool calendarBackAfterwards = false;
        // Queued before the double click, which blocks while the dialog is open.
        QTimer::singleShot(0, main.get(), [&] {
            TDialogAppointment *dialog = WaitForVisibleWindow<TDialogAppointment>();
            QVERIFY(dialog);
            Pick(dialog->ApntName, QStringLiteral("Piet"));
            Pick(dialog->ApntTreatment, QStringLiteral("Cut"));
            Pick(dialog->ApntHairdresser, QStringLiteral("Anna"));
            SaveScreenshot(dialog, QStringLiteral("appointment-floating.png"));
            if (docked) {
                // Docking moves the editor into the main window, yet the same dialog object still
                // owns the OK button clicked below.
                QTest::mouseClick(dialog->FixButton, Qt::LeftButton);
                QVERIFY(dialog->Docked());
                SaveScreenshot(main.get(), QStringLiteral("appointment-docked.png"));
            }
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, SlotPoint(QTime(14, 0)));
        // The calendar panel gives way to a docked editor and has to be visible again once the
        // dialog has ended.
        calendarBackAfterwards = main->findChild<QWidget *>(QStringLiteral("pnlCalText"))->isVisible();

        QVERIFY(!main->AppointmentDialogOpen());
        QVERIFY(calendarBackAfterwards);
        const QList<TVpEvent *> events = view->DataStore()->EventsBetween(day, day);
        QCOMPARE(events.size(), 1);
        TVpEvent *event = events.first();
        // A positive record id shows that the event received its row in the database.
        QVERIFY(event->RecordID() > 0);
        QCOMPARE(event->StartTime(), QDateTime(day, QTime(14, 0)));
        // The 45 minutes come from the treatment Cut, as no duration is typed: 14:00 becomes
        // 14:45.
        QCOMPARE(event->EndTime(), QDateTime(day, QTime(14, 45)));
        QCOMPARE(event->Description(), QStringLiteral("Piet Jansen for Cut (by Anna Aalders)"));
        QCOMPARE(event->Category(), 2);
        QVERIFY(!event->UserField4().isEmpty());

        const TVpDayGeometry geometry = view->Painter().Geometry(view->PlannerRect());
        const QList<TVpDayPainter::TBlock> blocks = view->Painter().Blocks(geometry, events);
        QCOMPARE(blocks.size(), 1);
        // 45 minutes in slots of 15 make a block three rows high.
        QCOMPARE(blocks.first().rect.height(), 3 * geometry.scale.rowHeight);

        const QVariantList id{event->RecordID()};
        QCOMPARE(salon->SqlValue("SELECT client_id FROM appointment WHERE id = ?", id).toInt(), jansen);
        QCOMPARE(salon->SqlValue("SELECT treatment_id FROM appointment WHERE id = ?", id).toInt(), cut);
        QCOMPARE(salon->SqlValue("SELECT duration FROM appointment WHERE id = ?", id).toInt(), 45);
        QCOMPARE(salon->SqlValue("SELECT price FROM appointment WHERE id = ?", id).toDouble(), 27.5);
        QVERIFY(!salon->SqlValue("SELECT time_stamp FROM appointment WHERE id = ?", id).isNull());
        // The sum over no rows is NULL; coalesce makes it 0 for the case without points.
        QCOMPARE(salon->SqlValue("SELECT coalesce(sum(points), 0) FROM clientcard WHERE person_id = ?", {jansen}).toInt(),
                 points);
        QVERIFY(ui->messages.isEmpty());
    }

    void MonthViewClickMovesTheAppointment()
    {
        ShowMainWindow();
        TVpDayView *view = main->AppointmentsPage()->DayView();
        // Up to the 20th the target lies three days ahead and after that three days back, which
        // keeps it inside the month: the 20th gives the 23rd, the 21st gives the 18th.
        const QDate day = view->Date();
        // Another day of the month the calendar shows.
        const QDate target = day.day() > 20 ? day.addDays(-3) : day.addDays(3);
        QDate shownInDialog;
        QTimer::singleShot(0, main.get(), [&] {
            TDialogAppointment *dialog = WaitForVisibleWindow<TDialogAppointment>();
            QVERIFY(dialog);
            Pick(dialog->ApntName, QStringLiteral("Piet"));
            TVpMonthView *month = main->findChild<TVpMonthView *>(QStringLiteral("VpMonthView1"));
            // Clicking a day in the month view while the dialog is open moves the appointment
            // being edited to that day.
            QTest::mouseClick(month, Qt::LeftButton, Qt::NoModifier, month->DayRect(target).center());
            // Read here because the dialog has ended by the time the checks run.
            shownInDialog = dialog->ApntDate->date();
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, SlotPoint(QTime(15, 0)));
        QCOMPARE(shownInDialog, target);
        QCOMPARE(view->Date(), target);
        // The table holds this one row, so no id is needed. The date has moved and the time of
        // 15:00 has stayed.
        QCOMPARE(salon->SqlValue("SELECT date FROM appointment").toString(),
                 QDateTime(target, QTime(15, 0)).toString("yyyy-MM-ddTHH:mm:ss.zzz"));
    }

    void StoredBookingMovedThreeMonthsAheadThroughTheMonthView()
    {
        const QDate today = QDate::currentDate();
        // The empty arguments leave out specialist and treatment. The row must exist before
        // ShowMainWindow loads the data.
        const int id = salon->AddAppointment(jansen, {}, {}, QDateTime(today, QTime(15, 0)), 45);
        ShowMainWindow();
        TVpDayView *view = main->AppointmentsPage()->DayView();
        const QDate target = today.addMonths(3);
        bool stillOpen = false;
        QTimer::singleShot(0, main.get(), [&] {
            TDialogAppointment *dialog = WaitForVisibleWindow<TDialogAppointment>();
            QVERIFY(dialog);
            TVpMonthView *month = main->findChild<TVpMonthView *>(QStringLiteral("VpMonthView1"));
            // Each click takes the calendar one month further, with the dialog open the whole
            // time.
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(month, Qt::LeftButton, Qt::NoModifier, month->NextMonthRect().center());
            // The planner has left the day the event was loaded for, and the dialog must still
            // hold its appointment.
            stillOpen = !dialog->IsClosed() && dialog->Appointment();
            SaveScreenshot(main.get(), QStringLiteral("moved-three-months.png"));
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        // 15:00 is the first row of the stored block, so the double click opens that booking; the
        // count of 1 below shows that no second one was made.
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, SlotPoint(QTime(15, 0)));
        QVERIFY(stillOpen);
        QCOMPARE(view->Date(), target);
        QCOMPARE(StoredCount(), 1);
        QCOMPARE(salon->SqlValue("SELECT date FROM appointment WHERE id = ?", {id}).toString(),
                 QDateTime(target, QTime(15, 0)).toString("yyyy-MM-ddTHH:mm:ss.zzz"));
        // Exactly one event on the new day: the reload must not put a copy from the file beside
        // the edited one.
        QCOMPARE(view->DataStore()->EventsBetween(target, target).size(), 1);
        SaveScreenshot(main.get(), QStringLiteral("stored-three-months-ahead.png"));
        QVERIFY(ui->messages.isEmpty());
    }

    void DockedEditorStandsBesideEveryPage()
    {
        ShowMainWindow();
        QWidget *calendar = main->AppointmentsPage()->CalendarColumn();
        // Measured before docking, to be compared after the release and again after the dialog has
        // ended.
        const int calendarWidth = calendar->width();
        bool besidePage = false;
        int widthAfterRelease = 0;
        Book([&](TDialogAppointment &d) {
            QTest::mouseClick(d.FixButton, Qt::LeftButton);
            main->ShowView(TMain::MainFolder, TMain::TreatmentsItem);
            // Lets the pending layout work run before positions are compared.
            QApplication::processEvents();
            // The editor must hang in the holder around the pages, not in the appointments page,
            // and begin to the right of the splitter; only then does it stay visible when another
            // page is shown.
            besidePage = main->PageControl1->currentWidget() == main->TreatmentsPage()
                         && d.pnlNewAppointment->isVisible()
                         && d.pnlNewAppointment->parentWidget() == main->pnlMainHolder
                         && d.pnlNewAppointment->geometry().left() > main->splTitle->geometry().right();
            SaveScreenshot(main.get(), QStringLiteral("docked-beside-treatments.png"));
            // Back to the appointments page before the release, so the calendar column is measured
            // while its page is showing.
            main->ShowView(TMain::MainFolder, TMain::AppointmentsItem);
            QTest::mouseClick(d.ReleaseButton, Qt::LeftButton);
            QApplication::processEvents();
            widthAfterRelease = calendar->width();
        });
        QVERIFY(besidePage);
        QCOMPARE(widthAfterRelease, calendarWidth);
        QCOMPARE(calendar->width(), calendarWidth);
    }

    void ClosingWhileTheDialogHoldsChanges_data()
    {
        QTest::addColumn<bool>("withClient");
        QTest::addColumn<TUiServices::Answer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("stored");
        // The last column is the number of rows in the file after the attempt to close.
        QTest::newRow("Yes stores and closes") << true << TUiServices::Answer::Yes << true << 1;
        QTest::newRow("Yes without a client: the check keeps both open") << false << TUiServices::Answer::Yes << false << 0;
        QTest::newRow("No discards and closes") << true << TUiServices::Answer::No << true << 0;
        QTest::newRow("Cancel keeps both open") << true << TUiServices::Answer::Cancel << false << 0;
    }

    void ClosingWhileTheDialogHoldsChanges()
    {
        QFETCH(bool, withClient);
        QFETCH(TUiServices::Answer, answer);
        QFETCH(bool, closes);
        QFETCH(int, stored);
        ShowMainWindow();
        bool dialogOpenAfterClose = false;
        Book([&](TDialogAppointment &d) {
            if (withClient)
                Pick(d.ApntName, QStringLiteral("Piet"));
            // The question is asked inside close(), so its answer must be waiting beforehand.
            ui->answers.enqueue(answer);
            main->close();
            // Read before Book cancels a dialog that was left open. That later cancel is also why
            // the rows that keep both open end with nothing stored.
            dialogOpenAfterClose = !d.IsClosed();
        });
        const TScriptedUiServices::Message *question = Asked(Txt::EditedAppointmentNotStored);
        QVERIFY(question);
        QCOMPARE(question->buttons, TUiServices::Buttons::YesNoCancel);
        QCOMPARE(dialogOpenAfterClose, !closes);
        // The window may go only after the dialog's own event loop has unwound, so the check is
        // repeated for a while.
        QTRY_COMPARE(main->isVisible(), !closes);
        QCOMPARE(StoredCount(), stored);
    }

    void FailedStoreIsShownAndAskedAboutBeforeClosing_data()
    {
        QTest::addColumn<TUiServices::Answer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("stored");
        QTest::newRow("Yes stores it again, then closes") << TUiServices::Answer::Yes << true << 1;
        QTest::newRow("No closes without it") << TUiServices::Answer::No << true << 0;
        QTest::newRow("Cancel keeps the window open") << TUiServices::Answer::Cancel << false << 0;
    }

    void FailedStoreIsShownAndAskedAboutBeforeClosing()
    {
        QFETCH(TUiServices::Answer, answer);
        QFETCH(bool, closes);
        QFETCH(int, stored);
        ShowMainWindow();
        TVpDayView *view = main->AppointmentsPage()->DayView();
        BookWhileAnotherConnectionLocksTheFile();
        QCOMPARE(ui->messages.size(), 1);
        // A copy, because the message list is cleared further down.
        const QString message = ui->messages.first().text;
        QVERIFY2(message.startsWith(GetText(Txt::AppointmentNotStored)), qPrintable(message));
        // The database's own reason must come after the fixed text, so its position has to be
        // greater than that text's length.
        QVERIFY2(message.indexOf(QStringLiteral("database is locked")) > GetText(Txt::AppointmentNotStored).size(),
                 qPrintable(message));
        const QDate day = view->Date();
        QCOMPARE(view->DataStore()->EventsBetween(day, day).size(), 1);
        TVpEvent *event = view->DataStore()->EventsBetween(day, day).first();
        // The failed booking stays in the planner, marked as not stored, while the file has no row
        // for it.
        QVERIFY(event->NotStored());
        QCOMPARE(StoredCount(), 0);
        SaveScreenshot(main.get(), QStringLiteral("not-stored.png"));

        // A refresh reloads from the file, where this booking is missing; the same event object
        // has to survive it.
        main->actRefresh->trigger();
        QVERIFY(view->DataStore()->Contains(event));
        QVERIFY(event->NotStored());
        // Clears the message about the failed store, so that Asked looks at what closing brings
        // up.
        ui->messages.clear();
        ui->answers.enqueue(answer);
        // The lock is gone by now, so the answer Yes can store the booking and the count becomes
        // 1.
        main->close();
        QVERIFY(Asked(Txt::SomeAppointmentsNotStored));
        QTRY_COMPARE(main->isVisible(), !closes);
        QCOMPARE(StoredCount(), stored);
    }

    // Deleted at another desk while its dialog is open here: OK says so,
    // with what was typed, and leaves nothing in the planner to store again.
    void DeletedElsewhereWhileOpenHere()
    {
        ShowMainWindow();
        Book([&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        });
        QCOMPARE(StoredCount(), 1);
        ui->messages.clear();
        // The 14:00 slot now holds the block booked above, so this double click opens the stored
        // appointment.
        Book([&](TDialogAppointment &d) {
            // Deletes the row after the dialog has read it, so the loss comes to light at OK.
            salon->SqlAtAnotherDesk(QStringLiteral("DELETE FROM appointment"));
            d.ApntNote->setPlainText(QStringLiteral("Wants the late slot next time"));
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        });
        QCOMPARE(StoredCount(), 0);
        QCOMPARE(ui->messages.size(), 1);
        const QString message = ui->messages.first().text;
        // The headline, a line break and then the start of the second text; its first 40
        // characters are enough to recognise it.
        QVERIFY2(message.startsWith(GetText(Txt::AppointmentNotStored) + QLatin1Char('\n')
                                    + GetText(Txt::DeletedElsewhereNotStored).left(40)),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Wants the late slot next time")), qPrintable(message));
        // The row no longer exists, so the message must not offer to store the appointment again.
        QVERIFY2(!message.contains(GetText(Txt::StoreAgain)), qPrintable(message));
        TVpCustomDataStore *store = main->AppointmentsPage()->DayView()->DataStore();
        const QDate day = main->AppointmentsPage()->DayView()->Date();
        QVERIFY(store->EventsBetween(day, day).isEmpty());
        QVERIFY(store->NotStoredEvents().isEmpty());
    }

    void FailedBookingIsStoredAgainOnlyWhenAsked()
    {
        ShowMainWindow();
        TVpDayView *view = main->AppointmentsPage()->DayView();
        BookWhileAnotherConnectionLocksTheFile();
        // The booking that just failed is still the active event, which gives the test its
        // pointer.
        TVpEvent *event = view->ActiveEvent();
        QVERIFY(event && event->NotStored());
        // Booked once more meanwhile: that booking is stored, the first is not retried unasked.
        Book([&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        }, QTime(16, 0));
        // One row, the 16:00 booking; the failed one was not written along with it.
        QCOMPARE(StoredCount(), 1);
        QVERIFY(event->NotStored());
        // The second booking took over the selection, and the menu action works on the active
        // event.
        view->SetActiveEvent(event);
        auto *storeAgain = view->PopupMenu()->findChild<QAction *>(QStringLiteral("actStoreAgain"));
        QVERIFY(storeAgain);
        QVERIFY(storeAgain->isVisible());
        QCOMPARE(storeAgain->text(), GetText(Txt::StoreAgain));
        storeAgain->trigger();
        QVERIFY(!event->NotStored());
        QVERIFY(event->RecordID() > 0);
        // The action is offered for an event that is not stored and disappears once the store
        // succeeds.
        QVERIFY(!storeAgain->isVisible());
        QCOMPARE(StoredCount(), 2);
        // The 14:00 booking must be in the file exactly once after the second attempt.
        QCOMPARE(salon->SqlValue("SELECT count(*) FROM appointment WHERE date = ?",
                              {QDateTime(view->Date(), QTime(14, 0)).toString("yyyy-MM-ddTHH:mm:ss.zzz")}).toInt(), 1);
        ui->messages.clear();
        // With nothing left unstored, closing asks no question.
        main->close();
        QVERIFY(ui->messages.isEmpty());
        QVERIFY(!main->isVisible());
    }
};

// Creates the QApplication and runs the private slots; the moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAppointmentEndToEnd)
#include "test_appointment_endtoend.moc"
