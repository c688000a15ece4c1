// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialog's boxes take, check and tell.
#include "AppointmentDialogTest.h"

#include "base/TextIds.h"
#include "dialogs/formFilterApp.h"
#include "support/DatabaseLock.h"
#include "widgets/ButtonComps.h"

// Types and picks values in the dialog's boxes and checks what they become in the live event and
// the table, or which message they raise. A script set in planner->script acts as the user; NewAt
// opens the dialog for a new appointment and EditStored for a stored one, and both run that
// script. Accepted input is checked in the stored row, refused input by the message, the beep, the
// focus and an unchanged table. Messages go to ui, which records them so that the tests can count
// them and compare their text.
class TestAppointmentDialogEntries : public TAppointmentDialogTest
{
    Q_OBJECT

private slots:
    void init() { OpenSalon(); }
    void cleanup() { CloseSalon(); }

    // A new appointment is a real event in the store from the moment the dialog opens, lasting 30
    // minutes: 14:00 to 14:30. Cancel has to take it out again and leave no row.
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
            // A failing check here leaves only the script, not the test, so the comparisons below
            // still run.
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

    // Picking the treatment fills in its 45 minutes and its price of 27.50, and the live event
    // follows at once: 14:00 becomes an end of 14:45. These values are read before OK, the row
    // after it, so the test covers the display and the storing separately.
    void TreatmentTakesOverDurationAndPrice()
    {
        QString duration, price, description;
        QDateTime end;
        // Starts at a value that cannot match the expected 4, so a script that never ran is
        // noticed.
        int category = -1;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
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

    // Each row breaks one rule and names the text and the box that should get the focus. The first
    // keeps a valid 30 minutes so that the client alone is at fault.
    void ChecksKeepTheDialogOpen_data()
    {
        QTest::addColumn<bool>("withClient");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("textId");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no client") << false << "30" << Txt::SelectClientAppointment << "ApntName";
        QTest::newRow("duration 0") << true << "0" << Txt::EnterCorrectDurationAppointment << "ApntDuration";
        QTest::newRow("duration empty") << true << "" << Txt::EnterCorrectDurationAppointment << "ApntDuration";
        QTest::newRow("duration negative") << true << "-5" << Txt::EnterCorrectDurationAppointment << "ApntDuration";
        // A day has 24 * 60 = 1440 minutes, so 1441 is the first value past it.
        QTest::newRow("duration over a day")
            << true << "1441" << Txt::EnterCorrectDurationAppointment << "ApntDuration";
        QTest::newRow("duration longer than the box")
            << true << "99999" << Txt::EnterCorrectDurationAppointment << "ApntDuration";
        // Text that is no number gets a message of its own, different from the one for a number
        // out of range.
        QTest::newRow("duration not a number") << true << "4x" << Txt::DurationNotWholeMinutes << "ApntDuration";
    }

    // Makes one faulty entry, clicks OK and expects exactly one error with one beep, the dialog
    // still open with the focus on the box at fault, and nothing stored.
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
            // The box already shows 30; with all of it selected, the typed keys replace it and are
            // not added to it.
            d.ApntDuration->selectAll();
            // Typing an empty string sends no keys and would leave the valid 30 in place, so the
            // selection has to be deleted.
            if (duration.isEmpty())
                QTest::keyClick(d.ApntDuration, Qt::Key_Delete);
            else
                QTest::keyClicks(d.ApntDuration, duration);
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
            stillOpen = !d.IsClosed() && d.isVisible();
            // focusWidget() gives the child that last took the focus within the dialog, even if
            // its window is not the active one. It can be null, which then reads as an empty name
            // and fails the comparison.
            focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
            d.CancelBtn->click();
        };
        planner->NewAt(9);
        QVERIFY(stillOpen);
        QCOMPARE(ui->beeps, 1);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().caption, GetText(Txt::Error));
        QCOMPARE(ui->messages.first().text, GetText(textId));
        QCOMPARE(ui->messages.first().icon, TUiServices::Icon::Error);
        QCOMPARE(focused, focus);
        QCOMPARE(StoredCount(), 0);
    }

    // The Perm treatment costs 1234.56, a price with both a thousands group and cents, so a lost
    // digit or a misread separator shows. An empty typed value keeps that price, and a lone "-"
    // tells the test to clear the box.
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
        // In this locale the comma separates groups, yet 25,50 has to be read as 25.50 and not as
        // 2550. The next row is the mirror image, with a point typed in a comma locale.
        QTest::newRow("decimal comma, point locale") << us << "25,50" << "25.50" << 25.5;
        QTest::newRow("decimal point, comma locale") << nl << "25.50" << "25,50" << 25.5;
        QTest::newRow("emptied") << us << "-" << "" << 0.0;
    }

    void PriceKeepsEveryDigit()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        // Works for the whole process, and has to come before NewAt so that the dialog is built
        // and its price formatted under this locale.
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
            // Leaving the box is what brings the price into the locale's form, such as 1234.56
            // into 1,234.56, so the text is read only after Tab.
            QTest::keyClick(d.AptnPrice, Qt::Key_Tab);
            shownAfterTab = d.AptnPrice->text();
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        };
        planner->NewAt(9);
        QCOMPARE(shownAfterTab, shown);
        QVERIFY(ui->messages.isEmpty());
        QCOMPARE(StoredCount(), 1);
        // An emptied price may be stored as NULL; coalesce reads that as 0, the value its row
        // expects.
        QCOMPARE(salon->SqlValue("SELECT coalesce(price, 0) FROM appointment").toDouble(), stored);
    }

    void UnreadableEntryNeverBlocksCancel_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");
        // Two boxes times three ways of leaving give six rows. The field text is both part of the
        // row's name and the object name by which the test finds the box.
        for (const char *field : {"ApntDuration", "AptnPrice"}) {
            const QString typed = QLatin1String(field) == QLatin1String("ApntDuration") ? "4x" : "2x,50";
            QTest::addRow("%s, Cancel clicked", field) << field << typed << "click";
            QTest::addRow("%s, Tab then Cancel", field) << field << typed << "tab";
            QTest::addRow("%s, Escape", field) << field << typed << "escape";
        }
    }

    // Puts unreadable text into a box of a stored appointment and then gives up the edit. Leaving
    // the box must not hold the user there or report anything: no message, no beep, and both the
    // event and its row keep 30 minutes.
    void UnreadableEntryNeverBlocksCancel()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        const QDateTime start(Day, QTime(10, 0));
        const int id = salon->AddAppointment(jansen, anna, cut, start, 30);
        planner->store.RefreshEvents();
        bool closed = false;
        planner->script = [&](TDialogAppointment &d) {
            auto *edit = d.findChild<QLineEdit *>(field);
            TypeInto(edit, typed);
            if (leave == QLatin1String("tab"))
                QTest::keyClick(edit, Qt::Key_Tab);
            // The else belongs to this test only, so the "tab" row goes on to click Cancel after
            // its Tab; "click" goes there directly with the focus still in the box.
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
        QCOMPARE(event->UserField3(), QStringLiteral("30"));
        QCOMPARE(salon->SqlValue("SELECT duration FROM appointment WHERE id = ?", {id}).toInt(), 30);
    }

    // The Dutch rows make sure that the messages exist in that language too. "1,2,3" has one comma
    // too many to be a decimal price.
    void UnreadableEntryIsReportedOnceOnOk_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("textId");
        QTest::newRow("duration") << "E" << "ApntDuration" << "4x" << Txt::DurationNotWholeMinutes;
        QTest::newRow("duration, Dutch") << "N" << "ApntDuration" << "4x" << Txt::DurationNotWholeMinutes;
        QTest::newRow("price") << "E" << "AptnPrice" << "abc" << Txt::PriceNotNumberType;
        QTest::newRow("price, Dutch") << "N" << "AptnPrice" << "1,2,3" << Txt::PriceNotNumberType;
    }

    // Tab leaves the box first and OK is clicked after it, two moments at which the entry could be
    // reported. One beep and one message in all show that only one of them did, and the focus has
    // to return to the faulty box.
    void UnreadableEntryIsReportedOnceOnOk()
    {
        QFETCH(QString, language);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, textId);
        // Set before the dialog opens, and used by GetText below as well, so the expected text is
        // in the same language.
        SetLanguageCode(language);
        bool stillOpen = false;
        QString focused;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            auto *edit = d.findChild<QLineEdit *>(field);
            TypeInto(edit, typed);
            QTest::keyClick(edit, Qt::Key_Tab);
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
            stillOpen = !d.IsClosed();
            focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        };
        planner->NewAt(9);
        QVERIFY(stillOpen);
        QCOMPARE(ui->beeps, 1);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().caption, GetText(Txt::Error));
        QCOMPARE(ui->messages.first().text, GetText(textId));
        // Both sides of the comparison above come from GetText and would agree even on a text
        // without a translation, so the entry itself is looked up in the catalogue.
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

    // Opens the dialog while another holder has the database locked. One error must appear, the
    // script must never run, and the store must end up as it was before.
    void DialogThatCannotReadItsRecordDoesNotOpen()
    {
        QFETCH(bool, existing);
        const QDateTime start(Day, QTime(10, 0));
        // Stored in both cases: the new appointment's row needs it too, to show that an existing
        // event is left alone while the failed one goes.
        const int id = salon->AddAppointment(jansen, {}, {}, start, 30);
        planner->store.RefreshEvents();
        bool shown = false;
        planner->script = [&](TDialogAppointment &) { shown = true; };
        // Taken only after the row is stored and the store is loaded, since both need the
        // database.
        TDatabaseLock lock;
        QVERIFY(lock.Hold(salon->path));
        if (existing)
            planner->EditStored(id);
        else
            planner->NewAt(14);
        // Released before the checks, because StoredCount has to read the database again.
        lock.Release();
        QCOMPARE(planner->dialogsOpened, 1);
        QVERIFY(!shown);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().icon, TUiServices::Icon::Error);
        QVERIFY(ui->messages.first().text.contains(QStringLiteral("locked")));
        QList<int> left;
        for (const TVpEvent *event : planner->store.Events())
            left.append(event->RecordID());
        // Exactly one event may remain. A new appointment left behind at 14:00 would add a second
        // entry to the list.
        QCOMPARE(left, QList<int>{id});
        QCOMPARE(planner->EventAt(start)->UserField3(), QStringLiteral("30"));
        QCOMPARE(StoredCount(), 1);
    }

    void UnknownClientNameChoosesNoOne_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no such name") << "Zorro";
        QTest::newRow("first letters of nobody") << "Q";
        // Begins with a client's full name, so a box that settles on the nearest match would
        // wrongly take Piet Jansen.
        QTest::newRow("a known name, then more") << "Piet Jansenn";
    }

    // Types a name that fits no client and presses Enter, which acts as OK. The answer must be the
    // request to choose a client, not a booking for whoever comes closest.
    void UnknownClientNameChoosesNoOne()
    {
        QFETCH(QString, typed);
        QString chosen;
        planner->script = [&](TDialogAppointment &d) {
            d.ApntName->setFocus();
            QTest::keyClicks(d.ApntName, typed);
            chosen = d.ApntName->currentText();
            QTest::keyClick(d.ApntName, Qt::Key_Return);
        };
        planner->NewAt(9);
        QCOMPARE(StoredCount(), 0);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().text, GetText(Txt::SelectClientAppointment));
    }

    void TypedDurationCountsAtOnce_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("OK button") << false;
        QTest::newRow("Enter") << true;
    }

    // No Tab comes between typing and confirming, so the 90 minutes have to count while the focus
    // is still in the box. 10:30 plus 90 minutes gives the end at 12:00, on the event as well as
    // in the row.
    void TypedDurationCountsAtOnce()
    {
        QFETCH(bool, byEnter);
        bool accepted = false;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Mia"));
            TypeInto(d.ApntDuration, QStringLiteral("90"));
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
        // The new event gets the id of its row once stored; the queries below need it to find that
        // row.
        QVERIFY(event->RecordID() > 0);
        QCOMPARE(event->EndTime(), QDateTime(Day, QTime(12, 0)));
        QCOMPARE(salon->SqlValue("SELECT duration FROM appointment WHERE id = ?", {event->RecordID()}).toInt(), 90);
        QCOMPARE(salon->SqlValue("SELECT client_id FROM appointment WHERE id = ?", {event->RecordID()}).toInt(), pieters);
        QVERIFY(!salon->SqlValue("SELECT time_stamp FROM appointment WHERE id = ?", {event->RecordID()}).isNull());
        QVERIFY(!event->UserField4().isEmpty());
    }

    void EnterInTheNoteConfirms()
    {
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            d.ApntNote->setFocus();
            QTest::keyClicks(d.ApntNote, QStringLiteral("short fringe"));
            // Nothing clicks OK here, so the one stored row shows that Return in the note confirms
            // the dialog.
            QTest::keyClick(d.ApntNote, Qt::Key_Return);
        };
        planner->NewAt(12);
        QCOMPARE(StoredCount(), 1);
        QCOMPARE(salon->SqlValue("SELECT note FROM appointment").toString(), QStringLiteral("short fringe"));
    }

    // The record behind a new appointment only holds the entries while the dialog is open. Posting
    // it directly has to fail with an internal error and write nothing, even with a client chosen.
    void WorkingRecordIsNeverStored()
    {
        // Starts as true so that the test fails if the script never gets as far as Post().
        bool posted = true;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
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

    void SearchButtonChoosesTheClient_data()
    {
        QTest::addColumn<bool>("select");
        QTest::newRow("Select") << true;
        QTest::newRow("Cancel") << false;
    }

    // Picks Piet first, then searches for another client. Select has to put Mia Pieters in his
    // place, while Cancel has to keep him, both in the box and in the stored row.
    void SearchButtonChoosesTheClient()
    {
        QFETCH(bool, select);
        QString client;
        QString caption;
        bool showAllHidden = false;
        planner->script = [&](TDialogAppointment &d) {
            Pick(d.ApntName, QStringLiteral("Piet"));
            // The click on SearchBtn does not return until the chooser is closed, so whatever
            // operates the chooser has to be queued before it and run from the chooser's own event
            // loop.
            QTimer::singleShot(0, [&] {
                TFilterApp *chooser = nullptr;
                // The timer may fire before the chooser is on screen, so this waits until it
                // exists as a child of the dialog and is visible.
                QVERIFY(QTest::qWaitFor([&] {
                    chooser = d.findChild<TFilterApp *>();
                    return chooser && chooser->isVisible();
                }));
                caption = chooser->windowTitle();
                // isHidden() is true only for a widget that was hidden itself, so this does not
                // mistake a button in a window not yet shown for a hidden one.
                showAllHidden = chooser->btnShowAll->isHidden();
                // Piet's first name starts with the same three letters, but the filter goes by
                // last name and so finds Pieters.
                QTest::keyClicks(chooser->eLName, QStringLiteral("Pie"));
                QTest::keyClick(chooser->eLName, select ? Qt::Key_Return : Qt::Key_Escape);
            });
            d.SearchBtn->click();
            client = d.ApntName->currentText();
            d.OKBtn->click();
        };
        planner->NewAt(13);
        QCOMPARE(caption, GetText(Txt::ChooseClientViewHistory));
        QVERIFY(showAllHidden);
        QCOMPARE(client, select ? QStringLiteral("Mia Pieters") : QStringLiteral("Piet Jansen"));
        QCOMPARE(salon->SqlValue("SELECT client_id FROM appointment").toInt(), select ? pieters : jansen);
    }
};

QTEST_MAIN(TestAppointmentDialogEntries)
#include "test_appointmentdialog_entries.moc"
