// SPDX-License-Identifier: GPL-3.0-or-later
// A salon that starts from an empty database, with the main window alone:
// three treatments, two specialists with their colours, two clients (one
// entered from the appointment dialog) and an appointment booked with them.
#include "base/Catalogue.h"
#include "dialogs/formAppointment.h"
#include "dialogs/formPerson.h"
#include "dialogs/formTreatmnt.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/PersonsPage.h"
#include "mainwindow/formMain.h"
#include "planner/VpContact.h"
#include "planner/VpContactGrid.h"
#include "planner/VpDataStore.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "support/DataModuleFixture.h"
#include "support/ScriptedUiServices.h"
#include "support/VisibleWindow.h"
#include "widgets/LsAlignEdit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Runs work on the next modal dialog of type T as soon as it shows; work closes it.
template <class T>
void WhenModalOpens(QObject *context, std::function<void(T &)> work)
{
    // Must be called before the action that opens the dialog, because that action returns only
    // after the dialog has closed. The shot fires in the dialog's event loop and queues itself
    // again until a modal dialog of type T is active; another kind of dialog is passed over.
    // Destroying context drops a shot that is still waiting.
    QTimer::singleShot(0, context, [context, work] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()))
            work(*dialog);
        else
            WhenModalOpens<T>(context, work);
    });
}

// Controls under root a screen reader could not name (object names, or class names without one).
// The parts of a scroll area or a combo box are read by the name of their owner.
QStringList UnnamedControls(const QWidget *root)
{
    QStringList unnamed;
    for (const QWidget *child : root->findChildren<QWidget *>()) {
        // Buttons count even when they take no keyboard focus, as the buttons of a tool bar often
        // do not.
        const bool control = child->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton *>(child);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(child));
        // A widget without an accessible interface is treated as one without a name, so it is
        // reported as well.
        const QString name = reader ? reader->text(QAccessible::Name).trimmed() : QString();
        // isVisibleTo() asks whether the child would show if root did, so hidden parts are skipped
        // whether or not root itself is on screen. Only direct children of a scroll area or combo
        // box are left out; a control placed deeper inside one is still checked.
        if (control && child->isVisibleTo(root) && name.isEmpty() && !qobject_cast<const QMenu *>(child)
            && child->parentWidget() && !qobject_cast<const QAbstractScrollArea *>(child->parentWidget())
            && !qobject_cast<const QComboBox *>(child->parentWidget()))
            unnamed.append(child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className())
                                                         : child->objectName());
    }
    return unnamed;
}

} // namespace

// Each test builds its own data module, user interface services and main window, in that order. As
// locals are destroyed in reverse, the window goes first, while the data module it refers to still
// exists. All entries are made through the window's actions and dialogs; SQL serves only to look
// at the result.
class TestSalonFromEmpty : public QObject
{
    Q_OBJECT

    TTestEnvironment env;

    // A failed check in a helper would not end the test, so the outcome is returned for the caller
    // to verify.
    static bool ShowWindow(TMain &main)
    {
        main.resize(1200, 800);
        main.show();
        return QTest::qWaitForWindowExposed(&main);
    }

private slots:
    void everyControlHasAName_data()
    {
        QTest::addColumn<int>("item");
        QTest::newRow("Treatments") << int(TMain::TreatmentsItem);
        QTest::newRow("Clients") << int(TMain::ClientsItem);
        QTest::newRow("Specialists") << int(TMain::SpecialistsItem);
    }
    void everyControlHasAName()
    {
        QFETCH(int, item);
        SetLanguageCode(QStringLiteral("E"));
        TDataModuleFixture salon(env);
        QVERIFY(salon.Start(QStringLiteral("salon"), false));
        // Declared before the main window so that it outlives it; what the window has to tell or
        // ask is recorded here.
        TScriptedUiServices ui;
        TMain main(*salon.dm);
        QVERIFY(ShowWindow(main));
        main.ShowView(TMain::MainFolder, item);
        const QStringList onPage = UnnamedControls(main.PageControl1->currentWidget());
        QVERIFY2(onPage.isEmpty(), qPrintable(onPage.join(QStringLiteral(", "))));
        const QStringList onToolBar = UnnamedControls(main.ToolBar1);
        QVERIFY2(onToolBar.isEmpty(), qPrintable(onToolBar.join(QStringLiteral(", "))));
        // A value that fails the final check. It is replaced only when the dialog really opened,
        // so a command that opens nothing cannot pass as a dialog without unnamed controls.
        QStringList inDialog{QStringLiteral("not opened")};
        const auto check = [&inDialog](QDialog &dialog) {
            inDialog = UnnamedControls(&dialog);
            // The dialog is modal: trigger() below would not return if it stayed open.
            dialog.reject();
        };
        if (item == TMain::TreatmentsItem) {
            WhenModalOpens<TTreatmnts>(&main, check);
            main.actNewTreatment->trigger();
        } else {
            // Clients and specialists share one dialog class; the chosen action decides which form
            // of it is examined.
            WhenModalOpens<TDialogPerson>(&main, check);
            (item == TMain::ClientsItem ? main.actNewClient : main.actNewHairdresser)->trigger();
        }
        QVERIFY2(inDialog.isEmpty(), qPrintable(inDialog.join(QStringLiteral(", "))));
    }

    void bookingWithEverythingEnteredInTheWindow()
    {
        SetLanguageCode(QStringLiteral("E"));
        TDataModuleFixture salon(env);
        QVERIFY(salon.Start(QStringLiteral("salon"), false));
        TScriptedUiServices ui;
        TMain main(*salon.dm);
        QVERIFY(ShowWindow(main));

        // The price of Colouring is typed with a comma. The booking at the end must find it as
        // 65.5, with 90 minutes as its duration.
        const struct { const char *name; const char *minutes; const char *price; } treatments[] = {
            {"Cut", "30", "25"}, {"Colouring", "90", "65,50"}, {"Perm", "120", "80"}};
        for (const auto &treatment : treatments) {
            WhenModalOpens<TTreatmnts>(&main, [&treatment](TTreatmnts &dialog) {
                QTest::keyClicks(dialog.treatm, QString::fromLatin1(treatment.name));
                QTest::keyClicks(dialog.min, QString::fromLatin1(treatment.minutes));
                QTest::keyClicks(dialog.price, QString::fromLatin1(treatment.price));
                QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
            });
            // Returns after the dialog has closed, so the loop variable that the lambda refers to
            // is still alive when the lambda runs.
            main.actNewTreatment->trigger();
        }
        QCOMPARE(salon.Count(QStringLiteral("treatment")), 3);

        // The number is an index in the colour list. Lisa's 5 is followed to the end: into
        // EmployeeInfo and then into the category of her appointment.
        const struct { const char *last; const char *first; int colour; } specialists[] = {
            {"Rossi", "Marco", 1}, {"Visser", "Lisa", 5}};
        for (const auto &specialist : specialists) {
            WhenModalOpens<TDialogPerson>(&main, [&specialist](TDialogPerson &dialog) {
                QTest::keyClicks(dialog.LastName, QString::fromLatin1(specialist.last));
                QTest::keyClicks(dialog.FirstName, QString::fromLatin1(specialist.first));
                dialog.Color->setCurrentIndex(specialist.colour);
                QTest::keyClick(dialog.LastName, Qt::Key_Return);
            });
            main.actNewHairdresser->trigger();
        }
        // Adding a specialist has to bring the specialists' page to the front by itself; the test
        // has not chosen it.
        QCOMPARE(main.PageControl1->currentWidget(), main.SpecialistsPage());
        QCOMPARE(main.SpecialistsPage()->Grid()->ShownContacts().size(), 2);
        QVERIFY(main.SpecialistsPage()->Grid()->ActiveContact());
        // Of the two, the one entered last is current, so an edit or delete would apply to Visser,
        // not to Rossi.
        QCOMPARE(main.SpecialistsPage()->Grid()->ActiveContact()->Text(TVpContactField::LastName), QStringLiteral("Visser"));

        WhenModalOpens<TDialogPerson>(&main, [](TDialogPerson &dialog) {
            QTest::keyClicks(dialog.LastName, QStringLiteral("Jansen"));
            QTest::keyClicks(dialog.FirstName, QStringLiteral("Piet"));
            QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        });
        main.actNewClient->trigger();
        QCOMPARE(main.PageControl1->currentWidget(), main.ClientsPage());
        QCOMPARE(main.ClientsPage()->Grid()->ShownContacts().size(), 1);
        // The new card is current: Edit and Delete apply to it at once.
        QVERIFY(main.ClientsPage()->Grid()->ActiveContact());
        QCOMPARE(main.ClientsPage()->Grid()->ActiveContact()->Text(TVpContactField::LastName), QStringLiteral("Jansen"));
        // The actions may be brought up to date only when the event loop runs, so the first check
        // waits; after that Delete can be tested directly.
        QTRY_VERIFY(main.actEdit->isEnabled());
        QVERIFY(main.actDelete->isEnabled());

        // The second client comes from the appointment dialog's new-client button.
        main.ShowView(TMain::MainFolder, TMain::AppointmentsItem);
        // Two dialogs are nested here. This shot works on the appointment dialog, and before it
        // clicks the new-client button it queues a second one for the person dialog. That click
        // returns when the person dialog has closed, so the rest of the booking is filled in with
        // Anna already stored.
        QTimer::singleShot(0, &main, [&main] {
            TDialogAppointment *dialog = WaitForVisibleWindow<TDialogAppointment>();
            QVERIFY(dialog);
            WhenModalOpens<TDialogPerson>(&main, [](TDialogPerson &person) {
                QTest::keyClicks(person.LastName, QStringLiteral("Vries"));
                QTest::keyClicks(person.FirstName, QStringLiteral("Anna"));
                QTest::mouseClick(person.OKBtn, Qt::LeftButton);
            });
            QTest::mouseClick(dialog->NewBtn, Qt::LeftButton);
            dialog->ApntTreatment->setFocus();
            // Treatment and specialist are chosen by typing the start of their text, which needs
            // the focus in the right box first. For the specialist the first name is enough.
            QTest::keyClicks(dialog->ApntTreatment, QStringLiteral("Colouring"));
            dialog->ApntHairdresser->setFocus();
            QTest::keyClicks(dialog->ApntHairdresser, QStringLiteral("Lisa"));
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        main.actNewAppointment->trigger();
        QVERIFY(!main.AppointmentDialogOpen());

        // The keys are looked up by name instead of assumed, so the checks do not depend on the
        // order in which rows were numbered.
        const int anna = salon.SqlValue(QStringLiteral("SELECT id FROM person WHERE lastname = 'Vries'")).toInt();
        const int lisa = salon.SqlValue(QStringLiteral("SELECT id FROM person WHERE lastname = 'Visser'")).toInt();
        const int colouring = salon.SqlValue(QStringLiteral("SELECT id FROM treatment WHERE description_short = 'Colouring'")).toInt();
        // Two specialists and two clients: both kinds live in the same table and differ in
        // persontype_id.
        QCOMPARE(salon.Count(QStringLiteral("person")), 4);
        QCOMPARE(salon.SqlValue(QStringLiteral("SELECT persontype_id FROM person WHERE id = ?"), {anna}).toInt(), 2);
        QCOMPARE(salon.Count(QStringLiteral("appointment")), 1);
        // Nobody chose the client in the appointment dialog; the person made with the new-client
        // button must have been taken over.
        QCOMPARE(salon.SqlValue(QStringLiteral("SELECT client_id FROM appointment")).toInt(), anna);
        QCOMPARE(salon.SqlValue(QStringLiteral("SELECT employee_id FROM appointment")).toInt(), lisa);
        QCOMPARE(salon.SqlValue(QStringLiteral("SELECT treatment_id FROM appointment")).toInt(), colouring);
        // Duration and price were not typed in the appointment dialog either; they have to come
        // from the chosen treatment.
        QCOMPARE(salon.SqlValue(QStringLiteral("SELECT duration FROM appointment")).toInt(), 90);
        QCOMPARE(salon.SqlValue(QStringLiteral("SELECT price FROM appointment")).toDouble(), 65.5);
        QCOMPARE(salon.SqlValue(QStringLiteral("SELECT category FROM EmployeeInfo WHERE employee_id = ?"), {lisa}).toInt(), 5);
        // The planner's own events are checked after the database, since a stored appointment
        // could still be absent from the day view. The event takes the specialist's colour 5 as
        // its category, and its text joins client, treatment and specialist.
        const QList<TVpEvent *> events = main.AppointmentsPage()->DayView()->DataStore()->Events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first()->Category(), 5);
        QCOMPARE(events.first()->Description(), QStringLiteral("Anna Vries for Colouring (by Lisa Visser)"));
        // The whole course must pass without a single message, including warnings that would not
        // have stopped it.
        QCOMPARE(ui.messages.size(), 0);
    }
};

QTEST_MAIN(TestSalonFromEmpty)
#include "test_salon_from_empty.moc"
