// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "dialogs/formPerson.h"
#include "mainwindow/PlannerBindings.h"
#include "planner/VpContact.h"
#include "planner/VpFlexDataStore.h"
#include "support/DataModuleFixture.h"
#include "support/DatabaseLock.h"
#include "widgets/LsAlignEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

// The person dialog through its wrapper, saving through a data store bound
// to the data module's Persons, on a real database.
class TestFormPerson : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    std::unique_ptr<TDataModuleFixture> fx;
    // Works on the Persons of fx, so it must go before the fixture does; cleanup() resets the two
    // in that order. Both are made anew in init(), so no test sees the rows or contacts of
    // another.
    std::unique_ptr<TVpFlexDataStore> store;
    // Counts the dialogs that WhenDialogOpens() handed to its work. Checks inside work that never
    // ran cannot fail, so a test can compare this count to prove that they did run.
    int dialogsSeen = 0;

    // Runs work on the person dialog as soon as it is shown; work must close it.
    void WhenDialogOpens(std::function<void(TDialogPerson &)> work)
    {
        // The shot is queued before the dialog exists and fires in the event loop the modal dialog
        // runs. So a test calls this first and only then Add() or Edit(), which return when the
        // dialog has closed. While the active modal widget is not a person dialog, the same work
        // is queued again.
        QTimer::singleShot(0, this, [this, work] {
            auto *dialog = qobject_cast<TDialogPerson *>(QApplication::activeModalWidget());
            if (!dialog) {
                WhenDialogOpens(work);
                return;
            }
            ++dialogsSeen;
            // A failed QVERIFY or QCOMPARE returns from the work lambda alone, not from the test.
            // The guarded pointer turns null if the dialog is destroyed while work runs, so the
            // check after it does not touch a dead object.
            QPointer<TDialogPerson> open = dialog;
            work(*dialog);
            // A check that failed inside work left it open: close it, so the test ends.
            if (open && open->isVisible())
                open->reject();
        });
    }

    // Reads the persons of one row source and then rebuilds the store's contacts from them, in
    // that order, as the contacts come from the open dataset. Tests call it again after
    // fx->AddPerson(), so that Edit() finds the new row. A failed check leaves this helper only;
    // the test that called it goes on.
    void OpenPersons(const QString &rowSource)
    {
        fx->dm->Persons.Close();
        fx->dm->Persons.SetRowSource(rowSource);
        QVERIFY(fx->dm->Persons.Open());
        QVERIFY(store->RefreshContacts());
    }

    // Searches the store's contacts, not the database: a row deleted with plain SQL can still be
    // found here until the store follows. Gives null when no contact has the id.
    TVpContact *ContactWithId(int id) const
    {
        for (TVpContact *contact : store->Contacts()) {
            if (contact->RecordID() == id)
                return contact;
        }
        return nullptr;
    }

    // Runs the new-person dialog and returns once it is closed, true when a person was stored. The
    // store and the person type (2 for a client, 1 for a specialist) must be set before
    // AddPerson(). id receives the new key; it may be null, as in badEntriesKeepTheDialogOpen().
    bool Add(int type, int *id)
    {
        TMyContactEditDialog wrapper;
        wrapper.DataStore = store.get();
        wrapper.PersonType = type;
        return wrapper.AddPerson(id);
    }

    // Runs the dialog on a contact the store already holds. For an id the store does not know it
    // returns false without opening a dialog, the same answer as for a cancelled or refused edit,
    // so the tests look at the database or the errors as well.
    bool Edit(int type, int personId)
    {
        TMyContactEditDialog wrapper;
        wrapper.DataStore = store.get();
        wrapper.PersonType = type;
        TVpContact *contact = ContactWithId(personId);
        return contact && wrapper.EditPerson(*contact);
    }

    // The column is pasted into the statement, which lets a test pass an expression such as
    // length(lastname); the id is bound as a parameter. Pass column text written in the test only.
    QVariant Person(const QString &column, int id)
    {
        return fx->SqlValue(QStringLiteral("SELECT %1 FROM person WHERE id = ?").arg(column), {id});
    }

private slots:
    void init()
    {
        // Language, terms and locale are set before the fixture starts, because the captions, the
        // birthday mask and the reading of dates checked below depend on them.
        SetLanguageCode(QStringLiteral("E"));
        SetTerm(Term::CUST, QStringLiteral("Customer"));
        SetTerm(Term::EMP, QStringLiteral("Specialist"));
        QLocale::setDefault(QLocale(QStringLiteral("nl_NL")));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        store = std::make_unique<TVpFlexDataStore>();
        // The dataset, the mappings and the resource must be in place before OpenPersons() below,
        // which fills the contacts through them.
        store->SetContactsDataSet(&fx->dm->Persons);
        store->ContactMappings = PersonContactMappings();
        store->SetResourceID(1);
        OpenPersons(QStringLiteral("Clients"));
        // QTest runs all tests on one object, so the count would otherwise carry over from the
        // test before.
        dialogsSeen = 0;
    }
    void cleanup()
    {
        // The store goes first, while the dataset it was given still exists.
        store.reset();
        fx.reset();
        // The default locale belongs to the whole process, not to this object.
        QLocale::setDefault(QLocale::c());
    }

    void newClientStoresCardWithTheEnteredPoints()
    {
        // Taken a millisecond early, so that a time stamp that comes back from the database a
        // fraction lower still passes.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        WhenDialogOpens([](TDialogPerson &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("New - Customer"));
            QVERIFY(dialog.Timestamp->text().isEmpty());
            QCOMPARE(dialog.Bonus->text(), QStringLiteral("0"));
            QVERIFY(dialog.Bonus->isVisible());
            QVERIFY(!dialog.Color->isVisible());
            QCOMPARE(dialog.Birthday->inputMask(), QStringLiteral("99-99-9999"));
            QTest::keyClicks(dialog.LastName, QStringLiteral("Jansen"));
            QTest::keyClicks(dialog.FirstName, QStringLiteral("Jan"));
            // The box already holds 0; with the text selected, the typed -5 replaces it instead of
            // being added to it.
            dialog.Bonus->selectAll();
            QTest::keyClicks(dialog.Bonus, QStringLiteral("-5"));
            dialog.Birthday->setText(QStringLiteral("12-03-1990"));
            // Return in the note box has to store the dialog: nothing here clicks OK, and a dialog
            // left open would be rejected by WhenDialogOpens(), which would make Add() return
            // false.
            QTest::keyClick(dialog.Note, Qt::Key_Return);
        });
        int id = 0;
        QVERIFY(Add(2, &id));
        QCOMPARE(dialogsSeen, 1);
        QVERIFY(id > 0);
        QCOMPARE(Person(QStringLiteral("lastname"), id).toString(), QStringLiteral("Jansen"));
        QCOMPARE(Person(QStringLiteral("persontype_id"), id).toInt(), 2);
        QVERIFY(Person(QStringLiteral("time_stamp"), id).toDateTime() >= before);
        // The mask is read day first under the Dutch locale: 12-03-1990 is 12 March, not 3
        // December.
        QCOMPARE(Person(QStringLiteral("birthday"), id).toDateTime().date(), QDate(1990, 3, 12));
        // The points are not a column of person; they are kept in clientcard, in a row that refers
        // to the person.
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT points FROM clientcard WHERE person_id = ?"), {id}).toInt(), -5);
        // No OpenPersons() ran since the dialog closed, so adding the person must itself have
        // brought the contact into the store.
        QVERIFY(ContactWithId(id));
        QCOMPARE(fx->Errors(), QStringList());
    }

    void cancelledNewPersonLeavesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelledNewPersonLeavesNothing()
    {
        QFETCH(bool, escape);
        WhenDialogOpens([escape](TDialogPerson &dialog) {
            QTest::keyClicks(dialog.LastName, QStringLiteral("Jansen"));
            if (escape)
                QTest::keyClick(dialog.LastName, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
        });
        // No real key is negative, so an unchanged -7 proves that a cancelled dialog leaves the
        // caller's variable alone.
        int id = -7;
        QVERIFY(!Add(2, &id));
        QCOMPARE(id, -7);
        QCOMPARE(fx->Count(QStringLiteral("person")), 0);
        QCOMPARE(fx->Count(QStringLiteral("clientcard")), 0);
        QVERIFY(store->Contacts().isEmpty());
    }

    // Each row has one bad entry, the message it must give and the object name of the box that
    // must get the focus. The bonus has to be a whole number: 1,5 is refused although the comma is
    // the decimal sign of the Dutch locale. A birthday may be empty, but one begun must be a
    // complete, existing date.
    void badEntriesKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty last name") << "" << "0" << "" << Txt::PersonLastNameCannotEmpty << "LastName";
        QTest::newRow("bonus of letters") << "Vos" << "abc" << "" << Txt::BonusMustNumber << "Bonus";
        QTest::newRow("bonus with a decimal") << "Vos" << "1,5" << "" << Txt::BonusMustNumber << "Bonus";
        QTest::newRow("no 31st of February") << "Vos"
                                             << "0"
                                             << "31-02-1990" << Txt::BirthdayDateDefinedIncorrectly << "Birthday";
        QTest::newRow("zeros") << "Vos" << "0" << "00-00-0000" << Txt::BirthdayDateDefinedIncorrectly << "Birthday";
        QTest::newRow("some digits only") << "Vos"
                                          << "0"
                                          << "12-0" << Txt::BirthdayDateDefinedIncorrectly << "Birthday";
    }
    void badEntriesKeepTheDialogOpen()
    {
        QFETCH(QString, lastName);
        QFETCH(QString, bonus);
        QFETCH(QString, birthday);
        QFETCH(int, message);
        QFETCH(QString, focus);
        // Results are carried out of the lambda and checked after Add(), so that a failure there
        // ends the test itself. Capturing these locals by reference works because Add() does not
        // return before the lambda has run.
        bool stayedOpen = false;
        QString focused;
        WhenDialogOpens([&](TDialogPerson &dialog) {
            dialog.LastName->setText(lastName);
            dialog.Bonus->setText(bonus);
            dialog.Birthday->setText(birthday);
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
            stayedOpen = dialog.isVisible();
            // Noted before Cancel is clicked, as that click may move the focus away from the box
            // the dialog chose.
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
        });
        QVERIFY(!Add(2, nullptr));
        QVERIFY(stayedOpen);
        QCOMPARE(focused, focus);
        // One message exactly: the dialog stops at the bad entry, and cancelling afterwards asks
        // nothing more.
        QCOMPARE(fx->ui->messages.size(), 1);
        const auto &shown = fx->ui->messages.first();
        QCOMPARE(shown.text, GetText(message));
        QCOMPARE(shown.caption,
                 GetText(message == Txt::BirthdayDateDefinedIncorrectly ? Txt::PossibleError : Txt::Error));
        // A bad birthday is shown as a question under the caption for a possible error, unlike the
        // other two messages, yet it too has only an OK button and keeps the dialog open.
        QCOMPARE(shown.icon,
                 message == Txt::BirthdayDateDefinedIncorrectly ? TUiServices::Icon::Question
                                                                : TUiServices::Icon::Error);
        QCOMPARE(shown.buttons, TUiServices::Buttons::Ok);
        QCOMPARE(fx->Count(QStringLiteral("person")), 0);
    }

    void blanksAreALastNameAndAnEmptyBirthdayStoresNone()
    {
        WhenDialogOpens([](TDialogPerson &dialog) {
            // Two blanks pass where an empty text is refused, and they are stored as typed, so the
            // last name is not trimmed on its way to the database.
            dialog.LastName->setText(QStringLiteral("  "));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        int id = 0;
        QVERIFY(Add(2, &id));
        // An untouched birthday box still contains the dashes of its mask. It must be stored as
        // NULL, not as a date made from those dashes.
        QVERIFY(Person(QStringLiteral("birthday"), id).isNull());
        QCOMPARE(Person(QStringLiteral("lastname"), id).toString(), QStringLiteral("  "));
    }

    void textStopsAtTheColumnWidth()
    {
        WhenDialogOpens([](TDialogPerson &dialog) {
            // Each box is given more than its column takes and must cut it at its own limit: 60
            // letters become 50, 30 digits become 18 and 20 letters become 15. The stored values
            // are then checked against the same widths, so box and column have to change together.
            QTest::keyClicks(dialog.LastName, QString(60, QLatin1Char('a')));
            QCOMPARE(dialog.LastName->text().size(), 50);
            dialog.PrivatePhone->insert(QString(30, QLatin1Char('1')));
            dialog.Title->lineEdit()->insert(QString(20, QLatin1Char('t')));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        int id = 0;
        QVERIFY(Add(2, &id));
        QCOMPARE(Person(QStringLiteral("length(lastname)"), id).toInt(), 50);
        QCOMPARE(Person(QStringLiteral("tel_private"), id).toString(), QString(18, QLatin1Char('1')));
        QCOMPARE(Person(QStringLiteral("title"), id).toString(), QString(15, QLatin1Char('t')));
        QCOMPARE(fx->Errors(), QStringList());
    }

    // A store refused (another program holds the file) stores nothing of the
    // dialog, points neither; the card shows what is stored, and storing
    // another client later writes nothing of the refused change.
    void refusedStoreIsNeverWrittenLater()
    {
        const int wit = fx->AddPerson(2, QStringLiteral("Wit"), QStringLiteral("Anna"));
        const int bos = fx->AddPerson(2, QStringLiteral("Bos"), QStringLiteral("Bert"));
        OpenPersons(QStringLiteral("Clients"));
        TDatabaseLock lock;
        WhenDialogOpens([&](TDialogPerson &dialog) {
            dialog.LastName->setText(QStringLiteral("WitX"));
            dialog.Bonus->setText(QStringLiteral("7"));
            // The lock is taken after the dialog has opened and been filled, so that reading the
            // card succeeds and only the storing meets the held file.
            QVERIFY(lock.Hold(fx->path));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        QVERIFY(!Edit(2, wit));
        // Released before the second edit, which has to be able to write.
        lock.Release();
        QCOMPARE(fx->Errors().size(), 1);
        QVERIFY(ContactWithId(wit));
        // The contact must have dropped WitX again; otherwise the card would show a name that was
        // never stored.
        QCOMPARE(ContactWithId(wit)->Text(TVpContactField::LastName), QStringLiteral("Wit"));

        WhenDialogOpens([](TDialogPerson &dialog) {
            dialog.FirstName->setText(QStringLiteral("Bart"));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        // A different client is stored on purpose: a change still pending in the dataset for Wit
        // would be written along with this one.
        QVERIFY(Edit(2, bos));

        QCOMPARE(Person(QStringLiteral("firstname"), bos).toString(), QStringLiteral("Bart"));
        QCOMPARE(Person(QStringLiteral("lastname"), wit).toString(), QStringLiteral("Wit"));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT count(*) FROM clientcard WHERE person_id = ?"), {wit}).toInt(), 0);
        // Still the one error of the refused store, so the second edit went through without any.
        QCOMPARE(fx->Errors().size(), 1);
    }

    // A client deleted at another desk while its card was open here: OK says
    // so and stores nothing; the card goes.
    void clientDeletedElsewhereIsSaidSo()
    {
        const int wit = fx->AddPerson(2, QStringLiteral("Wit"), QStringLiteral("Anna"));
        OpenPersons(QStringLiteral("Clients"));
        // Plain SQL goes round the dataset and the store, as a change made by another program
        // would.
        fx->Sql(QStringLiteral("DELETE FROM person WHERE id = ?"), {wit});
        // This desk has heard of it (read the clients again), the card file not yet.
        fx->dm->Persons.Close();
        // RefreshContacts() is deliberately absent here, unlike in OpenPersons(): the store must
        // still hold the contact, or Edit() would return false without opening the dialog.
        QVERIFY(fx->dm->Persons.Open());
        WhenDialogOpens([](TDialogPerson &dialog) {
            dialog.LastName->setText(QStringLiteral("WitX"));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        QVERIFY(!Edit(2, wit));
        QCOMPARE(fx->Errors().size(), 1);
        QVERIFY2(fx->Errors().first().contains(GetText(Txt::RecordChangedDeletedAnother)),
                 qPrintable(fx->Errors().first()));
        // Counts the whole table: OK must not bring the deleted person back as a new row either.
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT count(*) FROM person")).toInt(), 0);
        // The contact may leave the store only once the event loop has run, so this polls instead
        // of checking once.
        QTRY_VERIFY(!ContactWithId(wit));
    }

    // An e-mail address of 254 characters is stored whole; typed on, the
    // box stops and says its limit at once.
    void emailTakesARealAddress()
    {
        // 242 letters and the 12 characters of the domain part make 254, the limit of the box.
        // With xyz typed after it, 257 characters are offered and the last three must be dropped.
        const QString address = QString(242, QLatin1Char('m')) + QStringLiteral("@example.com");
        WhenDialogOpens([&](TDialogPerson &dialog) {
            QTest::keyClicks(dialog.LastName, QStringLiteral("Wit"));
            dialog.Email->setFocus();
            QTest::keyClicks(dialog.Email, address + QStringLiteral("xyz"));
            QCOMPARE(dialog.Email->text(), address);
            // Looked up by object name and tested for null first, since the mark is not taken from
            // a member of the dialog.
            const auto *mark = dialog.findChild<QLabel *>(QStringLiteral("LengthLimitMark"));
            QVERIFY(mark && mark->isVisible());
            QCOMPARE(mark->text(), GetText(Txt::MostCharacters).arg(254));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        int id = 0;
        QVERIFY(Add(2, &id));
        QCOMPARE(Person(QStringLiteral("email"), id).toString(), address);
        QCOMPARE(fx->Errors(), QStringList());
    }

    void editingAClientWithoutCardShowsZeroAndCancelKeepsAll()
    {
        // The prefix is given here to see that it survives a store; the window title is made of
        // the first and last name without it.
        const int id = fx->AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"), QStringLiteral("de"));
        OpenPersons(QStringLiteral("Clients"));
        WhenDialogOpens([](TDialogPerson &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Anna Vries - Customer"));
            QCOMPARE(dialog.Bonus->text(), QStringLiteral("0"));
            dialog.LastName->setText(QStringLiteral("Other"));
            dialog.Bonus->setText(QStringLiteral("12"));
            // Closing the window counts as Cancel: neither the changed name nor the points may
            // reach the database.
            dialog.close();
        });
        QVERIFY(!Edit(2, id));
        QCOMPARE(Person(QStringLiteral("lastname"), id).toString(), QStringLiteral("Vries"));
        // Showing 0 points for a client without a card must not create the card; only OK does, as
        // the second half of the test shows.
        QCOMPARE(fx->Count(QStringLiteral("clientcard")), 0);
        QCOMPARE(ContactWithId(id)->Text(TVpContactField::LastName), QStringLiteral("Vries"));

        WhenDialogOpens([](TDialogPerson &dialog) { QTest::mouseClick(dialog.OKBtn, Qt::LeftButton); });
        QVERIFY(Edit(2, id));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT points FROM clientcard WHERE person_id = ?"), {id}).toInt(), 0);
        QCOMPARE(Person(QStringLiteral("prefix"), id).toString(), QStringLiteral("de"));
    }

    // A box longer than its text shows from the start, and the read-only
    // moment of creation shows whole.
    void longValuesShowFromTheirStart()
    {
        const int id = fx->AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        const QString email = QStringLiteral("anna.van.der.vries-de.groot@kapsalon-utrecht.nl");
        fx->Sql(QStringLiteral("UPDATE person SET email = ?, time_stamp = ? WHERE id = ?"),
                {email, QDateTime(QDate(2025, 5, 14), QTime(9, 0)), id});
        QLocale::setDefault(QLocale::c()); // its long form of a moment
        OpenPersons(QStringLiteral("Clients"));
        WhenDialogOpens([&email](TDialogPerson &dialog) {
            QCOMPARE(dialog.Email->text(), email);
            // QLineEdit puts its cursor at the end when a text is set, which scrolls a long
            // address to its tail. The dialog has to move it back to position 0.
            QCOMPARE(dialog.Email->cursorPosition(), 0);
            // Its text area (inside the frame and the line edit's margins of
            // two pixels) holds the whole text.
            const QLineEdit &stamp = *dialog.Timestamp;
            QVERIFY(!stamp.text().isEmpty());
            // For example, a box of 200 pixels with a frame of 1 pixel leaves 200 - 2 - 4 = 194
            // pixels for the text.
            const int textArea = stamp.width() - 2 * stamp.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 2 * 2;
            QVERIFY2(textArea >= stamp.fontMetrics().horizontalAdvance(stamp.text()), qPrintable(stamp.text()));
            dialog.reject();
        });
        QVERIFY(!Edit(2, id));
    }

    void specialistColourIsKeptInStep()
    {
        const int id = fx->AddPerson(1, QStringLiteral("Rossi"), QStringLiteral("Marco"));
        OpenPersons(QStringLiteral("Hairdressers"));
        WhenDialogOpens([](TDialogPerson &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Marco Rossi - Specialist"));
            QVERIFY(dialog.Color->isVisible());
            QVERIFY(!dialog.Bonus->isVisible());
            // This specialist has no EmployeeInfo row yet, so the first colour is shown. Pressing
            // OK without a choice stores it as category 0, the index in the list.
            QCOMPARE(dialog.Color->currentText(), QStringLiteral("Navy"));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        QVERIFY(Edit(1, id));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT category FROM EmployeeInfo WHERE employee_id = ?"), {id}).toInt(), 0);

        WhenDialogOpens([](TDialogPerson &dialog) {
            dialog.Color->setCurrentIndex(3);
            // The Enter key of the keypad, pressed in a line edit, has to store the dialog just as
            // OK does.
            QTest::keyClick(dialog.LastName, Qt::Key_Enter);
        });
        QVERIFY(Edit(1, id));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT category FROM EmployeeInfo WHERE employee_id = ?"), {id}).toInt(), 3);
        // The second store must change the row the first one made, not add another for the same
        // specialist.
        QCOMPARE(fx->Count(QStringLiteral("EmployeeInfo")), 1);
    }

    // Opened again at once, the dialog shows the colour just stored, and OK keeps it.
    void reopenedSpecialistShowsTheColourJustStored()
    {
        const int id = fx->AddPerson(1, QStringLiteral("Rossi"), QStringLiteral("Marco"));
        OpenPersons(QStringLiteral("Hairdressers"));
        WhenDialogOpens([](TDialogPerson &dialog) {
            dialog.Color->setCurrentIndex(3);
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        QVERIFY(Edit(1, id));
        // Not a valid index of a filled list, so the comparison below also fails if the second
        // dialog was never looked at.
        int shown = -1;
        WhenDialogOpens([&shown](TDialogPerson &dialog) {
            shown = dialog.Color->currentIndex();
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        // There is no OpenPersons() between the two edits: the dialog has to show colour 3 without
        // the test reading the persons again.
        QVERIFY(Edit(1, id));
        QCOMPARE(shown, 3);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT category FROM EmployeeInfo WHERE employee_id = ?"), {id}).toInt(), 3);
    }

    void initialsComeFromTheNames_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("initials");
        // The blank before Jan is skipped: the initial is the first letter, so Jan and Jansen give
        // JJ.
        QTest::newRow("both names") << " Jan" << "JJ";
        QTest::newRow("no first name") << "" << "J";
    }
    void initialsComeFromTheNames()
    {
        QFETCH(QString, first);
        QFETCH(QString, initials);
        // Made directly, without the wrapper or a modal loop, since nothing is stored here. It has
        // to be shown, as the initials depend on the focus really moving.
        TDialogPerson dialog(2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.FirstName->setText(first);
        dialog.LastName->setText(QStringLiteral("Jansen"));
        // The initials are looked at once the focus reaches their box, so both names must be in
        // place before this line.
        dialog.Initials->setFocus(Qt::TabFocusReason);
        QCOMPARE(dialog.Initials->text(), initials);
        dialog.Initials->setText(QStringLiteral("X"));
        // The focus leaves and comes back to show that initials already entered are not replaced
        // by ones made from the names.
        dialog.LastName->setFocus();
        dialog.Initials->setFocus();
        QCOMPARE(dialog.Initials->text(), QStringLiteral("X"));
    }

    void mailButtonOpensAMailToLink_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("blank does nothing") << "   " << "";
        QTest::newRow("trimmed address") << " anna@example.org " << "mailto:anna@example.org";
    }
    void mailButtonOpensAMailToLink()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        TDialogPerson dialog(2);
        dialog.Email->setText(address);
        dialog.btnEmail->click();
        // The link is recorded by the fixture's user interface services, which is how the test can
        // count it. An address of blanks alone must open nothing at all.
        QCOMPARE(fx->ui->openedUrls.size(), url.isEmpty() ? 0 : 1);
        if (!url.isEmpty())
            QCOMPARE(fx->ui->openedUrls.first(), QUrl(url));
        QCOMPARE(dialog.btnEmail->toolTip(), GetText(Txt::CreateEmail));
    }

    void everyFieldHasAnAccessibleName()
    {
        TDialogPerson dialog(2);
        for (QWidget *field : dialog.findChildren<QWidget *>()) {
            // The line edit inside the Title combo box is skipped; the name is asked of the combo
            // box itself.
            if (qobject_cast<QLineEdit *>(field) && field->parent() == dialog.Title)
                continue;
            // The dialog is not shown, and visibility plays no part, so boxes meant for the other
            // person type must have a name too. Labels and ordinary push buttons are not checked.
            if (qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field)
                || qobject_cast<QPlainTextEdit *>(field) || qobject_cast<QToolButton *>(field))
                QVERIFY2(!field->accessibleName().isEmpty(), qPrintable(field->objectName()));
        }
    }
};

QTEST_MAIN(TestFormPerson)
#include "test_formperson.moc"
