// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DataModuleFixture.h"

#include "dialogs/formAppointment.h"
#include "dialogs/formFilterApp.h"
#include "planner/VpControlLink.h"
#include "planner/VpDayPainter.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "base/Catalogue.h"
#include "support/DatabaseLock.h"
#include "support/ScriptedUiServices.h"
#include "widgets/ButtonComps.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Runs the appointment dialog against a small copy of its surroundings instead of the main window.
// TPlanner feeds the module's appointments through a data store and control link to a day view,
// and lends the dialog its widgets and handlers through Host. A test sets planner->script and then
// calls NewAt or EditStored; the view calls back into Edit, which runs the dialog with the script
// inside it and returns when the dialog has ended. Values captured by the script are checked after
// that, next to the planner's store, the rows in the file and the messages.
const QDate Day(2026, 3, 10);
constexpr int SlotsPerHour = 4;  // granularity position 3: 15 minutes

// The parts of the main window the appointment dialog works with: the day
// view on its data store and control link, the calendar column with its
// splitter, and the holder the docked editor goes into.
struct TPlanner
{
    // Parent of the layout, view, splitter and calendar below, which is why those raw pointers are
    // not deleted here.
    QWidget window;
    QHBoxLayout *holderLayout = new QHBoxLayout(&window);
    TVpDayView *view = new TVpDayView(&window);
    QWidget *splitter = new QWidget(&window);
    QWidget *calendar = new QWidget(&window);
    TVpFlexDataStore store;
    TVpControlLink link;
    // The dialog receives the addresses of these three hooks and puts its own handlers in them
    // while it is open, so they must stay in place during an edit.
    std::function<void(int)> clientHook;
    std::function<void(int)> specialistHook;
    std::function<void()> treatmentHook;
    // When set, the editor docks here instead (as in the main window, where
    // the planner and the calendar column share one splitter).
    QSplitter *dockSplitter = nullptr;
    // Points to the editor on the stack of Edit and is null outside that call.
    TDialogAppointment *dialog = nullptr;
    // Runs inside the open dialog; it may capture a test's locals by reference, since the call
    // that opens the dialog waits for its end.
    std::function<void(TDialogAppointment &)> script;
    // Counts the attempts to edit, including one where the dialog never appears.
    int dialogsOpened = 0;

    explicit TPlanner(TDataModule1 &data)
    {
        holderLayout->addWidget(view, 1);
        holderLayout->addWidget(splitter);
        holderLayout->addWidget(calendar);
        splitter->setFixedWidth(9);
        calendar->setFixedWidth(174);
        store.SetEventsDataSet(&data.Appointments);
        using F = TVpEventField;
        // The tests read events through this mapping: UserField0 is the client id, UserField3 the
        // duration and UserField4 the time stamp, each as text.
        store.EventMappings = {
            {"id", F::RecordID}, {"date", F::StartTime}, {"end_time", F::EndTime, true},
            {"Description", F::Description, true}, {"ResourceId", F::ResourceID}, {"note", F::Note},
            {"EmployeeCategory", F::Category, true}, {"client_id", F::UserField0},
            {"employee_id", F::UserField1}, {"treatment_id", F::UserField2}, {"duration", F::UserField3},
            {"time_stamp", F::UserField4, true}, {"price", F::UserField5}};
        store.SetDate(Day);
        store.SetResourceID(1);
        link.SetDataStore(&store);
        view->SetControlLink(&link);
        view->SetGranularity(3);
        view->SetNumDays(1);
        // Needed by the test that drags blocks while the dialog is open.
        view->SetDraggingAllowed(true);
        // New and existing events both come to Edit this way. The lambda captures this, so a
        // TPlanner must not be moved; the tests hold it in a unique_ptr.
        view->OnOwnerEditEvent = [this](TVpDayView &, TVpEvent &event) { return Edit(event); };
        window.resize(900, 600);
        // isVisible() on the calendar and the splitter can be true only while their window is
        // shown.
        window.show();
    }

    // Put together anew for each edit, so a dockSplitter that a test sets after construction still
    // counts.
    TAppointmentHost Host()
    {
        TAppointmentHost host;
        host.DayView = view;
        host.CalendarColumn = calendar;
        host.CalendarSplitter = splitter;
        host.MainHolder = &window;
        // Here the calendar is the second widget of one QSplitter, which brings its own handle, so
        // there is no separate splitter widget to hide.
        if (dockSplitter) {
            host.MainHolder = dockSplitter;
            host.CalendarColumn = dockSplitter->widget(1);
            host.CalendarSplitter = nullptr;
        }
        host.ClientContactChanged = &clientHook;
        host.SpecialistContactChanged = &specialistHook;
        host.TreatmentDblClick = &treatmentHook;
        return host;
    }

    // What the main window's owner edit does, with the script driving the
    // open dialog; a script that does not end the dialog leaves it cancelled.
    bool Edit(TVpEvent &event)
    {
        // Lives on the stack and is gone when Edit returns; a script must copy what it wants to
        // keep.
        TDialogAppointment editor(Host(), &window);
        editor.PlannerStore = &store;
        dialog = &editor;
        ++dialogsOpened;
        // The editor is the timer's context object. If the dialog refuses to open and the editor
        // is destroyed first, the script is not run.
        QTimer::singleShot(0, &editor, [this, &editor] {
            // A docked editor hides its dialog, so either state counts as open.
            if (!QTest::qWaitFor([&] { return editor.isVisible() || editor.Docked(); }))
                return;
            // Focus moves between its boxes only in the active window.
            if (editor.isVisible()) {
                editor.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&editor));
            }
            if (script)
                script(editor);
            if (!editor.IsClosed())
                editor.CancelBtn->click();
        });
        // Blocks until the dialog has ended; the timer above fires in the meantime.
        const bool accepted = editor.EditAppointment(&event);
        dialog = nullptr;
        return accepted;
    }

    void NewAt(int hour, int minute = 0)
    {
        // Rows count from midnight: 10:30 is 10 * 4 + 30 / 15 = row 42. Minutes are rounded down
        // to a whole quarter.
        view->SelectSlot(Day, hour * SlotsPerHour + minute / 15);
        // Leads through OnOwnerEditEvent to Edit, so the call returns after the dialog has ended.
        view->AddEventAtSelection();
    }

    void EditStored(int recordId)
    {
        // The event must already be in the store, so tests that insert a row call RefreshEvents
        // first. An unknown id would leave the active event as it was.
        for (TVpEvent *event : store.Events()) {
            if (event->RecordID() == recordId)
                view->SetActiveEvent(event);
        }
        view->EditActiveEvent();
    }

    // The centre of the slot at time on the day shown first.
    QPoint SlotPoint(const QTime &time) const
    {
        // The geometry is worked out anew on each call, so it follows the current scroll position
        // and window size.
        const TVpDayGeometry g = view->Painter().Geometry(view->PlannerRect());
        const int row = VpTime::RowOfTime(time, view->Granularity());
        return QPoint(g.dayColumns.at(0).center().x(), g.scale.RowToY(row) + g.scale.rowHeight / 2);
    }

    void Drag(const QTime &from, const QTime &to)
    {
        const auto mouse = [this](QEvent::Type type, const QPoint &point, Qt::MouseButtons buttons) {
            QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
            // Sent straight to the view, so the drag needs neither a real cursor nor the window in
            // front.
            QApplication::sendEvent(view, &event);
        };
        mouse(QEvent::MouseButtonPress, SlotPoint(from), Qt::LeftButton);
        // A short first move gets the drag going before the jump to the target slot.
        mouse(QEvent::MouseMove, SlotPoint(from) + QPoint(0, 10), Qt::LeftButton);
        mouse(QEvent::MouseMove, SlotPoint(to), Qt::LeftButton);
        // On release the button is no longer among those held down, hence NoButton.
        mouse(QEvent::MouseButtonRelease, SlotPoint(to), Qt::NoButton);
    }

    TVpEvent *EventAt(const QDateTime &start) const
    {
        // Compares the exact start time and returns the first match; of two bookings that start
        // together it finds just one.
        for (TVpEvent *event : store.Events()) {
            if (event->StartTime() == start)
                return event;
        }
        return nullptr;
    }
};

void Pick(QComboBox *combo, const QString &text)
{
    // The typed letters choose an entry, so a few of them are enough: Piet finds Piet Jansen.
    combo->setFocus();
    QTest::keyClicks(combo, text);
}

void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Typing replaces the selected text. An empty text types nothing and would leave the old
    // value, so tests that empty a box press Delete instead.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestAppointmentDialog : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Declared before planner, whose store works on this fixture's data module.
    std::unique_ptr<TDataModuleFixture> salon;
    std::unique_ptr<TScriptedUiServices> ui;
    std::unique_ptr<TPlanner> planner;
    // Row ids given out in init for the clients, the specialist and the treatments.
    int jansen = 0, pieters = 0, anna = 0, cut = 0, colour = 0, perm = 0;
    // Takes the default locale when the test object is created, for cleanup to put back.
    QLocale locale;

    int StoredCount() const { return salon->Count(QStringLiteral("appointment")); }

private slots:
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        salon = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(salon->Start(QStringLiteral("salon"), false));
        jansen = salon->AddClient(QStringLiteral("Jansen"), QStringLiteral("Piet"));
        pieters = salon->AddClient(QStringLiteral("Pieters"), QStringLiteral("Mia"));
        // Category 4 must come back as the event's category once Anna is chosen.
        anna = salon->AddSpecialist(QStringLiteral("Aalders"), QStringLiteral("Anna"), 4);
        cut = salon->AddTreatment(QStringLiteral("Cut"), 27.50, 45);
        colour = salon->AddTreatment(QStringLiteral("Colour"), 60, 90);
        perm = salon->AddTreatment(QStringLiteral("Perm"), 1234.56, 120);
        ui = std::make_unique<TScriptedUiServices>();
        // After the inserts and before the planner is built, so its data sets start out filled.
        // Appointments added later need store.RefreshEvents().
        QVERIFY(salon->dm->RefreshAll());
        planner = std::make_unique<TPlanner>(*salon->dm);
    }

    void cleanup()
    {
        // The price test changes the default locale for the whole process, and the next test must
        // not inherit that.
        QLocale::setDefault(locale);
        // The planner's store reads the module's Appointments, so it goes before the fixture.
        planner.reset();
        ui.reset();
        salon.reset();
    }

    void NewAppointmentShowsThirtyMinutesLive()
    {
        QDate shownDate;
        QTime shownTime;
        QString shownDuration;
        QDateTime start, end;
        planner->script = [&](TDialogAppointment &d) {
            shownDate = d.ApntDate->date();
            shownTime = d.ApntTime->time();
            shownDuration = d.ApntDuration->text();
            start = d.Appointment()->StartTime();
            end = d.Appointment()->EndTime();
            // The new event is already in the planner's store while the dialog is open, before
            // anything is written to the file.
            QVERIFY(planner->store.EventsBetween(Day, Day).contains(d.Appointment()));
            d.CancelBtn->click();
        };
        planner->NewAt(14);
        QCOMPARE(shownDate, Day);
        QCOMPARE(shownTime, QTime(14, 0));
        QCOMPARE(shownDuration, QStringLiteral("30"));
        QCOMPARE(start, QDateTime(Day, QTime(14, 0)));
        QCOMPARE(end, QDateTime(Day, QTime(14, 30)));
        QVERIFY(planner->store.Events().isEmpty());  // cancelled: dropped
        QCOMPARE(StoredCount(), 0);
    }

    void TreatmentTakesOverDurationAndPrice()
    {
        QString duration, price, description;
        QDateTime end;
        int category = -1;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            // Choosing the treatment fills in 45 minutes and 27.50, neither of which is typed: the
            // end moves from the default 14:30 to 14:45.
            Pick(d.ApntTreatment, QStringLiteral("Cut"));
            Pick(d.ApntHairdresser, QStringLiteral("Anna"));
            duration = d.ApntDuration->text();
            price = d.AptnPrice->text();
            end = d.Appointment()->EndTime();
            description = d.Appointment()->Description();
            category = d.Appointment()->Category();
            d.OKBtn->click();
        };
        planner->NewAt(14);
        QCOMPARE(duration, QStringLiteral("45"));
        QCOMPARE(price, QStringLiteral("27.50"));
        QCOMPARE(end, QDateTime(Day, QTime(14, 45)));
        QCOMPARE(description, QStringLiteral("Piet Jansen for Cut (by Anna Aalders)"));
        QCOMPARE(category, 4);
        QCOMPARE(salon->SqlValue("SELECT duration FROM appointment").toInt(), 45);
        QCOMPARE(salon->SqlValue("SELECT price FROM appointment").toDouble(), 27.5);
        QCOMPARE(salon->SqlValue("SELECT treatment_id FROM appointment").toInt(), cut);
    }

    void ChecksKeepTheDialogOpen_data()
    {
        QTest::addColumn<bool>("withClient");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("textId");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no client") << false << "30" << 794 << "ApntName";
        QTest::newRow("duration 0") << true << "0" << 795 << "ApntDuration";
        QTest::newRow("duration empty") << true << "" << 795 << "ApntDuration";
        QTest::newRow("duration negative") << true << "-5" << 795 << "ApntDuration";
        // A day has 1440 minutes, so 1441 is the first value over the limit.
        QTest::newRow("duration over a day") << true << "1441" << 795 << "ApntDuration";
        QTest::newRow("duration longer than the box") << true << "99999" << 795 << "ApntDuration";
        // Text that is no number gets a message of its own, different from the one for a number
        // out of range.
        QTest::newRow("duration not a number") << true << "4x" << 3101 << "ApntDuration";
    }

    void ChecksKeepTheDialogOpen()
    {
        QFETCH(bool, withClient);
        QFETCH(QString, duration);
        QFETCH(int, textId);
        QFETCH(QString, focus);
        bool stillOpen = false;
        QString focused;
        planner->script = [&](TDialogAppointment &d) {
            if (withClient)
                Pick(d.ApntName, QStringLiteral("Piet"));
            d.ApntDuration->setFocus();
            d.ApntDuration->selectAll();
            // keyClicks with an empty text presses no key, so the selected text is removed with
            // Delete.
            if (duration.isEmpty())
                QTest::keyClick(d.ApntDuration, Qt::Key_Delete);
            else
                QTest::keyClicks(d.ApntDuration, duration);
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
            stillOpen = !d.IsClosed() && d.isVisible();
            // The check moves the focus to the box at fault; its object name is compared with the
            // last column.
            focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
            d.CancelBtn->click();
        };
        planner->NewAt(9);
        QVERIFY(stillOpen);
        // One beep and one message per refused OK.
        QCOMPARE(ui->beeps, 1);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().caption, GetText(776));
        QCOMPARE(ui->messages.first().text, GetText(textId));
        QCOMPARE(ui->messages.first().icon, TUiServices::Icon::Error);
        QCOMPARE(focused, focus);
        QCOMPARE(StoredCount(), 0);
    }

    void PriceKeepsEveryDigit_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");  // empty: the treatment's price
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
        QTest::newRow("taken over") << us << "" << "1,234.56" << 1234.56;
        QTest::newRow("taken over, Dutch") << nl << "" << "1.234,56" << 1234.56;
        QTest::newRow("typed with cents") << us << "1234.56" << "1,234.56" << 1234.56;
        QTest::newRow("typed with groups") << us << "1,234.50" << "1,234.50" << 1234.5;
        // The only separator is read as the decimal one, even where the locale groups with it:
        // 25,50 is 25.50 and not 2550.
        QTest::newRow("decimal comma, point locale") << us << "25,50" << "25.50" << 25.5;
        QTest::newRow("decimal point, comma locale") << nl << "25.50" << "25,50" << 25.5;
        // The dash is a mark for the test to empty the box; it is not typed.
        QTest::newRow("emptied") << us << "-" << "" << 0.0;
    }

    void PriceKeepsEveryDigit()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        // Set before the dialog opens, so the price is shown and read in this locale.
        QLocale::setDefault(locale);
        QString shownAfterTab;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            Pick(d.ApntTreatment, QStringLiteral("Perm"));
            if (typed == QLatin1String("-")) {
                d.AptnPrice->setFocus();
                d.AptnPrice->selectAll();
                QTest::keyClick(d.AptnPrice, Qt::Key_Delete);
            } else if (!typed.isEmpty()) {
                TypeInto(d.AptnPrice, typed);
            }
            // Leaving the box writes the price out again in the locale's form, so 1234.56 becomes
            // 1,234.56.
            QTest::keyClick(d.AptnPrice, Qt::Key_Tab);
            shownAfterTab = d.AptnPrice->text();
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        };
        planner->NewAt(9);
        QCOMPARE(shownAfterTab, shown);
        QVERIFY(ui->messages.isEmpty());
        QCOMPARE(StoredCount(), 1);
        // An emptied price is read as 0, whether the column holds NULL or a number.
        QCOMPARE(salon->SqlValue("SELECT coalesce(price, 0) FROM appointment").toDouble(), stored);
    }

    void UnreadableEntryNeverBlocksCancel_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");
        // Two boxes and three ways to leave them make six rows.
        for (const char *field : {"ApntDuration", "AptnPrice"}) {
            const QString typed = QLatin1String(field) == QLatin1String("ApntDuration") ? "4x" : "2x,50";
            QTest::addRow("%s, Cancel clicked", field) << field << typed << "click";
            QTest::addRow("%s, Tab then Cancel", field) << field << typed << "tab";
            QTest::addRow("%s, Escape", field) << field << typed << "escape";
        }
    }

    void UnreadableEntryNeverBlocksCancel()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        const QDateTime start(Day, QTime(10, 0));
        const int id = salon->AddAppointment(jansen, anna, cut, start, 30);
        // The row was added after init, so the store has to load it before it can be edited.
        planner->store.RefreshEvents();
        bool closed = false;
        planner->script = [&](TDialogAppointment &d) {
            auto *edit = d.findChild<QLineEdit *>(field);
            TypeInto(edit, typed);
            // The tab case goes on to click Cancel as well; escape alone ends the dialog without
            // that click.
            if (leave == QLatin1String("tab"))
                QTest::keyClick(edit, Qt::Key_Tab);
            if (leave == QLatin1String("escape"))
                QTest::keyClick(edit, Qt::Key_Escape);
            else
                QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
            closed = d.IsClosed();
        };
        planner->EditStored(id);
        QVERIFY(closed);
        QVERIFY(ui->messages.isEmpty());
        QCOMPARE(ui->beeps, 0);
        TVpEvent *event = planner->EventAt(start);
        QVERIFY(event);
        // Both the planner's event and the row still have the 30 minutes from before the edit.
        QCOMPARE(event->UserField3(), QStringLiteral("30"));
        QCOMPARE(salon->SqlValue("SELECT duration FROM appointment WHERE id = ?", {id}).toInt(), 30);
    }

    void UnreadableEntryIsReportedOnceOnOk_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("textId");
        QTest::newRow("duration") << "E" << "ApntDuration" << "4x" << 3101;
        QTest::newRow("duration, Dutch") << "N" << "ApntDuration" << "4x" << 3101;
        QTest::newRow("price") << "E" << "AptnPrice" << "abc" << 3100;
        // Several commas leave no single reading as a number, so this must be refused rather than
        // guessed.
        QTest::newRow("price, Dutch") << "N" << "AptnPrice" << "1,2,3" << 3100;
    }

    void UnreadableEntryIsReportedOnceOnOk()
    {
        QFETCH(QString, language);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, textId);
        // Changed after init, which sets the language back to E for the next test.
        SetLanguageCode(language);
        bool stillOpen = false;
        QString focused;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            auto *edit = d.findChild<QLineEdit *>(field);
            TypeInto(edit, typed);
            // The box is left once with Tab and then OK is pressed, yet a single beep and message
            // are allowed: leaving the box must stay silent.
            QTest::keyClick(edit, Qt::Key_Tab);
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
            stillOpen = !d.IsClosed();
            focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        };
        planner->NewAt(9);
        QVERIFY(stillOpen);
        QCOMPARE(ui->beeps, 1);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().caption, GetText(776));
        QCOMPARE(ui->messages.first().text, GetText(textId));
        // Comparing with GetText cannot show whether the language has the text, so the catalogue
        // is asked directly.
        QVERIFY(CatalogueHasEntry(language, textId));
        QCOMPARE(focused, field);
        QCOMPARE(StoredCount(), 0);
    }

    void DialogThatCannotReadItsRecordDoesNotOpen_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new appointment") << false;
        QTest::newRow("stored appointment") << true;
    }

    void DialogThatCannotReadItsRecordDoesNotOpen()
    {
        QFETCH(bool, existing);
        const QDateTime start(Day, QTime(10, 0));
        const int id = salon->AddAppointment(jansen, {}, {}, start, 30);
        planner->store.RefreshEvents();
        bool shown = false;
        // Runs only if the dialog really appears, which makes it the proof that it did not.
        planner->script = [&](TDialogAppointment &) { shown = true; };
        TDatabaseLock lock;
        // Held from before the opening, so the dialog fails while reading its record.
        QVERIFY(lock.Hold(salon->path));
        if (existing)
            planner->EditStored(id);
        else
            planner->NewAt(14);
        // Released before the checks, because StoredCount reads the same file.
        lock.Release();
        // The edit was attempted once even though no dialog was shown.
        QCOMPARE(planner->dialogsOpened, 1);
        QVERIFY(!shown);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().icon, TUiServices::Icon::Error);
        QVERIFY(ui->messages.first().text.contains(QStringLiteral("locked")));
        QList<int> left;
        for (const TVpEvent *event : planner->store.Events())
            left.append(event->RecordID());
        // The event made for the new booking has been dropped again, and the stored one remains
        // alone in the planner.
        QCOMPARE(left, QList<int>{id});
        QCOMPARE(planner->EventAt(start)->UserField3(), QStringLiteral("30"));
        QCOMPARE(StoredCount(), 1);
    }

    void UnknownClientNameChoosesNoOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no such name") << "Zorro";
        QTest::newRow("first letters of nobody") << "Q";
        // Begins with a full known name and has one letter too many, so a match on the beginning
        // must not choose Piet.
        QTest::newRow("a known name, then more") << "Piet Jansenn";
    }

    void UnknownClientNameChoosesNoOne()
    {
        QFETCH(QString, typed);
        QString chosen;
        planner->script = [&](TDialogAppointment &d) {
            d.ApntName->setFocus();
            QTest::keyClicks(d.ApntName, typed);
            chosen = d.ApntName->currentText();
            // Enter asks for OK; with no client chosen the check refuses it, and Edit cancels the
            // dialog afterwards.
            QTest::keyClick(d.ApntName, Qt::Key_Return);
        };
        planner->NewAt(9);
        QCOMPARE(StoredCount(), 0);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().text, GetText(794));
    }

    void TypedDurationCountsAtOnce_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("OK button") << false;
        QTest::newRow("Enter") << true;
    }

    void TypedDurationCountsAtOnce()
    {
        QFETCH(bool, byEnter);
        bool accepted = false;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Mia"));
            TypeInto(d.ApntDuration, QStringLiteral("90"));
            // Neither way moves the focus out of the duration box first, since click() does not
            // take the focus. The 90 must be read from the box at OK.
            if (byEnter)
                QTest::keyClick(d.ApntDuration, Qt::Key_Return);
            else
                d.OKBtn->click();
            accepted = d.IsClosed();
        };
        planner->NewAt(10, 30);
        QVERIFY(accepted);
        TVpEvent *event = planner->EventAt(QDateTime(Day, QTime(10, 30)));
        QVERIFY(event);
        QVERIFY(event->RecordID() > 0);
        // 10:30 plus the typed 90 minutes is 12:00.
        QCOMPARE(event->EndTime(), QDateTime(Day, QTime(12, 0)));
        QCOMPARE(salon->SqlValue("SELECT duration FROM appointment WHERE id = ?", {event->RecordID()}).toInt(), 90);
        QCOMPARE(salon->SqlValue("SELECT client_id FROM appointment WHERE id = ?", {event->RecordID()}).toInt(), pieters);
        // The time stamp has to be in the file and also in the planner's event, without a reload
        // by the test.
        QVERIFY(!salon->SqlValue("SELECT time_stamp FROM appointment WHERE id = ?", {event->RecordID()}).isNull());
        QVERIFY(!event->UserField4().isEmpty());
    }

    void CancelRestoresAMovedAppointmentAndWritesNothing()
    {
        const QDateTime start(Day, QTime(10, 0));
        const int id = salon->AddAppointment(jansen, anna, cut, start, 30);
        planner->store.RefreshEvents();
        // Joins date, client and duration into one text, so a single comparison shows whether the
        // row changed.
        const QVariant storedBefore = salon->SqlValue("SELECT date || '|' || client_id || '|' || duration FROM appointment");
        TVpEvent *event = planner->EventAt(start);
        QVERIFY(event);
        const QString descriptionBefore = event->Description();
        QDate plannerWhileMoved;
        QDateTime startWhileMoved;
        planner->script = [&](TDialogAppointment &d) {
            d.ApntDate->setFocus();
            // The planner follows the date box, so the day view and the event go from 10 to 20
            // March while the dialog is open.
            d.ApntDate->setDate(Day.addDays(10));
            Pick(d.ApntName, QStringLiteral("Mia"));
            TypeInto(d.ApntDuration, QStringLiteral("60"));
            QTest::keyClick(d.ApntDuration, Qt::Key_Tab);
            plannerWhileMoved = planner->view->Date();
            startWhileMoved = d.Appointment()->StartTime();
            // Escape is pressed in the note box, so it must cancel from there too.
            QTest::keyClick(d.ApntNote, Qt::Key_Escape);
        };
        planner->EditStored(id);
        QCOMPARE(startWhileMoved, QDateTime(Day.addDays(10), QTime(10, 0)));
        QCOMPARE(plannerWhileMoved, Day.addDays(10));
        // The same event object gets its old values back; no reload takes place in this test.
        QCOMPARE(event->StartTime(), start);
        QCOMPARE(event->EndTime(), start.addSecs(30 * 60));
        QCOMPARE(event->UserField0(), QString::number(jansen));
        QCOMPARE(event->UserField3(), QStringLiteral("30"));
        QCOMPARE(event->Description(), descriptionBefore);
        // Nothing may be left marked as changed, or a later write could still store the cancelled
        // edit.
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
    // With 90 minutes Piet's 13:00 appointment runs to 14:30, half an hour into Mia's. The
    // question names the specialist and the times of the booking in the way.
    void DoubleBookingAsksOnOk()
    {
        QFETCH(bool, lengthen);
        QFETCH(bool, yes);
        salon->AddAppointment(pieters, anna, cut, QDateTime(Day, QTime(14, 0)), 45);
        // The id is used in the lengthening cases alone; for a new booking it stays 0 and no such
        // row exists.
        const int piet = lengthen ? salon->AddAppointment(jansen, anna, cut, QDateTime(Day, QTime(13, 0)), 30) : 0;
        planner->store.RefreshEvents();
        // Queued before the dialog opens, because the question comes up inside the click on OK.
        ui->answers.enqueue(yes ? TUiServices::Answer::Yes : TUiServices::Answer::No);
        bool openAfterAnswer = false;
        planner->script = [&](TDialogAppointment &d) {
            if (lengthen) {
                TypeInto(d.ApntDuration, QStringLiteral("90"));
            } else {
                Pick(d.ApntName, QStringLiteral("Piet"));
                Pick(d.ApntHairdresser, QStringLiteral("Anna"));
            }
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
            // After No the dialog stays open and Edit then cancels it, so the row keeps 30 minutes
            // or the count stays at 1.
            openAfterAnswer = !d.IsClosed();
        };
        if (lengthen)
            planner->EditStored(piet);
        else
            planner->NewAt(14, 30);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().caption, GetText(3501));
        QCOMPARE(ui->messages.first().text, GetText(3500).arg("Anna Aalders", "14:00", "14:45"));
        QCOMPARE(ui->messages.first().buttons, TUiServices::Buttons::YesNo);
        QCOMPARE(openAfterAnswer, !yes);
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
        // Overlaps Mia's booking in time, but without a specialist nobody is booked twice.
        QTest::newRow("no specialist") << QString() << 14 << 30;
        // 14:00 plus 45 minutes is 14:45: starting at the very minute the other ends is no
        // overlap.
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
        // Mia's booking and the new one.
        QCOMPARE(StoredCount(), 2);
    }

    // Piet and Mia both stand with Anna at 14:00 in the file already. An edit that touches neither
    // the time nor the specialist must not raise the question for them.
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
        // The view shows one day, so the arrow key moves one day; through the link the test jumps
        // three.
        const QDate target = byKey ? Day.addDays(1) : Day.addDays(3);
        QDate shownDate;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            if (byKey) {
                // The day view has to have the focus for the arrow key, although the dialog is
                // still open.
                planner->view->setFocus();
                QTest::keyClick(planner->view, Qt::Key_Right);
            } else {
                // Goes through the shared link, as a click in the month view would; view, event
                // and date box must all follow.
                planner->link.SetDate(target);
            }
            shownDate = d.ApntDate->date();
            d.OKBtn->click();
        };
        planner->NewAt(15);
        QCOMPARE(shownDate, target);
        // The event has moved to the new day and kept its time of 15:00.
        QVERIFY(planner->EventAt(QDateTime(target, QTime(15, 0))));
        QCOMPARE(salon->SqlValue("SELECT date FROM appointment").toString(),
                 QDateTime(target, QTime(15, 0)).toString("yyyy-MM-ddTHH:mm:ss.zzz"));
    }

    void DockedEditorStoresOnOkAndGivesTheCalendarBack()
    {
        bool calendarHiddenWhileDocked = false, inMainWindow = false, dialogHidden = false;
        planner->script = [&](TDialogAppointment &d) {
            QTest::mouseClick(d.FixButton, Qt::LeftButton);
            calendarHiddenWhileDocked = planner->calendar->isHidden() && planner->splitter->isHidden();
            // window() gives the top level window around the panel, which shows that the panel was
            // moved there and not just displayed.
            inMainWindow = d.pnlNewAppointment->window() == &planner->window;
            // While docked the dialog itself is hidden, and the two buttons change places: Release
            // shows and Fix does not.
            dialogHidden = !d.isVisible() && d.ReleaseButton->isVisible() && !d.FixButton->isVisible();
            Pick(d.ApntName, QStringLiteral("Piet"));
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        };
        planner->NewAt(11);
        QVERIFY(calendarHiddenWhileDocked);
        QVERIFY(inMainWindow);
        QVERIFY(dialogHidden);
        // OK from the docked state must also undo the docking, as the editor is gone after this.
        QVERIFY(planner->calendar->isVisible());
        QVERIFY(planner->splitter->isVisible());
        QCOMPARE(StoredCount(), 1);
        QCOMPARE(salon->SqlValue("SELECT client_id FROM appointment").toInt(), jansen);
    }

    void DocksIntoASplitterInPlaceOfTheCalendar()
    {
        QSplitter splitter;
        auto *plannerSide = new QWidget(&splitter);
        auto *calendarSide = new QWidget(&splitter);
        splitter.show();
        // Host reads this when the edit starts, so it is set before NewAt.
        planner->dockSplitter = &splitter;
        bool docked = false;
        planner->script = [&](TDialogAppointment &d) {
            QTest::mouseClick(d.FixButton, Qt::LeftButton);
            // The planner side is widget 0 and the hidden calendar side widget 1, so the editor
            // comes in as widget 2.
            docked = splitter.indexOf(d.pnlNewAppointment) == 2 && calendarSide->isHidden()
                     && plannerSide->isVisible();
            Pick(d.ApntName, QStringLiteral("Piet"));
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        };
        planner->NewAt(11);
        QVERIFY(docked);
        // The editor has left the splitter again, and the two original sides remain.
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
            // The panel is a direct child of the dialog again, the dialog is visible, and the
            // calendar and the Fix button have returned.
            back = d.pnlNewAppointment->parentWidget() == &d && d.isVisible()
                   && planner->calendar->isVisible() && d.FixButton->isVisible();
            d.CancelBtn->click();
        };
        planner->NewAt(11);
        QVERIFY(back);
    }

    void EnterInTheNoteConfirms()
    {
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            d.ApntNote->setFocus();
            QTest::keyClicks(d.ApntNote, QStringLiteral("short fringe"));
            // Enter in the note box acts as OK and adds no line break, as the stored text shows.
            QTest::keyClick(d.ApntNote, Qt::Key_Return);
        };
        planner->NewAt(12);
        QCOMPARE(StoredCount(), 1);
        QCOMPARE(salon->SqlValue("SELECT note FROM appointment").toString(), QStringLiteral("short fringe"));
    }

    void WorkingRecordIsNeverStored()
    {
        bool posted = true;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            // The dialog edits a working record that must not reach the table by itself; posting
            // it returns false and reports an error.
            posted = d.NewAppointment()->Post();
            d.CancelBtn->click();
        };
        planner->NewAt(12);
        QVERIFY(!posted);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().text,
                 QStringLiteral("Internal error: New appointment is attempted to be posted in pseudo dataset!!!"));
        QCOMPARE(StoredCount(), 0);
    }

    void AppointmentDeletedWhileOpenClosesTheDialog()
    {
        const QDateTime start(Day, QTime(10, 0));
        const int id = salon->AddAppointment(jansen, {}, {}, start, 30);
        planner->store.RefreshEvents();
        bool closed = false;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Mia"));
            // Deleting asks for confirmation first, and the waiting Yes lets it go through.
            ui->answers.enqueue(TUiServices::Answer::Yes);
            planner->view->DeleteActiveEvent();
            // The dialog must have closed itself and given up its pointer by the time the deletion
            // returns, because the event is freed.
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

    void SearchButtonChoosesTheClient_data()
    {
        QTest::addColumn<bool>("select");
        QTest::newRow("Select") << true;
        QTest::newRow("Cancel") << false;
    }

    void SearchButtonChoosesTheClient()
    {
        QFETCH(bool, select);
        QString client;
        QString caption;
        bool showAllHidden = false;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            // The chooser runs its own event loop inside the click on Search, so the code that
            // handles it is queued before that click.
            QTimer::singleShot(0, [&] {
                TFilterApp *chooser = nullptr;
                QVERIFY(QTest::qWaitFor([&] {
                    // The chooser is a child of the dialog and does not exist until Search has
                    // been clicked, so it is looked up on each try.
                    chooser = d.findChild<TFilterApp *>();
                    return chooser && chooser->isVisible();
                }));
                caption = chooser->windowTitle();
                showAllHidden = chooser->btnShowAll->isHidden();
                // The letters go into the last name box: Pie fits Pieters, while Piet Jansen
                // matches by his first name alone.
                QTest::keyClicks(chooser->eLName, QStringLiteral("Pie"));
                QTest::keyClick(chooser->eLName, select ? Qt::Key_Return : Qt::Key_Escape);
            });
            d.SearchBtn->click();
            client = d.ApntName->currentText();
            d.OKBtn->click();
        };
        planner->NewAt(13);
        QCOMPARE(caption, GetText(507));
        QVERIFY(showAllHidden);
        // Escape in the chooser must leave the client chosen before it, Piet Jansen, in place.
        QCOMPARE(client, select ? QStringLiteral("Mia Pieters") : QStringLiteral("Piet Jansen"));
        QCOMPARE(salon->SqlValue("SELECT client_id FROM appointment").toInt(), select ? pieters : jansen);
    }

    void EditedAppointmentSurvivesReloads_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<bool>("refresh");
        QTest::newRow("planner moved three months ahead") << 3 << false;
        QTest::newRow("Refresh") << 0 << true;
        QTest::newRow("three months ahead, then Refresh") << 3 << true;
    }

    void EditedAppointmentSurvivesReloads()
    {
        QFETCH(int, months);
        QFETCH(bool, refresh);
        const QDateTime start(Day, QTime(10, 0));
        const int id = salon->AddAppointment(jansen, {}, {}, start, 30);
        planner->store.RefreshEvents();
        TVpEvent *event = planner->EventAt(start);
        QVERIFY(event);
        // Zero months leaves the date at Day, which is the case of a plain refresh.
        const QDate target = Day.addMonths(months);
        bool stillOpen = false;
        int loads = 0;
        planner->script = [&](TDialogAppointment &d) {
            // While the dialog is open this hook is the dialog's own, so the call chooses Mia as
            // the client.
            planner->clientHook(pieters);
            TypeInto(d.ApntDuration, QStringLiteral("45"));
            QTest::keyClick(d.ApntDuration, Qt::Key_Tab);
            const int loadsBefore = planner->store.LoadCount();
            planner->link.SetDate(target);
            if (refresh)
                planner->store.RefreshEvents();
            // Counts the reloads caused by the move and the refresh. Without at least one, the
            // test would say nothing about surviving them.
            loads = planner->store.LoadCount() - loadsBefore;
            // The same event object must still be in the dialog and in the store after the reload.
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
            // Deletes the row in the file behind the dialog's back; the refresh after it then
            // finds no row for the event.
            salon->SqlValue("DELETE FROM appointment WHERE id = ?", {id});
            planner->store.RefreshEvents();
            stillOpen = !d.IsClosed() && d.Appointment() == event;
            d.OKBtn->click();
        };
        planner->EditStored(id);
        QVERIFY(stillOpen);
        // Compares the pointer and does not look into the event, which has left the planner by
        // now.
        QVERIFY(!planner->store.Contains(event));
        QVERIFY(planner->store.NotStoredEvents().isEmpty());
        QCOMPARE(StoredCount(), 0);
        QCOMPARE(ui->messages.size(), 1);
        const QString message = ui->messages.first().text;
        QVERIFY2(message.startsWith(GetText(3102) + QLatin1Char('\n') + GetText(3109).left(40)), qPrintable(message));
        // The client chosen in the dialog is named in the message, so the choice is not lost with
        // the event.
        QVERIFY2(message.contains(QStringLiteral("Pieters")), qPrintable(message));
    }

    void OnlyTheEditedAppointmentIsKeptFromDragging()
    {
        const int edited = salon->AddAppointment(jansen, {}, {}, QDateTime(Day, QTime(10, 0)), 30);
        const int other = salon->AddAppointment(pieters, {}, {}, QDateTime(Day, QTime(12, 0)), 30);
        planner->store.RefreshEvents();
        // Brings the hours from 10:00 to 13:00 into view, as dragging works on visible rows.
        planner->view->SetTopHour(9);
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Mia"));
            // The other block may be moved and is stored at 13:00 while the dialog is open.
            planner->Drag(QTime(12, 0), QTime(13, 0));
            // The same drag on the block being edited must have no effect; it stays at 10:00.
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

    void FlatButtonShowsWhenItHoldsTheKeyboardFocus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("backTabs");
        QTest::newRow("Cancel, one Shift+Tab from the client") << "CancelBtn" << 1;
        // Going backwards from the client box comes to Cancel first and to OK after it.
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
            QVERIFY(target);
            d.ApntName->setFocus();
            before = target->grab().toImage();
            // Each Shift+Tab moves the focus, so the widget that holds it is looked up again for
            // the next press.
            for (int i = 0; i < backTabs; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            reached = target->hasFocus();
            focused = target->grab().toImage();
            d.ApntName->setFocus();
            after = target->grab().toImage();
        };
        planner->NewAt(16);
        QVERIFY(reached);
        // The picture must differ while the button has the focus and be the same as before once
        // the focus has left.
        QVERIFY(focused != before);
        QCOMPARE(after, before);
    }

    void HandlersAreLentAndGivenBack()
    {
        int mainWindowClientCalls = 0;
        int mainWindowTreatmentCalls = 0;
        planner->clientHook = [&](int) { ++mainWindowClientCalls; };
        planner->treatmentHook = [&] { ++mainWindowTreatmentCalls; };
        // The treatment hook takes no argument, so the current row of Treatments tells which one
        // is meant.
        salon->dm->Treatments.Locate(QStringLiteral("id"), colour);
        QString client, treatment, duration;
        planner->script = [&](TDialogAppointment &d) {
            // Both hooks now belong to the dialog: they fill in its boxes, and the counters above
            // must stay at 0.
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
        // Colour brings its 90 minutes along.
        QCOMPARE(duration, QStringLiteral("90"));
        QCOMPARE(mainWindowClientCalls, 0);
        QCOMPARE(mainWindowTreatmentCalls, 0);
        // After the dialog has ended, the handlers set by the test are back in the hooks and count
        // one call each.
        planner->clientHook(jansen);
        planner->treatmentHook();
        QCOMPARE(mainWindowClientCalls, 1);
        QCOMPARE(mainWindowTreatmentCalls, 1);
    }
};

// Creates the QApplication the widgets need and runs the private slots, with init and cleanup
// around each data row.
QTEST_MAIN(TestAppointmentDialog)
#include "test_appointmentdialog.moc"
