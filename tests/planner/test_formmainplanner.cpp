// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "dialogs/formAppointment.h"
#include "dialogs/formFilterApp.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/formMain.h"
#include "planner/VpDataStore.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpMonthView.h"
#include "support/DataModuleFixture.h"
#include "widgets/ButtonComps.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

// The Appointments page of the real main window on a real database.
class TestFormMainPlanner : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Declared before main, because the main window is built on *fx->dm and must be destroyed
    // before it. Members are destroyed in reverse order, which matches the order cleanup() uses.
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TMain> main;
    const QDate today = QDate::currentDate();
    // Record ids that init() fills in anew for each test function and data row. Functions ending
    // in _data run before init(), so they can't use these values.
    int marco = 0, lisa = 0, anna = 0, cut = 0;

    // Settings and rows a test wants to see at start-up must be stored before this call. A failing
    // QVERIFY in here returns from StartMain only, not from the test that called it.
    void StartMain()
    {
        main = std::make_unique<TMain>(*fx->dm);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    TAppointmentsPage *Page() const { return main->AppointmentsPage(); }
    // The page's controls in the title bar and beside the planner, by name.
    QSlider *Slider(const char *name) const { return main->findChild<QSlider *>(QLatin1String(name)); }
    QLabel *Label(const char *name) const { return main->findChild<QLabel *>(QLatin1String(name)); }
    QCheckBox *SpecialistColumns() const { return main->findChild<QCheckBox *>(QStringLiteral("chkSpecialistColumns")); }
    QPlainTextEdit *NoteMemo() const { return main->findChild<QPlainTextEdit *>(QStringLiteral("NoteMemo")); }

    // Searches only the events the page has loaded, so nullptr means "not in the planner" and says
    // nothing about the database row. Tests that care about both check the table with SQL as well.
    TVpEvent *ById(int id) const
    {
        for (TVpEvent *event : Page()->DataStore()->Events()) {
            if (event->RecordID() == id)
                return event;
        }
        return nullptr;
    }

    // The appointment dialog the main window opened (docked or on its own).
    TDialogAppointment *OpenDialog() const
    {
        // A docked dialog is found as a child of the main window. One standing on its own is found
        // among the top-level widgets, so this order covers both ways of opening it.
        if (auto *docked = main->findChild<TDialogAppointment *>())
            return docked;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<TDialogAppointment *>(widget))
                return dialog;
        }
        return nullptr;
    }

    QList<int> LoadedIds() const
    {
        QList<int> ids;
        for (const TVpEvent *event : Page()->DataStore()->Events())
            ids.append(event->RecordID());
        // Sorted so that comparisons don't depend on load order. The expected lists name the
        // appointment added first in front, which relies on ids rising with each insert.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The planner at 1200×1000 with 8:00 at the top, ready for drags.
    TVpDayView *PlannerForDragging()
    {
        main->resize(1200, 1000);
        TVpDayView *view = Page()->DayView();
        // The new size reaches the view only when events are processed, so wait for it before
        // anyone computes pixel positions. The result is nullptr on a timeout, since QVERIFY can't
        // be used in a function that returns a value. Callers must therefore check the pointer
        // themselves.
        if (!QTest::qWaitFor([view] { return view->height() > 500; }))
            return nullptr;
        // Scrolling changes which pixel a row sits on, so callers take Painter().Geometry() only
        // after this function has returned.
        view->SetTopHour(8);
        return view;
    }

    // A left-button drag in the view from one point to another.
    static void DragIn(TVpDayView *view, const QPoint &from, const QPoint &to)
    {
        // sendEvent delivers the event directly and returns after it has been handled, so the
        // whole drag, with whatever the drop sets off, is finished when DragIn returns.
        const auto send = [view](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // A short first move of 12 pixels, just over Qt's usual start-drag distance of 10, comes
        // before the jump to the target. The view thus sees a drag begin near the press and then
        // travel.
        send(QEvent::MouseMove, from + QPoint(0, 12), Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        // In Qt the buttons of a release event are those still held afterwards, hence NoButton
        // here while the press and the moves carry LeftButton.
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

private slots:
    void init()
    {
        // Several tests compare literal English texts such as "30 min", so the language is fixed
        // before anything is built.
        SetLanguageCode(QStringLiteral("E"));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        // The tests book the people added with 1 as specialists and the one added with 2 as the
        // customer. Anna's last argument is the prefix that makes her "Anna de Vries" in the
        // delete question.
        marco = fx->AddPerson(1, QStringLiteral("Rossi"), QStringLiteral("Marco"));
        lisa = fx->AddPerson(1, QStringLiteral("Visser"), QStringLiteral("Lisa"));
        anna = fx->AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"), QStringLiteral("de"));
        cut = fx->AddTreatment(QStringLiteral("Cut"));
        // The people and the treatment were added through the fixture, so the data module is
        // refreshed before a test starts the window on it.
        QVERIFY(fx->dm->RefreshAll());
    }
    void cleanup()
    {
        // The window goes first because it holds on to the data module that fx owns.
        main.reset();
        fx.reset();
        // The language code outlives the window and the fixture, and dayCountSlider() may have
        // left it at Dutch.
        SetLanguageCode(QStringLiteral("E"));
    }

    void firstStartWithNothingStored()
    {
        StartMain();
        // Slider positions stand for slot sizes: 0 is 5 minutes, 3 is 15 minutes, 5 is 30 minutes
        // and 6 is one hour. With nothing stored the planner starts at 5.
        QCOMPARE(Slider("trackGranularity")->value(), 5);
        QCOMPARE(Page()->DayView()->Granularity(), 5);
        QCOMPARE(Label("lblGranularity")->text(), QStringLiteral("30 min"));
        QCOMPARE(Slider("TrackBar1")->value(), 1);
        QCOMPARE(Page()->DayView()->NumDays(), 1);
        QCOMPARE(Label("lblNumDays")->text(), QStringLiteral("1  day"));
        // -1 is the value for "no specialist chosen". The state label is then empty.
        QCOMPARE(Page()->FilterSpecialistId(), -1);
        QVERIFY(main->pnlFilterAppState->text().isEmpty());
        // Dragging stays off until APPDRAG is stored as "1", so the drag tests below set it before
        // they start the window.
        QVERIFY(!Page()->DayView()->DraggingAllowed());
        // Putting the sliders in place stores nothing.
        QVERIFY(ReadRegistryValue(QStringLiteral("GRANUL")).isEmpty());
        QVERIFY(ReadRegistryValue(QStringLiteral("APPDAYS")).isEmpty());
        QCOMPARE(Slider("trackGranularity")->toolTip(), GetText(Txt::GranularitySliderHint));
        QCOMPARE(Slider("TrackBar1")->toolTip(), GetText(Txt::DaysSliderHint));
    }

    void storedSettingsComeBack_data()
    {
        QTest::addColumn<QString>("granul");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("shown");
        QTest::newRow("stored values") << "0" << 0 << "4" << 4;
        // The highest position used is 6, so "9" is rejected and the planner ends at 3, which is
        // 15 minutes. That differs from the 30 minutes used when nothing is stored at all.
        QTest::newRow("slot size out of range leaves 15 min") << "9" << 3 << "7" << 7;
        // Both bad values are paired with a good one: "many" falls back to one day while the slot
        // size "6" beside it is still taken over.
        QTest::newRow("day count not a number shows one day") << "6" << 6 << "many" << 1;
    }
    void storedSettingsComeBack()
    {
        QFETCH(QString, granul);
        QFETCH(int, position);
        QFETCH(QString, days);
        QFETCH(int, shown);
        // Stored before StartMain(), because the test is about what the window picks up while
        // starting.
        fx->dm->SetSetting(QStringLiteral("GRANUL"), granul);
        fx->dm->SetSetting(QStringLiteral("APPDAYS"), days);
        fx->dm->SetSetting(QStringLiteral("APPDRAG"), QStringLiteral("1"));
        StartMain();
        QCOMPARE(Page()->DayView()->Granularity(), position);
        QCOMPARE(Slider("trackGranularity")->value(), position);
        // Adding the position to Granularity5Min works only while the slot-size texts have
        // consecutive ids in slider order. Position 0 gives the 5-minute text and position 6 the
        // one for an hour.
        QCOMPARE(Label("lblGranularity")->text(), GetText(Txt::Granularity5Min + position));
        QCOMPARE(Page()->DayView()->NumDays(), shown);
        QCOMPARE(Slider("TrackBar1")->value(), shown);
        QVERIFY(Page()->DayView()->DraggingAllowed());
    }

    void slotSizeSlider()
    {
        StartMain();
        Slider("trackGranularity")->setValue(0);
        // The leading space is part of the text.
        QCOMPARE(Label("lblGranularity")->text(), QStringLiteral(" 5 min"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("GRANUL")), QStringLiteral("0"));
        // 24 hours of 60 minutes divided into 5-minute slots: 1440 / 5 = 288 rows.
        QCOMPARE(VpTime::RowsPerDay(Page()->DayView()->Granularity()), 288);
        Slider("trackGranularity")->setValue(6);
        QCOMPARE(Label("lblGranularity")->text(), QStringLiteral("1 hour"));
        QCOMPARE(ReadRegistryValue(QStringLiteral("GRANUL")), QStringLiteral("6"));
    }

    // A small window on a salon opening at 9: the planner shows 9:00 at the
    // top, and again after a slot-size change.
    void opensOnTheSalonsOpeningHour()
    {
        fx->dm->SetSetting(QStringLiteral("DAY_START"), QStringLiteral("9"));
        fx->dm->SetSetting(QStringLiteral("DAY_END"), QStringLiteral("18"));
        // Not done with StartMain(), because the window has to get its small size before it is
        // shown. The top row is then worked out for that size from the start.
        main = std::make_unique<TMain>(*fx->dm);
        main->resize(1024, 700);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        TVpDayView *view = Page()->DayView();
        const auto *bar = view->findChild<QScrollBar *>(QStringLiteral("scrollBar"));
        // At 30-minute slots the day's end is in view too: as near the top as it goes.
        QCOMPARE(view->Granularity(), 5);
        // The top row can't go past the scroll bar's maximum. Counted in half hours from midnight
        // 9:00 is row 18 of 48, and if the view is tall enough to reach the day's end sooner, the
        // maximum is what counts.
        QCOMPARE(view->TopRow(), std::min(bar->maximum(), VpTime::RowOfTime(QTime(9, 0), 5)));
        // Guards against the comparison above passing with a very small maximum: the view must
        // still have scrolled beyond 7:00.
        QVERIFY(view->TopRow() > VpTime::RowOfTime(QTime(7, 0), 5));
        // At 15 minutes the day has twice as many rows, 96 instead of 48, so 9:00 can really stand
        // at the top. The next check therefore has no upper limit.
        Slider("trackGranularity")->setValue(3);
        QCOMPARE(view->TopRow(), VpTime::RowOfTime(QTime(9, 0), 3));
    }

    // The title bar's switch splits each day per specialist, is kept per
    // machine, and a drop in Lisa's column books Marco's appointment on her.
    void specialistColumnsSwitch()
    {
        fx->dm->SetSetting(QStringLiteral("APPDRAG"), QStringLiteral("1"));
        fx->dm->SetSetting(QStringLiteral("GRANUL"), QStringLiteral("3"));
        // 45 minutes fill three of the 15-minute rows that GRANUL "3" selects.
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)), 45);
        QVERIFY(fx->dm->RefreshAll());
        StartMain();
        QVERIFY(!SpecialistColumns()->isChecked());
        QCOMPARE(SpecialistColumns()->accessibleName(), GetText(Txt::ColumnPerSpecialist));
        // An empty lane list means that a day is one undivided column.
        QVERIFY(Page()->DayView()->Style().Lanes.isEmpty());
        QTest::mouseClick(SpecialistColumns(), Qt::LeftButton);
        QCOMPARE(ReadRegistryValue(QStringLiteral("EMPCOLS")), QStringLiteral("1"));
        QStringList titles;
        for (const TVpLane &lane : Page()->DayView()->Style().Lanes)
            titles.append(lane.Title);
        // The order matters for the drag below: lane 0 is Marco and lane 1 is Lisa. Anna, a
        // customer, gets no lane.
        QCOMPARE(titles, (QStringList{QStringLiteral("Marco Rossi"), QStringLiteral("Lisa Visser")}));

        TVpDayView *view = PlannerForDragging();
        QVERIFY(view);
        // Taken after PlannerForDragging() and after the switch was clicked, since size, scroll
        // position and lanes all affect the rectangles.
        const TVpDayGeometry g = view->Painter().Geometry(view->PlannerRect());
        // Gives the middle of a lane on the first day and the middle of the row holding the time.
        // Half a row height is added because RowToY gives the row's edge, where a pixel more or
        // less could hit the neighbouring row.
        const auto at = [&](int lane, const QTime &time) {
            return QPoint(g.laneColumns.at(0).at(lane).center().x(),
                          g.scale.RowToY(VpTime::RowOfTime(time, 3)) + g.scale.rowHeight / 2);
        };
        // Both ends have the same time, so only the specialist should change.
        DragIn(view, at(0, QTime(9, 5)), at(1, QTime(9, 5)));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT employee_id FROM appointment WHERE id = ?"), {id}).toInt(), lisa);

        // The old window is destroyed before the next one starts, because the assignment in
        // StartMain() would otherwise build the new window while the old one still exists. fx
        // stays alive, so the new window can know about the switch only from what was stored.
        main.reset();
        StartMain();
        QVERIFY(SpecialistColumns()->isChecked());
        QCOMPARE(Page()->DayView()->Style().Lanes.size(), 2);
    }

    void dayCountSlider_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("four");
        QTest::addColumn<QString>("one");
        // Singular and plural are separate texts, both with two spaces after the number.
        QTest::newRow("English") << "E" << "4  days" << "1  day";
        QTest::newRow("Dutch") << "N" << "4  dagen" << "1  dag";
    }
    void dayCountSlider()
    {
        QFETCH(QString, language);
        QFETCH(QString, four);
        QFETCH(QString, one);
        // Chosen before the window is built, and after init() has set English, so the window works
        // in the row's language from its start.
        SetLanguageCode(language);
        StartMain();
        // The slider starts at 1, and a QSlider reports no change when it is set to the value it
        // already has. Going to 4 first makes the later return to 1 a real change that rewrites
        // the label.
        Slider("TrackBar1")->setValue(4);
        QCOMPARE(Label("lblNumDays")->text(), four);
        QCOMPARE(Page()->DayView()->NumDays(), 4);
        QCOMPARE(ReadRegistryValue(QStringLiteral("APPDAYS")), QStringLiteral("4"));
        Slider("TrackBar1")->setValue(1);
        QCOMPARE(Label("lblNumDays")->text(), one);
    }

    void salonSettingsReachThePlanner_data()
    {
        QTest::addColumn<QString>("headScale");
        QTest::addColumn<QString>("descScale");
        QTest::addColumn<QList<int>>("sizes"); // hour, minute, heading, text
        // The minute size equals HEAD_SCALE, the heading is one point larger and the text equals
        // DESC_SCALE. For head 15 and text 12 that gives 15, 16 and 12. The hour size grows
        // faster, from 14 at scale 8 to 27 at scale 15.
        QTest::newRow("defaults") << "8" << "8" << QList<int>{14, 8, 9, 8};
        QTest::newRow("head 15") << "15" << "12" << QList<int>{27, 15, 16, 12};
    }
    void salonSettingsReachThePlanner()
    {
        QFETCH(QString, headScale);
        QFETCH(QString, descScale);
        QFETCH(QList<int>, sizes);
        fx->dm->SetSetting(QStringLiteral("HEAD_SCALE"), headScale);
        fx->dm->SetSetting(QStringLiteral("DESC_SCALE"), descScale);
        fx->dm->SetSetting(QStringLiteral("DAY_START"), QStringLiteral("9"));
        fx->dm->SetSetting(QStringLiteral("DAY_END"), QStringLiteral("18"));
        StartMain();
        // Applied explicitly, so the style is checked after this call whatever the start of the
        // window has already done with the settings.
        main->ApplySalonSettings();
        TVpDayViewStyle &style = Page()->DayView()->Style();
        QCOMPARE(QList<int>({style.HourFont.pointSize(), style.MinuteFont.pointSize(),
                             style.HeadingFont.pointSize(), style.Font.pointSize()}),
                 sizes);
        QCOMPARE(style.ActiveStartHour, 9);
        QCOMPARE(style.ActiveEndHour, 18);
    }

    void specialistFilter()
    {
        // No RefreshAll() follows these two inserts: the page finds the rows when the window
        // starts and loads its appointments.
        const int ofMarco = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        const int ofLisa = fx->AddAppointment(anna, lisa, cut, QDateTime(today, QTime(10, 0)));
        StartMain();
        QCOMPARE(LoadedIds(), (QList<int>{ofMarco, ofLisa}));

        // Choosing a specialist has to do three things together: remember the id, reload the
        // events with the narrower filter and show the name in the title bar.
        Page()->ApplySpecialistChoice(lisa);
        QCOMPARE(Page()->FilterSpecialistId(), lisa);
        QCOMPARE(LoadedIds(), QList<int>{ofLisa});
        QCOMPARE(main->pnlFilterAppState->text(), QStringLiteral("Lisa Visser"));
        // The id travels as a bound value beside the filter text, so the text holds a placeholder
        // and the number is found in FilterValues().
        QVERIFY(fx->dm->Appointments.Filter().contains(QStringLiteral("employee_id = ?")));
        QVERIFY(fx->dm->Appointments.FilterValues().contains(lisa));

        Page()->ApplySpecialistChoice(-1);
        QCOMPARE(LoadedIds(), (QList<int>{ofMarco, ofLisa}));
        QVERIFY(main->pnlFilterAppState->text().isEmpty());
    }

    void specialistDeletedMeanwhileNarrowsNothing()
    {
        const int ofMarco = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        const int ofLisa = fx->AddAppointment(anna, lisa, cut, QDateTime(today, QTime(10, 0)));
        StartMain();
        Page()->ApplySpecialistChoice(lisa);
        // Removes Lisa from the table behind the window's back. The refresh that follows makes the
        // data module notice, while her appointment row stays.
        fx->Sql(QStringLiteral("DELETE FROM person WHERE id = ?"), {lisa});
        QVERIFY(fx->dm->RefreshAll());
        // Applies an id that no longer belongs to a person. The page must not filter on it, so
        // both appointments come back, Lisa's included, while the label keeps the name it was
        // showing.
        Page()->ApplySpecialistChoice(lisa);
        QCOMPARE(LoadedIds(), (QList<int>{ofMarco, ofLisa}));
        QCOMPARE(main->pnlFilterAppState->text(), QStringLiteral("Lisa Visser"));
    }

    void noteBoxWritesTheActiveAppointmentOnly()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartMain();
        // This pointer is used until the end of the test, so writing the note must leave the event
        // object in place and not replace it by a freshly loaded one.
        TVpEvent *event = ById(id);
        QVERIFY(event);

        // Nothing selected: typing stores nothing.
        QTest::keyClicks(NoteMemo(), QStringLiteral("lost"));
        // Checks for NULL and not for an empty text: the column must not have been written at all.
        QVERIFY(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).isNull());

        Page()->DayView()->SetActiveEvent(event);
        // Choosing the appointment replaces the box's content with its note. The stray "lost" must
        // vanish here, or it would be stored with the next key.
        QVERIFY(NoteMemo()->toPlainText().isEmpty());
        // The text is in the database right after the last key, with no need to leave the box or
        // confirm anything.
        QTest::keyClicks(NoteMemo(), QStringLiteral("Bring photo"));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                 QStringLiteral("Bring photo"));

        // While a dialog is open the box never writes.
        main->SetAppointmentDialogOpen(true);
        QTest::keyClicks(NoteMemo(), QStringLiteral("!"));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                 QStringLiteral("Bring photo"));
        main->SetAppointmentDialogOpen(false);

        // Choosing nothing empties the box; choosing the appointment shows its
        // note, which the text typed during the dialog never reached.
        Page()->DayView()->SetActiveEvent(nullptr);
        QVERIFY(NoteMemo()->toPlainText().isEmpty());
        Page()->DayView()->SetActiveEvent(event);
        QCOMPARE(NoteMemo()->toPlainText(), QStringLiteral("Bring photo"));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                 QStringLiteral("Bring photo"));
    }

    // Tab and Shift+Tab leave the note box, as they leave every multi-line
    // box of the window: a note never gains a TAB nobody typed.
    void tabLeavesTheNoteBox()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartMain();
        Page()->DayView()->SetActiveEvent(ById(id));
        // A widget can only get the keyboard focus in an active window, and the loop below depends
        // on real focus changes.
        main->activateWindow();
        // The first round tests Tab and the second Shift+Tab. Qt reports Shift+Tab as Key_Backtab
        // with the shift modifier, not as Key_Tab.
        for (const Qt::KeyboardModifier shift : {Qt::NoModifier, Qt::ShiftModifier}) {
            NoteMemo()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), NoteMemo());
            QTest::keyClicks(NoteMemo(), QStringLiteral("x"));
            QTest::keyClick(NoteMemo(), shift ? Qt::Key_Backtab : Qt::Key_Tab, shift);
            QVERIFY(QApplication::focusWidget() != NoteMemo());
        }
        // One "x" per round and no TAB between them: both keys moved the focus and left the text
        // alone.
        QCOMPARE(NoteMemo()->toPlainText(), QStringLiteral("xx"));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT note FROM appointment WHERE id = ?"), {id}).toString(),
                 QStringLiteral("xx"));
        // Both views are opened first, so that boxes created only when a view is shown would be
        // among the children checked below.
        main->ShowView(TMain::MainFolder, TMain::TreatmentsItem);
        main->ShowView(TMain::MainFolder, TMain::HistoryItem);
        for (const QPlainTextEdit *box : main->findChildren<QPlainTextEdit *>())
            QVERIFY2(box->tabChangesFocus(), qPrintable(box->objectName()));
    }

    void deleteQuestionThroughTheDeleteCommand_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void deleteQuestionThroughTheDeleteCommand()
    {
        QFETCH(bool, yes);
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartMain();
        Page()->DayView()->SetActiveEvent(ById(id));
        // The enabled state depends on the selection, so it is brought up to date by hand instead
        // of waiting for the window to do it.
        main->UpdateActions();
        QVERIFY(main->actDelete->isEnabled());
        // Start-up messages, if there were any, would spoil the count of exactly one question.
        fx->ui->messages.clear();
        // The answer has to be queued before the command is triggered, because the question is
        // asked and answered inside trigger().
        fx->ui->answers.enqueue(yes ? TUiServices::Answer::Yes : TUiServices::Answer::No);
        main->actDelete->trigger();
        QCOMPARE(fx->ui->messages.size(), 1);
        QCOMPARE(fx->ui->messages.at(0).text,
                 QStringLiteral("Delete \"Anna de Vries for Cut (by Marco Rossi)\" from your schedule?\r\n\n"
                                "This operation cannot be undone!"));
        // One appointment existed, so Yes leaves 0 rows and No leaves 1. The next line checks that
        // the planner agrees with the table.
        QCOMPARE(fx->Count(QStringLiteral("appointment")), yes ? 0 : 1);
        QCOMPARE(ById(id) != nullptr, !yes);
    }

    void delKeyOnThePlannerDeletesNothing()
    {
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        StartMain();
        main->activateWindow();
        // The key must reach the planner as it would for a user, with the focus there and an
        // appointment selected. Only then does "nothing happens" mean something.
        Page()->DayView()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Page()->DayView());
        Page()->DayView()->SetActiveEvent(ById(id));
        fx->ui->messages.clear();

        QTest::keyClick(Page()->DayView(), Qt::Key_Delete);

        QVERIFY(fx->ui->messages.isEmpty());
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 1);
        QVERIFY(ById(id) != nullptr);
    }

    void draggedAppointmentIsWrittenOnce()
    {
        fx->dm->SetSetting(QStringLiteral("APPDRAG"), QStringLiteral("1"));
        fx->dm->SetSetting(QStringLiteral("GRANUL"), QStringLiteral("3"));
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)), 45);
        StartMain();
        main->resize(1200, 1000);
        TVpDayView *view = Page()->DayView();
        // Waits for the layout to reach the new size, since the geometry below would otherwise
        // describe the old one.
        QTRY_VERIFY(view->height() > 500);
        view->SetTopHour(8);
        const TVpDayGeometry g = view->Painter().Geometry(view->PlannerRect());
        const auto point = [&](const QTime &time) {
            return QPoint(g.dayColumns.at(0).center().x(),
                          g.scale.RowToY(VpTime::RowOfTime(time, 3)) + g.scale.rowHeight / 2);
        };
        const auto send = [&](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        // Grabs the block at 9:05, in its first 15-minute row, and drops it at 11:05. Both times
        // fall in the rows starting at 9:00 and 11:00, so the block moves by exactly two hours and
        // is stored at 11:00, not 11:05.
        send(QEvent::MouseButtonPress, point(QTime(9, 5)), Qt::LeftButton);
        send(QEvent::MouseMove, point(QTime(9, 5)) + QPoint(0, 12), Qt::LeftButton);
        send(QEvent::MouseMove, point(QTime(11, 5)), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, point(QTime(11, 5)), Qt::NoButton);
        // Still one row: the drop updates the appointment and doesn't add a second one.
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 1);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT date FROM appointment WHERE id = ?"), {id}).toDateTime(),
                 QDateTime(today, QTime(11, 0)));
        // The duration is unchanged, which shows that the drag moved the block and did not stretch
        // it.
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT duration FROM appointment WHERE id = ?"), {id}).toInt(), 45);
    }

    // Marco already has Lisa from 11:00 to 11:30: dropping Anna's 9:00 on
    // 11:00 asks first; No leaves it where it was.
    void dragOntoABookedSpecialistAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("sameSpecialist");
        QTest::newRow("Yes moves it") << true << true;
        QTest::newRow("No undoes the drop") << false << true;
        // No question is asked in this case, so the queued answer is never used. "yes" is true
        // only because the expected time below, 11:00, is derived from it.
        QTest::newRow("another specialist: no question") << true << false;
    }
    void dragOntoABookedSpecialistAsks()
    {
        QFETCH(bool, yes);
        QFETCH(bool, sameSpecialist);
        fx->dm->SetSetting(QStringLiteral("APPDRAG"), QStringLiteral("1"));
        fx->dm->SetSetting(QStringLiteral("GRANUL"), QStringLiteral("3"));
        const int other = fx->AddPerson(1, QStringLiteral("Smit"), QStringLiteral("Eva"));
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)), 45);
        // Runs from 11:00 to 11:30. Anna's 45 minutes dropped on 11:00 would last until 11:45, so
        // the two overlap, but that is a conflict only if the specialist is the same.
        fx->AddAppointment(anna, sameSpecialist ? marco : other, cut, QDateTime(today, QTime(11, 0)), 30);
        QVERIFY(fx->dm->RefreshAll());
        fx->ui->answers.enqueue(yes ? TUiServices::Answer::Yes : TUiServices::Answer::No);
        StartMain();
        TVpDayView *view = PlannerForDragging();
        QVERIFY(view);
        const TVpDayGeometry g = view->Painter().Geometry(view->PlannerRect());
        const int x = g.dayColumns.at(0).left() + g.dayColumns.at(0).width() / 4;
        const auto point = [&](const QTime &time) {
            return QPoint(x, g.scale.RowToY(VpTime::RowOfTime(time, 3)) + g.scale.rowHeight / 2);
        };
        DragIn(view, point(QTime(9, 5)), point(QTime(11, 5)));
        QCOMPARE(fx->ui->messages.size(), sameSpecialist ? 1 : 0);
        if (sameSpecialist) {
            QCOMPARE(fx->ui->messages.first().caption, GetText(Txt::DoubleBooking));
            // The message gives the times of the appointment already there, 11:00 plus 30 minutes,
            // and not those of the one being dropped.
            QCOMPARE(fx->ui->messages.first().text,
                     GetText(Txt::AlreadyAppointmentBookAnyway).arg("Marco Rossi", "11:00", "11:30"));
        }
        const QTime stored = fx->SqlValue(QStringLiteral("SELECT date FROM appointment WHERE id = ?"), {id})
                                 .toDateTime().time();
        QCOMPARE(stored, yes ? QTime(11, 0) : QTime(9, 0));
        // The planner must show what was stored. After No the block has to be back at 9:00 on the
        // screen as well as in the table.
        QCOMPARE(ById(id)->StartTime().time(), stored);
    }

    // Another desk changed or deleted the appointment before it was dragged
    // here: the message says so, and the planner shows the stored row at its
    // stored time, or nothing, never a hatched block that cannot be stored.
    void dragRefusedByAnotherDesk_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("changed there") << false;
        QTest::newRow("deleted there") << true;
    }
    void dragRefusedByAnotherDesk()
    {
        QFETCH(bool, deleted);
        fx->dm->SetSetting(QStringLiteral("APPDRAG"), QStringLiteral("1"));
        fx->dm->SetSetting(QStringLiteral("GRANUL"), QStringLiteral("3"));
        const int id = fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)), 45);
        QVERIFY(fx->dm->RefreshAll());
        StartMain();
        TVpDayView *view = PlannerForDragging();
        QVERIFY(view);
        // Changes the row by plain SQL after the window has loaded it, with no refresh afterwards.
        // The planner still holds the old copy when the drag starts, just as if another desk had
        // been at work.
        if (deleted)
            fx->Sql(QStringLiteral("DELETE FROM appointment WHERE id = ?"), {id});
        else
            fx->Sql(QStringLiteral("UPDATE appointment SET note = 'Running late' WHERE id = ?"), {id});
        const TVpDayGeometry g = view->Painter().Geometry(view->PlannerRect());
        const auto point = [&](const QTime &time) {
            return QPoint(g.dayColumns.at(0).center().x(),
                          g.scale.RowToY(VpTime::RowOfTime(time, 3)) + g.scale.rowHeight / 2);
        };
        DragIn(view, point(QTime(9, 5)), point(QTime(11, 5)));
        QCOMPARE(fx->Errors().size(), 1);
        // The message is a heading line followed by the reason. Only the first 40 characters of
        // the reason are compared, enough to tell "deleted" from "changed".
        QVERIFY2(fx->Errors().first().startsWith(
                     GetText(Txt::AppointmentNotStored) + QLatin1Char('\n')
                     + GetText(deleted ? Txt::DeletedElsewhereNotStored : Txt::ChangedElsewhereNotStored).left(40)),
                 qPrintable(fx->Errors().first()));
        // A refused drop must not leave its event behind as one that still waits to be stored.
        QVERIFY(Page()->DataStore()->NotStoredEvents().isEmpty());
        if (deleted) {
            QVERIFY(!ById(id));
            // The drop must not bring the deleted row back. Nothing is left to select in this
            // case, so the rest of the test is skipped.
            QCOMPARE(fx->Count(QStringLiteral("appointment")), 0);
            return;
        }
        QCOMPARE(ById(id)->StartTime(), QDateTime(today, QTime(9, 0)));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT date FROM appointment WHERE id = ?"), {id}).toDateTime(),
                 QDateTime(today, QTime(9, 0)));
        // Its note box shows the other desk's note once it is chosen.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, point(QTime(9, 5)));
        QCOMPARE(view->ActiveEvent(), ById(id));
        // Paints at once, so the check that follows also covers the planner having drawn the
        // reloaded event.
        view->repaint();
        QTRY_COMPARE(NoteMemo()->toPlainText(), QStringLiteral("Running late"));
        // The action is looked up once and its visibility read again after each change of the
        // flags below. The event was reloaded from a stored row, so at first there is nothing to
        // store again.
        const QAction *storeAgain = view->PopupMenu()->findChild<QAction *>(QStringLiteral("actStoreAgain"));
        QVERIFY(storeAgain && !storeAgain->isVisible());
        // Not stored for a reason a change must mend: still no "Store again".
        ById(id)->SetNotStored(true);
        ById(id)->SetNeedsChange(true);
        // Deselecting first makes the next line a real change of selection, so that the menu is
        // worked out anew from the flags just set. "Store again" shows only for an event that is
        // not stored and needs no change.
        view->SetActiveEvent(nullptr);
        view->SetActiveEvent(ById(id));
        QVERIFY(!storeAgain->isVisible());
        ById(id)->SetNeedsChange(false);
        view->SetActiveEvent(nullptr);
        view->SetActiveEvent(ById(id));
        QVERIFY(storeAgain->isVisible());
    }

    void newAppointmentCommandSwitchesToTheAppointmentsView()
    {
        StartMain();
        main->ShowView(TMain::MainFolder, TMain::TreatmentsItem);
        QVERIFY(main->PageControl1->currentWidget() != main->AppointmentsPage());
        main->UpdateActions();
        QVERIFY(main->actNewAppointment->isEnabled());
        QDateTime editing;
        // trigger() returns only after the dialog has closed, so the checks are queued beforehand
        // and run from the event loop while the dialog is open. The click on Cancel at the end is
        // what lets trigger() return.
        QTimer::singleShot(0, this, [&] {
            QCOMPARE(main->PageControl1->currentWidget(), main->AppointmentsPage());
            QVERIFY(main->pnlPlanerOptions->isVisible());
            // The time is copied out, because the event belongs to a new appointment that is about
            // to be cancelled.
            editing = Page()->DayView()->ActiveEvent()->StartTime();
            OpenDialog()->CancelBtn->click();
        });
        main->actNewAppointment->trigger();
        // The dialog was opened for the selected slot.
        QCOMPARE(editing, Page()->DayView()->SelectedTime());
    }

    // The select button opens the specialist chooser under it: Show All
    // gives every specialist back, Cancel keeps the choice.
    void selectButtonChoosesTheSpecialist_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("expected"); // 0: Lisa stays chosen
        // -1 is compared directly with FilterSpecialistId(). Lisa's id isn't known yet when this
        // function runs, which is why the other row uses 0 to stand for her.
        QTest::newRow("show all") << "btnShowAll" << -1;
        QTest::newRow("cancel") << "btnCancel" << 0;
    }
    void selectButtonChoosesTheSpecialist()
    {
        QFETCH(QString, button);
        QFETCH(int, expected);
        fx->AddAppointment(anna, marco, cut, QDateTime(today, QTime(9, 0)));
        fx->AddAppointment(anna, lisa, cut, QDateTime(today, QTime(10, 0)));
        StartMain();
        // Starts from a narrowed planner, so that "show all" and "cancel" lead to different
        // results.
        Page()->ApplySpecialistChoice(lisa);
        bool answered = false;
        // Queued before the click on the select button, because that click doesn't return until
        // the modal chooser is closed.
        QTimer::singleShot(0, this, [&] {
            auto *chooser = qobject_cast<TFilterApp *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            QTest::mouseClick(chooser->findChild<QWidget *>(button), Qt::LeftButton);
            // A failed QVERIFY in the lambda leaves only the lambda. The flag shows the test
            // itself that the chooser was found and clicked.
            answered = true;
        });
        QTest::mouseClick(main->btnSelect, Qt::LeftButton);
        QVERIFY(answered);
        QCOMPARE(Page()->FilterSpecialistId(), expected == 0 ? lisa : expected);
        // One of the two appointments is Lisa's: 1 is loaded while she stays chosen, 2 after Show
        // All.
        QCOMPARE(Page()->DataStore()->Events().size(), expected == 0 ? 1 : 2);
        QCOMPARE(main->pnlFilterAppState->text().isEmpty(), expected == -1);
    }

    // A double click on an empty slot opens the appointment dialog for it;
    // while it is open a second request is refused and its new appointment
    // dropped at once; Cancel stores nothing.
    void oneAppointmentDialogAtATime()
    {
        fx->dm->SetSetting(QStringLiteral("GRANUL"), QStringLiteral("3"));
        StartMain();
        TVpDayView *view = Page()->DayView();
        view->SetTopHour(8);
        const TVpDayGeometry g = view->Painter().Geometry(view->PlannerRect());
        const auto slot = [&](const QTime &time) {
            return QPoint(g.dayColumns.at(0).center().x(),
                          g.scale.RowToY(VpTime::RowOfTime(time, 3)) + g.scale.rowHeight / 2);
        };
        bool checked = false;
        // Runs while the dialog opened by the first double click is still up; that double click
        // returns only after Cancel. Everything about the open state has to be checked in here.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(main->AppointmentDialogOpen());
            main->UpdateActions();
            QVERIFY(!main->actNewAppointment->isEnabled());
            // The new appointment is already in the data store while its dialog is open. It has no
            // database row yet, which its RecordID() of -1 shows.
            QCOMPARE(Page()->DataStore()->Events().size(), 1);
            TVpEvent *editing = Page()->DataStore()->Events().at(0);
            QCOMPARE(editing->StartTime(), QDateTime(view->Date(), QTime(10, 0)));
            QCOMPARE(editing->RecordID(), -1);
            // The second request, at 14:00, comes while the 10:00 dialog is open. The count stays
            // at 1, so the event made for it was removed again and the first one left alone.
            QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, slot(QTime(14, 0)));
            QCOMPARE(Page()->DataStore()->Events().size(), 1);
            TDialogAppointment *dialog = OpenDialog();
            QVERIFY(dialog);
            dialog->CancelBtn->click();
            checked = true;
        });
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, slot(QTime(10, 0)));
        // Proves that the lambda ran to its end, as a failed check inside it would have left this
        // false.
        QVERIFY(checked);
        QVERIFY(!main->AppointmentDialogOpen());
        // Cancel removes the unsaved event from the planner, and the table was never written.
        QVERIFY(Page()->DataStore()->Events().isEmpty());
        QCOMPARE(fx->Count(QStringLiteral("appointment")), 0);
    }

    void monthViewMovesTheDayView()
    {
        StartMain();
        const QDate target = today.addDays(20);
        // Only the month view is told the date. The day view and the data store must both follow,
        // or the planner would show one day and hold the events of another.
        main->findChild<TVpMonthView *>(QStringLiteral("VpMonthView1"))->SetDate(target);
        QCOMPARE(Page()->DayView()->Date(), target);
        QCOMPARE(Page()->DataStore()->Date(), target);
    }
};

// Creates the application object and runs the private slots as tests. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFormMainPlanner)
#include "test_formmainplanner.moc"
