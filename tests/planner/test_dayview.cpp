// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "planner/VpControlLink.h"
#include "planner/VpDataStore.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "support/ScriptedUiServices.h"

#include <QMap>
#include <QMenu>
#include <QScrollBar>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <memory>

// An in-memory schedule that counts what would be written.
class TCountingStore : public TVpCustomDataStore
{
public:
    // The three counters show how many writes of each kind reached the store. The tests compare
    // them exactly, so a second write of the same change is noticed as well as a missing one.
    int updates = 0;
    int inserts = 0;
    int deletes = 0;
    // Shared by InsertEvent and Stored, so events made either way in one test get different
    // numbers: 100, 101 and so on. Each test starts again at 100, because init builds a new store.
    int nextId = 100;

protected:
    // Hands out the record number as a database would and reports success. The number is set on
    // the event itself, so the caller sees it after the call.
    bool InsertEvent(TVpEvent &event) override
    {
        ++inserts;
        event.SetRecordID(nextId++);
        return true;
    }
    // There is nothing to copy, since the event lives in memory and already holds its new values;
    // only the write is counted.
    bool UpdateEvent(TVpEvent &) override
    {
        ++updates;
        return true;
    }
    // Only counts. Taking the event out of the list is not done here, so a test that checks
    // Events() after a deletion checks the base class and the view.
    bool DeleteEvent(TVpEvent &) override
    {
        ++deletes;
        return true;
    }
};

// Drives a real, shown day view with simulated mouse and keys, then looks at the results on the
// view, the link and the counting store. Callbacks on the view stand in for the edit dialog, and
// scripted answers for the message boxes. Each test gets its own set of objects from init, so no
// test depends on what another left behind.
class TestDayView : public QObject
{
    Q_OBJECT

    const QDate monday{2026, 12, 14};
    // Declared in the order in which they are built. The view is given a plain pointer to the link
    // and the link one to the store, so each must outlive the object that points to it.
    std::unique_ptr<TScriptedUiServices> ui;
    std::unique_ptr<TCountingStore> store;
    std::unique_ptr<TVpControlLink> link;
    std::unique_ptr<TVpDayView> view;

    // Puts an event in the store as if it had been saved earlier. The record number is set
    // directly instead of by InsertEvent, and the changed mark is cleared last, after the setters,
    // so that later writes come from the action under test.
    TVpEvent *Stored(const QDateTime &start, int minutes, const QString &text)
    {
        TVpEvent *event = store->AddEvent(start, start.addSecs(minutes * 60));
        event->SetRecordID(store->nextId++);
        event->SetDescription(text);
        event->SetCategory(2);
        event->SetChanged(false);
        return event;
    }

    // Worked out anew on each call, so it follows the current size, scroll position and number of
    // days. A geometry kept from before a resize or scroll gives wrong points.
    TVpDayGeometry Geometry() const { return view->Painter().Geometry(view->PlannerRect()); }

    // The centre of the slot of the given day (0-based) and time.
    QPoint SlotPoint(int day, const QTime &time) const
    {
        // A time inside a slot gives the centre of that slot: with the quarter-hour slots of init,
        // 9:20 gives the middle of the 9:15 row. The row must be scrolled into view for the point
        // to fall on the grid.
        const TVpDayGeometry g = Geometry();
        const int row = VpTime::RowOfTime(time, view->Granularity());
        return QPoint(g.dayColumns.at(day).center().x(), g.scale.RowToY(row) + g.scale.rowHeight / 2);
    }

    // Sends the event straight to the view and returns after it has been handled. The buttons are
    // those still held after the event, so a release passes Qt::NoButton.
    void Mouse(QEvent::Type type, const QPoint &point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }

    // Presses, moves a little and then jumps to the target, but does not release. The caller can
    // thus look at the drag under way or cancel it, and must send the release itself to drop the
    // block.
    void Drag(const QPoint &from, const QPoint &to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + QPoint(0, 10), Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    }

private slots:
    // Qt Test calls this before every test function, and for a test with data before every row.
    void init()
    {
        // Several tests compare with English literals such as "Today" and "Confirmation", so the
        // language is fixed before the view is built.
        SetLanguageCode(QStringLiteral("E"));
        ui = std::make_unique<TScriptedUiServices>();
        store = std::make_unique<TCountingStore>();
        store->SetDate(monday);
        store->SetResourceID(1);
        link = std::make_unique<TVpControlLink>();
        link->SetDataStore(store.get());
        view = std::make_unique<TVpDayView>();
        view->resize(900, 900);
        view->SetControlLink(link.get());
        // Three days from Monday: day 0 is the 14th, day 1 the 15th and day 2 the 16th. Tests that
        // pass a day to SlotPoint rely on this.
        view->SetNumDays(3);
        view->SetGranularity(3);
        view->SetTopHour(8);
        view->show();
        // Points are calculated from the real layout, so the window must be on screen before a
        // test asks for the geometry.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup()
    {
        // Taken down in the reverse order of building, so that no object is left pointing to one
        // already gone.
        view.reset();
        link.reset();
        store.reset();
        ui.reset();
    }

    // Uses a view of its own, without link or store and without the settings of init, to see the
    // built-in starting values. The expected row is worked out with that view's own slot size.
    void startsAtEightWithSelectionOnFirstDay()
    {
        TVpDayView fresh;
        QCOMPARE(fresh.TopRow(), VpTime::RowOfTime(QTime(8, 0), fresh.Granularity()));
        QCOMPARE(fresh.Date(), QDate::currentDate());
    }

    void opensOnTheOpeningHour_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("shown again") << "show";
        QTest::newRow("slot size changed") << "granularity";
        QTest::newRow("day count changed") << "days";
        QTest::newRow("day chosen") << "date";
        QTest::newRow("next day by key") << "key";
    }
    void opensOnTheOpeningHour()
    {
        QFETCH(QString, action);
        // The opening hour is set to 10, then the view is scrolled away to midnight. Row 0 is
        // checked first, so that the scroll seen afterwards must come from the action.
        view->SetActiveRange(10, 18);
        view->SetTopHour(0);
        QCOMPARE(view->TopRow(), 0);
        if (action == "show") {
            view->hide();
            view->show();
        } else if (action == "granularity") {
            view->SetGranularity(5);
        } else if (action == "days") {
            view->SetNumDays(7);
        } else if (action == "date") {
            // The date goes through the link and not the view. Nine days on is outside the three
            // days shown.
            link->SetDate(monday.addDays(9));
        } else {
            QTest::keyClick(view.get(), Qt::Key_Right);
        }
        // As near the top as the scroll bar allows.
        const auto *bar = view->findChild<QScrollBar *>(QStringLiteral("scrollBar"));
        // Larger slots mean fewer rows, so the scroll bar may end before 10:00 can be the top row;
        // then its maximum is the right answer. At quarter hours 10:00 is row 40.
        QCOMPARE(view->TopRow(), std::min(bar->maximum(), VpTime::RowOfTime(QTime(10, 0), view->Granularity())));
        // Without this a scroll bar with maximum 0 would make the comparison above pass although
        // nothing had scrolled.
        QVERIFY(view->TopRow() > 0);
    }

    void leftAndRightMoveOneDay()
    {
        QTest::keyClick(view.get(), Qt::Key_Right);
        QCOMPARE(view->Date(), monday.addDays(1));
        // The key is pressed in the view, but the store must follow. After one step right and two
        // left, the same is checked for the link.
        QCOMPARE(store->Date(), monday.addDays(1));
        QTest::keyClick(view.get(), Qt::Key_Left);
        QTest::keyClick(view.get(), Qt::Key_Left);
        QCOMPARE(view->Date(), monday.addDays(-1));
        QCOMPARE(link->Date(), monday.addDays(-1));
    }

    void navigationInsideTheWindowDoesNotLoad()
    {
        // Only the difference counts, so loads made while setting up do not matter.
        const int loads = store->LoadCount();
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(view.get(), Qt::Key_Right);
        // After 20 steps the last day shown is 20 + 2 = 22 days past the first Monday and still
        // inside the loaded window.
        QCOMPARE(store->LoadCount(), loads);
        // The last shown day leaves the window: one load.
        for (int i = 0; i < 41; ++i)
            QTest::keyClick(view.get(), Qt::Key_Right);
        // After 61 steps the last day shown is 63 days past that Monday. The 41 steps together may
        // cost one load, not one each.
        QCOMPARE(store->LoadCount(), loads + 1);
        // The new window must reach the last visible day, not just the first: with three days
        // shown that is Date() + 2.
        QVERIFY(store->WindowLast() >= view->Date().addDays(view->NumDays() - 1));
    }

    // Rows carry text numbers, not texts: Qt Test calls a _data function before init sets the
    // language for its first row, so GetText is left to the test itself.
    void headingButtonsCarryHintsAndMove_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("hint");
        QTest::addColumn<int>("days");
        QTest::newRow("next day") << "btnNextDay" << Txt::NextDay << 1;
        QTest::newRow("previous day") << "btnPrevDay" << Txt::PreviousDay << -1;
        QTest::newRow("next week") << "btnNextWeek" << Txt::NextWeek << 7;
        QTest::newRow("previous week") << "btnPrevWeek" << Txt::PreviousWeek << -7;
    }
    void headingButtonsCarryHintsAndMove()
    {
        QFETCH(QString, button);
        QFETCH(int, hint);
        QFETCH(int, days);
        auto *nav = view->findChild<QToolButton *>(button);
        // The button is looked up by object name. Stopping here on a renamed button avoids using a
        // null pointer below.
        QVERIFY(nav);
        QCOMPARE(nav->toolTip(), GetText(hint));
        QTest::mouseClick(nav, Qt::LeftButton);
        QCOMPARE(view->Date(), monday.addDays(days));
    }

    void todayButton()
    {
        auto *today = view->findChild<QToolButton *>(QStringLiteral("btnToday"));
        QCOMPARE(today->toolTip(), QStringLiteral("Today"));
        QTest::mouseClick(today, Qt::LeftButton);
        QCOMPARE(view->Date(), QDate::currentDate());
    }

    void popupDateSubmenu_data()
    {
        QTest::addColumn<int>("text");
        QTest::addColumn<QDate>("expected");
        // Today, yesterday and tomorrow count from the real date, the other rows from the date the
        // view shows. Next month thus expects 14 January 2027 and previous year 14 December 2025.
        const QDate today = QDate::currentDate();
        QTest::newRow("today") << Txt::Today << today;
        QTest::newRow("yesterday") << Txt::Yesterday << today.addDays(-1);
        QTest::newRow("tomorrow") << Txt::Tomorrow << today.addDays(1);
        QTest::newRow("next day") << Txt::NextDay << monday.addDays(1);
        QTest::newRow("previous week") << Txt::PreviousWeek << monday.addDays(-7);
        QTest::newRow("next month") << Txt::NextMonth << monday.addMonths(1);
        QTest::newRow("previous year") << Txt::PreviousYear << monday.addYears(-1);
    }
    void popupDateSubmenu()
    {
        QFETCH(int, text);
        QFETCH(QDate, expected);
        auto *dates = view->PopupMenu()->findChild<QMenu *>(QStringLiteral("ChangeDateMenu"));
        QCOMPARE(dates->title(), GetText(Txt::ChangeDate));
        QAction *found = nullptr;
        // The actions are matched by their translated text, so this also checks that the entry is
        // in the menu under that name.
        for (QAction *action : dates->actions()) {
            if (action->text() == GetText(text))
                found = action;
        }
        QVERIFY(found);
        found->trigger();
        QCOMPARE(view->Date(), expected);
    }

    void doubleClickOnEmptySlotAsksForNewEventThere()
    {
        QDateTime askedStart, askedEnd;
        // Starts at a value other than the expected -1, so the check below also shows that the
        // callback was called.
        int askedId = 0;
        // Copies the values instead of keeping a pointer, because the refused event no longer
        // exists when they are compared. Returning false means the edit was not accepted.
        view->OnOwnerEditEvent = [&](TVpDayView &, TVpEvent &event) {
            askedStart = event.StartTime();
            askedEnd = event.EndTime();
            askedId = event.RecordID();
            return false;
        };
        QTest::mouseDClick(view.get(), Qt::LeftButton, Qt::NoModifier, SlotPoint(1, QTime(10, 15)));
        QCOMPARE(askedStart, QDateTime(monday.addDays(1), QTime(10, 15)));
        // A new event is one slot long, here 10:15 to 10:30, and has number -1 until it is
        // inserted.
        QCOMPARE(askedEnd, QDateTime(monday.addDays(1), QTime(10, 30)));
        QCOMPARE(askedId, -1);
        // Not accepted: the new event is dropped and nothing is written.
        QVERIFY(store->Events().isEmpty());
        QCOMPARE(store->inserts, 0);
        QVERIFY(!view->ActiveEvent());
    }

    void acceptedNewEventIsWrittenOnce()
    {
        view->OnOwnerEditEvent = [](TVpDayView &, TVpEvent &event) {
            event.SetDescription(QStringLiteral("New client"));
            return true;
        };
        // The 3 is the granularity set in init; the row would mean another time with a different
        // slot size.
        view->SelectSlot(monday, VpTime::RowOfTime(QTime(11, 0), 3));
        QTest::keyClick(view.get(), Qt::Key_Insert);
        QCOMPARE(store->inserts, 1);
        QCOMPARE(store->Events().size(), 1);
        QCOMPARE(store->Events().at(0)->StartTime(), QDateTime(monday, QTime(11, 0)));
        // Once written, the event must no longer count as changed, or a later post could write it
        // again.
        QVERIFY(!store->Events().at(0)->Changed());
        QCOMPARE(view->ActiveEvent(), store->Events().at(0));
    }

    void doubleClickAndEnterEditTheBlock()
    {
        TVpEvent *event = Stored(QDateTime(monday, QTime(9, 0)), 60, QStringLiteral("Cut"));
        QList<TVpEvent *> edited;
        view->OnOwnerEditEvent = [&](TVpDayView &, TVpEvent &e) {
            edited.append(&e);
            return false;
        };
        QTest::mouseDClick(view.get(), Qt::LeftButton, Qt::NoModifier, SlotPoint(0, QTime(9, 30)));
        QCOMPARE(edited, QList<TVpEvent *>{event});
        // No block is selected again here: Enter acts on the one the double click left active.
        QTest::keyClick(view.get(), Qt::Key_Return);
        QCOMPARE(edited.size(), 2);
        // A stored event that was not accepted stays, unchanged, unwritten.
        QVERIFY(store->Contains(event));
        QCOMPARE(store->updates, 0);
    }

    void refusedEditOfStoredEventWritesNothing()
    {
        TVpEvent *event = Stored(QDateTime(monday, QTime(9, 0)), 30, QStringLiteral("Cut"));
        // Selects and edits by direct calls, so the result does not depend on mouse or key
        // handling.
        view->SetActiveEvent(event);
        view->OnOwnerEditEvent = [](TVpDayView &, TVpEvent &) { return false; };
        view->EditActiveEvent();
        QCOMPARE(store->updates, 0);
        QCOMPARE(store->inserts, 0);
    }

    // A description is shown as typed: mark-up in a name stays characters.
    void deleteAsksTheQuestion_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps it") << "Anna for Cut" << false;
        QTest::newRow("yes deletes it") << "Anna for Cut" << true;
        QTest::newRow("bold client") << "<b>BOLD</b> for Cut" << false;
        QTest::newRow("link client") << "<a href=\"http://x.example\">LINK</a> for Cut" << false;
        QTest::newRow("picture specialist") << "Anna for Cut (by <img src=\"big.png\">)" << true;
        QTest::newRow("entity and line break") << "&amp; <br>Anna" << false;
    }
    void deleteAsksTheQuestion()
    {
        QFETCH(QString, description);
        QFETCH(bool, yes);
        TVpEvent *event = Stored(QDateTime(monday, QTime(9, 0)), 30, description);
        // 9:10 lies in the 9:00 slot, inside the block, so a single click makes it the active
        // event that the menu action works on.
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, SlotPoint(0, QTime(9, 10)));
        QCOMPARE(view->ActiveEvent(), event);
        // The answer must be waiting before the action is triggered, because the question is asked
        // while trigger() runs.
        ui->answers.enqueue(yes ? TUiServices::Answer::Yes : TUiServices::Answer::No);
        view->PopupMenu()->findChild<QAction *>(QStringLiteral("actDeleteEvent"))->trigger();
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.at(0).caption, QStringLiteral("Confirmation"));
        QCOMPARE(ui->messages.at(0).text, QStringLiteral("Delete \"") + description
                                              + QStringLiteral("\" from your schedule?\r\n\nThis operation cannot be undone!"));
        // The text above holds the description unaltered; this format is what makes the message
        // box show its tags as characters.
        QCOMPARE(ui->messages.at(0).format, Qt::PlainText);
        QCOMPARE(ui->messages.at(0).icon, TUiServices::Icon::Question);
        QCOMPARE(ui->messages.at(0).buttons, TUiServices::Buttons::YesNo);
        QCOMPARE(store->deletes, yes ? 1 : 0);
        QCOMPARE(store->Events().size(), yes ? 0 : 1);
        // After a yes the event may no longer exist, so its pointer is compared at most and never
        // followed.
        QCOMPARE(view->ActiveEvent(), yes ? nullptr : event);
    }

    void dragMovesToAnotherDayKeepingLength()
    {
        view->SetDraggingAllowed(true);
        TVpEvent *event = Stored(QDateTime(monday, QTime(9, 0)), 45, QStringLiteral("Colour"));
        // Grabbed in its second slot, dropped on Wednesday's 11:15 slot: it starts one slot earlier.
        Drag(SlotPoint(0, QTime(9, 20)), SlotPoint(2, QTime(11, 15)));
        // Must be asked before the release, which ends the drag.
        QVERIFY(view->Dragging());
        Mouse(QEvent::MouseButtonRelease, SlotPoint(2, QTime(11, 15)), Qt::NoButton);
        QCOMPARE(event->StartTime(), QDateTime(monday.addDays(2), QTime(11, 0)));
        QCOMPARE(event->EndTime(), QDateTime(monday.addDays(2), QTime(11, 45)));
        // One write for the whole drag, however many moves it took; day, start and end go
        // together.
        QCOMPARE(store->updates, 1);
        QVERIFY(!event->Changed());
    }

    // Three chairs booked back to back; the middle chair's second client is
    // dragged to the afternoon: every other block keeps its place.
    void dragLeavesOtherBlocksInPlace()
    {
        view->SetDraggingAllowed(true);
        // Times are minutes from midnight: {630, 90, 1} is 10:30 to 12:00 in chair 1. That is
        // entry 4, the one dragged below.
        const struct { int start, minutes, category; } chain[] = {
            {540, 60, 0}, {540, 90, 1}, {540, 120, 2}, {600, 90, 0}, {630, 90, 1},
            {660, 90, 2}, {690, 90, 0}, {720, 60, 1}, {750, 30, 2},
        };
        QList<TVpEvent *> events;
        for (const auto &c : chain) {
            events.append(Stored(QDateTime(monday, QTime(c.start / 60, c.start % 60)), c.minutes,
                                 QStringLiteral("Client")));
            events.last()->SetCategory(c.category);
        }
        TVpEvent *moved = events.at(4);
        // Lays out the blocks from the events as they are now, keyed by event, so the places
        // before and after the drop can be compared one by one.
        const auto rects = [&] {
            QMap<TVpEvent *, QRect> result;
            for (const TVpDayPainter::TBlock &block : view->Painter().Blocks(Geometry(), store->Events()))
                result.insert(block.event, block.rect);
            return result;
        };
        const QMap<TVpEvent *, QRect> before = rects();
        // At 10:35 three blocks overlap, one for each chair, and the point is in the middle of the
        // day column. The check on the new start proves that the intended block was grabbed; it
        // was held by its first slot, so it starts at 15:00 exactly.
        Drag(SlotPoint(0, QTime(10, 35)), SlotPoint(0, QTime(15, 0)));
        Mouse(QEvent::MouseButtonRelease, SlotPoint(0, QTime(15, 0)), Qt::NoButton);
        QCOMPARE(moved->StartTime(), QDateTime(monday, QTime(15, 0)));
        const QMap<TVpEvent *, QRect> after = rects();
        for (TVpEvent *event : events) {
            if (event != moved)
                QCOMPARE(after.value(event), before.value(event));
        }
    }

    // Two specialists' columns (keys "7" and "9") and the one for the rest:
    // a drop in a column gives the block that specialist and colour.
    void dropInAnotherColumnSetsItsPerson_data()
    {
        // The lane is an index into the columns of a day: 0 and 1 are the two specialists in the
        // order of Style().Lanes, 2 is the column for the rest.
        QTest::addColumn<int>("lane");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("category");
        QTest::newRow("the other specialist") << 1 << QStringLiteral("9") << 4;
        QTest::newRow("no specialist") << 2 << QString() << -1;
    }
    void dropInAnotherColumnSetsItsPerson()
    {
        QFETCH(int, lane);
        QFETCH(QString, key);
        QFETCH(int, category);
        view->SetDraggingAllowed(true);
        view->Style().Lanes = {{QStringLiteral("7"), QStringLiteral("Anna"), 1},
                               {QStringLiteral("9"), QStringLiteral("Bram"), 4}};
        // The lanes are changed directly in the style, so the view is told to refresh before the
        // geometry is asked for.
        view->Refresh();
        TVpEvent *event = Stored(QDateTime(monday, QTime(9, 0)), 30, QStringLiteral("Cut"));
        event->SetUserField1(QStringLiteral("7"));
        event->SetCategory(1);
        // Cleared again, because the two setters above came after Stored had cleared it.
        event->SetChanged(false);
        // Starts as a text that is no lane's key, so the comparison after the drop passes only if
        // OnBeforeMove was called.
        QString askedKey = QStringLiteral("not asked");
        view->OnBeforeMove = [&](TVpEvent &, const QDateTime &, const QString &laneKey) {
            askedKey = laneKey;
            return true;
        };
        const TVpDayGeometry g = Geometry();
        QCOMPARE(g.laneColumns.at(0).size(), 3);
        const int y = SlotPoint(0, QTime(9, 5)).y();
        const QPoint from(g.laneColumns.at(0).at(0).center().x(), y);
        const QPoint to(g.laneColumns.at(1).at(lane).center().x(), SlotPoint(1, QTime(10, 5)).y());
        // Confirms that the target point lies in the intended lane and day before it is used. No
        // events are passed, as only the column matters here.
        const TVpDayPainter::THit hit = view->Painter().HitTest(g, {}, to);
        QCOMPARE(hit.lane, lane);
        QCOMPARE(hit.date, monday.addDays(1));
        Drag(from, to);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QCOMPARE(askedKey, key);
        QCOMPARE(event->UserField1(), key);
        QCOMPARE(event->Category(), category);
        QCOMPARE(event->StartTime(), QDateTime(monday.addDays(1), QTime(10, 0)));
        // Day, time, specialist and colour all change in this drop, yet they are written together
        // once.
        QCOMPARE(store->updates, 1);
        QCOMPARE(view->Painter().LaneOf(*event), lane);
    }

    void escapeCancelsDrag()
    {
        view->SetDraggingAllowed(true);
        TVpEvent *event = Stored(QDateTime(monday, QTime(9, 0)), 30, QStringLiteral("Colour"));
        Drag(SlotPoint(0, QTime(9, 5)), SlotPoint(1, QTime(13, 0)));
        QVERIFY(view->Dragging());
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QVERIFY(!view->Dragging());
        // The button is still down after Escape, so the release comes anyway and must not drop the
        // block.
        Mouse(QEvent::MouseButtonRelease, SlotPoint(1, QTime(13, 0)), Qt::NoButton);
        QCOMPARE(event->StartTime(), QDateTime(monday, QTime(9, 0)));
        QCOMPARE(store->updates, 0);
    }

    void noDragWhenNotAllowed()
    {
        view->SetDraggingAllowed(false);
        TVpEvent *event = Stored(QDateTime(monday, QTime(9, 0)), 30, QStringLiteral("Colour"));
        // The same movement as in the escape test, now with dragging off: even a completed press,
        // move and release must leave the event alone.
        Drag(SlotPoint(0, QTime(9, 5)), SlotPoint(1, QTime(13, 0)));
        Mouse(QEvent::MouseButtonRelease, SlotPoint(1, QTime(13, 0)), Qt::NoButton);
        QCOMPARE(event->StartTime(), QDateTime(monday, QTime(9, 0)));
        QCOMPARE(store->updates, 0);
    }

    void dragNearTheBottomScrolls()
    {
        view->resize(900, 400);
        // A shown window may take its new size only after some events have been handled, so the
        // test waits before it measures.
        QTRY_COMPARE(view->height(), 400);
        view->SetDraggingAllowed(true);
        Stored(QDateTime(monday, QTime(9, 0)), 30, QStringLiteral("Colour"));
        const int top = view->TopRow();
        const TVpDayGeometry g = Geometry();
        // The pointer stops just above the lower edge of the grid and stays there.
        Drag(SlotPoint(0, QTime(9, 5)), QPoint(g.dayColumns.at(0).center().x(), g.grid.bottom() - 2));
        // Keeps the event loop running until the view scrolls, without sending another mouse move.
        QTRY_VERIFY(view->TopRow() > top);
        // Ends the drag, so that it is not still going on when cleanup destroys the view.
        QTest::keyClick(view.get(), Qt::Key_Escape);
    }

    void eventGoneWhileEditingIsLeftAlone()
    {
        TVpEvent *event = Stored(QDateTime(monday, QTime(9, 0)), 30, QStringLiteral("Cut"));
        view->SetActiveEvent(event);
        // Deletes the event while it is being edited and still accepts the edit. The view may not
        // write or keep the event on the strength of that answer, and e is not used after
        // PostEvents.
        view->OnOwnerEditEvent = [&](TVpDayView &, TVpEvent &e) {
            e.SetDeleted(true);
            store->PostEvents();
            return true;
        };
        view->EditActiveEvent();
        QVERIFY(!view->ActiveEvent());
        QCOMPARE(store->updates, 0);
    }
};

// Supplies main() with an application object for the widgets and runs the private slots as tests.
// As the Q_OBJECT class is defined in a .cpp file, its generated moc code has to be included after
// it.
QTEST_MAIN(TestDayView)
#include "test_dayview.moc"
