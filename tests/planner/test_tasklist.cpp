// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "dialogs/formTask.h"
#include "planner/VpTask.h"
#include "planner/VpTaskList.h"
#include "planner/VpTaskStore.h"
#include "support/DataModuleFixture.h"
#include "widgets/ButtonComps.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The task list and its dialog on the Tasks table of a real database.
class TestTaskList : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // The store points to the fixture's Tasks data set and the list points to the store. This
    // order, and the reverse order in cleanup, keeps what is pointed to alive longer than its
    // user.
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TVpTaskStore> store;
    std::unique_ptr<TVpTaskList> list;
    // Read once when the test object is made; the relative dates inside the tests count from it.
    const QDate today = QDate::currentDate();

    // Writes a task for resource 1 straight into the table, past the store. Call it before
    // SetResourceID, which loads the rows. Returns the new row's RecordID, so a test can later
    // read the same row back with SQL.
    int AddStoredTask(const QString &description, const QVariant &due, bool complete = false,
                      const QVariant &completedOn = {})
    {
        // The values are bound by position, in the order of the question marks: complete,
        // description, creation, completion, due date. That is not the order of this method's
        // parameters.
        fx->Sql(QStringLiteral("INSERT INTO Tasks (ResourceID, Complete, Description, Details, CreatedOn, "
                               "CompletedOn, DueDate) VALUES (1, ?, ?, '', ?, ?, ?)"),
                {complete, description, QDateTime(today.addDays(-3), QTime(9, 0)), completedOn, due});
        return fx->SqlValue(QStringLiteral("SELECT max(RecordID) FROM Tasks")).toInt();
    }

    // Returns the store's own object, the first one with this description, or null if there is
    // none. Tests look the task up again after an edit instead of keeping a pointer.
    TVpTask *ByDescription(const QString &description) const
    {
        for (TVpTask *task : store->Tasks()) {
            if (task->Description() == description)
                return task;
        }
        return nullptr;
    }

    // Reads what the list shows after its filter, in its order. That can be fewer tasks than the
    // store holds.
    QStringList ShownDescriptions() const
    {
        QStringList shown;
        for (const TVpTask *task : list->ShownTasks())
            shown.append(task->Description());
        return shown;
    }

    // Edits through the real dialog; script runs on the shown form, then OK or Cancel.
    void UseDialog(std::function<void(TMyDialogTask &)> script, bool ok)
    {
        // Replaces the list's edit hook, so AddTask and EditActiveTask run the real dialog with a
        // script in the user's place. The hook runs after UseDialog has returned, so script and ok
        // are copied into it. Variables that a script captures by reference must still exist when
        // the list is told to edit.
        list->OnOwnerEditTask = [this, script, ok](TVpTask &task) {
            TMyTaskEditDialog dialog;
            dialog.SetOptions(TMyTaskEditDialog::Sizeable);
            dialog.SetDataStore(store.get());
            // Connected before Execute, because Execute does not return until the dialog is
            // finished.
            connect(&dialog, &TMyTaskEditDialog::FormShown, this, [script, ok](TMyDialogTask *form) {
                // The zero timer puts the script off until the form's event loop runs. Tying it to
                // the form drops the call if the form goes first.
                QTimer::singleShot(0, form, [form, script, ok] {
                    script(*form);
                    // Return and Escape are typed into the description box, so the closing goes
                    // through the form's key handling and not through a direct call.
                    QTest::keyClick(form->DescriptionEdit, ok ? Qt::Key_Return : Qt::Key_Escape);
                });
            });
            // The result tells the list whether to keep the edit: after a cancel, a new task is
            // discarded.
            return dialog.Execute(&task);
        };
    }

private slots:
    void init()
    {
        // The tests compare captions and messages with English texts.
        SetLanguageCode(QStringLiteral("E"));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        store = std::make_unique<TVpTaskStore>();
        // No resource is set yet. Each test that needs stored tasks inserts its rows first and
        // then calls SetResourceID to load them.
        store->SetDataSet(&fx->dm->Tasks);
        list = std::make_unique<TVpTaskList>();
        list->resize(400, 300);
        list->SetDataStore(store.get());
    }
    void cleanup()
    {
        list.reset();
        store.reset();
        fx.reset();
    }

    void settersMarkChangesOnlyWhenTheValueChanges()
    {
        TVpTask task;
        task.SetDescription(QStringLiteral("Order towels"));
        QVERIFY(task.Changed());
        // Clears the mark, so the next check shows the effect of the second SetDescription alone,
        // which sets the same text.
        task.SetChanged(false);
        task.SetDescription(QStringLiteral("Order towels"));
        QVERIFY(!task.Changed());
        task.SetComplete(true);
        QVERIFY(task.Changed());
        // Completing a task also stamps the moment, and reopening it clears that stamp.
        QCOMPARE(task.CompletedOn().date(), today);
        task.SetComplete(false);
        QVERIFY(!task.CompletedOn().isValid());
        task.SetDueDate(QDateTime(today, QTime(15, 30)).date());
        QCOMPARE(task.DueDate(), today);
    }

    void visibleTasks_data()
    {
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<bool>("showCompletedToday");
        QTest::addColumn<QStringList>("shown");
        // The deleted task appears in none of the rows, not even under ShowAll.
        QTest::newRow("designed options") << false << true << QStringList{"open", "done today"};
        QTest::newRow("completed today hidden") << false << false << QStringList{"open"};
        QTest::newRow("show all") << true << false << QStringList{"open", "done today", "done before"};
    }
    void visibleTasks()
    {
        QFETCH(bool, showAll);
        QFETCH(bool, showCompletedToday);
        QFETCH(QStringList, shown);
        TVpTask open, doneToday, doneBefore, deleted;
        open.SetDescription(QStringLiteral("open"));
        doneToday.SetDescription(QStringLiteral("done today"));
        doneToday.SetComplete(true);
        doneBefore.SetDescription(QStringLiteral("done before"));
        doneBefore.SetComplete(true);
        // SetComplete has just stamped the current moment, so yesterday's date goes in after it.
        doneBefore.SetCompletedOn(QDateTime(today.addDays(-1), QTime(12, 0)));
        deleted.SetDescription(QStringLiteral("deleted"));
        deleted.SetDeleted(true);
        TVpTaskDisplay display;
        display.ShowAll = showAll;
        display.ShowCompletedToday = showCompletedToday;
        QStringList descriptions;
        for (const TVpTask *task : VisibleTasks({&open, &doneToday, &doneBefore, &deleted}, display, today))
            descriptions.append(task->Description());
        QCOMPARE(descriptions, shown);
    }

    void atMost250TasksShown()
    {
        // The vector gets its full size at once and does not grow, so the pointers taken below
        // stay valid. All 260 tasks are open and would pass the filter, which leaves the limit as
        // the one reason for 250.
        std::vector<TVpTask> tasks(260);
        QList<TVpTask *> pointers;
        for (TVpTask &task : tasks)
            pointers.append(&task);
        QCOMPARE(VisibleTasks(pointers, TVpTaskDisplay(), today).size(), 250);
    }

    void rowTextAndLook_data()
    {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("showDueDate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("look");
        const QDate yesterday = QDate::currentDate().addDays(-1);
        // The look depends on the due date and on completion, not on whether the date is shown:
        // the row without the date is still overdue. A task counts as overdue from the day after
        // its due date, and completion outranks it, as the last row shows.
        QTest::newRow("open, due yesterday: red") << yesterday << false << true
                                                  << yesterday.toString(QStringLiteral("dd.MM.yyyy")) + " - Call Anna"
                                                  << int(TVpTaskLook::Overdue);
        QTest::newRow("due today: black") << QDate::currentDate() << false << true
                                          << QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + " - Call Anna"
                                          << int(TVpTaskLook::Open);
        QTest::newRow("due date not shown") << yesterday << false << false << "Call Anna" << int(TVpTaskLook::Overdue);
        QTest::newRow("no due date") << QDate() << false << true << "Call Anna" << int(TVpTaskLook::Open);
        QTest::newRow("completed: grey") << yesterday << true << true
                                         << yesterday.toString(QStringLiteral("dd.MM.yyyy")) + " - Call Anna"
                                         << int(TVpTaskLook::Completed);
    }
    void rowTextAndLook()
    {
        QFETCH(QDate, due);
        QFETCH(bool, complete);
        QFETCH(bool, showDueDate);
        QFETCH(QString, text);
        QFETCH(int, look);
        TVpTask task;
        task.SetDescription(QStringLiteral("Call Anna"));
        task.SetDueDate(due);
        task.SetComplete(complete);
        QCOMPARE(TaskRowText(task, showDueDate), text);
        QCOMPARE(int(TaskLook(task, today)), look);
    }

    void loadsTheTasksOfTheResource()
    {
        // A QDateTime made from a valid date and a null time stands at midnight, so the stored
        // value carries no time of day.
        AddStoredTask(QStringLiteral("Order towels"), QDateTime(today.addDays(2), QTime()));
        // A task of another resource, which must stay out of the list when resource 1 is loaded.
        fx->Sql(QStringLiteral("INSERT INTO Tasks (ResourceID, Description) VALUES (2, 'Other desk')"));
        store->SetResourceID(1);
        QCOMPARE(ShownDescriptions(), QStringList{QStringLiteral("Order towels")});
        QCOMPARE(ByDescription(QStringLiteral("Order towels"))->DueDate(), today.addDays(2));
    }

    void addingOpensTheDialogForANewTask()
    {
        store->SetResourceID(1);
        QString caption, description, createdOn;
        QDate due;
        bool completedShown = true;
        // The script only copies values out of the form. The form is gone once AddTask returns,
        // and a failing check inside the lambda would leave just the lambda, not the test.
        UseDialog([&](TMyDialogTask &form) {
            caption = form.windowTitle();
            description = form.DescriptionEdit->text();
            due = form.DueDateEdit->date();
            createdOn = form.CreatedOnLbl->text();
            completedShown = form.CompletedOnLbl->isVisible();
            QTest::keyClicks(form.DescriptionEdit, QStringLiteral("Clean the dryers"));
        }, true);
        list->AddTask();
        QCOMPARE(caption, QStringLiteral("New - Task"));
        QCOMPARE(description, QString());
        // A new task is proposed for tomorrow, and the same date is expected in the table below.
        QCOMPARE(due, today.addDays(1));
        // The expected text is built with the default locale, so the test does not depend on the
        // machine's date format.
        QCOMPARE(createdOn, QStringLiteral("Created on ") + QLocale().toString(today, QLocale::ShortFormat));
        QVERIFY(!completedShown);
        QCOMPARE(fx->Count(QStringLiteral("Tasks"), QStringLiteral("Description = 'Clean the dryers'")), 1);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT DueDate FROM Tasks")).toDateTime().date(), today.addDays(1));
        // A number above zero shows that the task in memory received its RecordID from the insert.
        QVERIFY(ByDescription(QStringLiteral("Clean the dryers"))->RecordID() > 0);
    }

    void cancellingANewTaskDiscardsIt()
    {
        store->SetResourceID(1);
        UseDialog([](TMyDialogTask &form) { QTest::keyClicks(form.DescriptionEdit, QStringLiteral("Never")); },
                  false);
        list->AddTask();
        // Both sides are checked: the task must be gone from memory, and no row may have been
        // written.
        QVERIFY(store->Tasks().isEmpty());
        QCOMPARE(fx->Count(QStringLiteral("Tasks")), 0);
    }

    void cancellingAnEditLeavesTheStoredTask()
    {
        const int id = AddStoredTask(QStringLiteral("Order towels"), {});
        store->SetResourceID(1);
        list->SetActiveTask(ByDescription(QStringLiteral("Order towels")));
        QString caption;
        UseDialog([&](TMyDialogTask &form) {
            caption = form.windowTitle();
            // Selecting everything first makes the typed text replace the old description instead
            // of adding to it.
            form.DescriptionEdit->selectAll();
            QTest::keyClicks(form.DescriptionEdit, QStringLiteral("Changed"));
            form.CompleteCB->setChecked(true);
        }, false);
        list->EditActiveTask();
        // The caption was read before the typing, so it shows the stored description.
        QCOMPARE(caption, QStringLiteral("Order towels - Task"));
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT Description FROM Tasks WHERE RecordID = ?"), {id}).toString(),
                 QStringLiteral("Order towels"));
        // The task in memory must be unchanged as well, or the list would show an edit that was
        // cancelled.
        QCOMPARE(ByDescription(QStringLiteral("Order towels"))->Complete(), false);
    }

    void completingInTheDialogStoresTheMoment_data()
    {
        QTest::addColumn<bool>("showCompletedToday");
        QTest::addColumn<bool>("stillShown");
        QTest::newRow("shown with Show completed today") << true << true;
        QTest::newRow("gone without it") << false << false;
    }
    void completingInTheDialogStoresTheMoment()
    {
        QFETCH(bool, showCompletedToday);
        QFETCH(bool, stillShown);
        const int id = AddStoredTask(QStringLiteral("Order towels"), {});
        store->SetResourceID(1);
        // Set before the edit, because the list must apply the option by itself once the dialog
        // has closed.
        list->SetShowCompletedToday(showCompletedToday);
        list->SetActiveTask(ByDescription(QStringLiteral("Order towels")));
        UseDialog([](TMyDialogTask &form) { form.CompleteCB->setChecked(true); }, true);
        // One second of slack, in case the stored time has no fractions: 12:00:05.7 kept as
        // 12:00:05 would otherwise come out earlier than before.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        list->EditActiveTask();
        QVERIFY(fx->SqlValue(QStringLiteral("SELECT Complete FROM Tasks WHERE RecordID = ?"), {id}).toBool());
        const QDateTime completedOn =
            fx->SqlValue(QStringLiteral("SELECT CompletedOn FROM Tasks WHERE RecordID = ?"), {id}).toDateTime();
        QVERIFY(completedOn >= before);
        QCOMPARE(ShownDescriptions().contains(QStringLiteral("Order towels")), stillShown);
    }

    void uncompletingClearsTheMoment()
    {
        // Completed today at 8:00, so the task is still shown under the default options and can be
        // made active.
        const int id = AddStoredTask(QStringLiteral("Order towels"), {}, true, QDateTime(today, QTime(8, 0)));
        store->SetResourceID(1);
        list->SetActiveTask(ByDescription(QStringLiteral("Order towels")));
        QString completedLabel;
        UseDialog([&](TMyDialogTask &form) {
            completedLabel = form.CompletedOnLbl->text();
            form.CompleteCB->setChecked(false);
        }, true);
        list->EditActiveTask();
        QCOMPARE(completedLabel, QStringLiteral("Completed on ") + QLocale().toString(today, QLocale::ShortFormat));
        // The column must go back to NULL, just as it was before the task was completed.
        QVERIFY(fx->SqlValue(QStringLiteral("SELECT CompletedOn FROM Tasks WHERE RecordID = ?"), {id}).isNull());
        QVERIFY(!fx->SqlValue(QStringLiteral("SELECT Complete FROM Tasks WHERE RecordID = ?"), {id}).toBool());
    }

    void checkBoxCompletesInPlace()
    {
        const int id = AddStoredTask(QStringLiteral("Order towels"), {});
        store->SetResourceID(1);
        // The list has to be on screen, so that its rows are laid out before the click is aimed at
        // one.
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        // Row 0 is the one task. The click goes to the viewport, the part of a scrolling widget
        // that draws the rows and takes the mouse. No edit hook is set, so the change has to be
        // stored without a dialog.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CheckBoxRect(0).center());
        QVERIFY(fx->SqlValue(QStringLiteral("SELECT Complete FROM Tasks WHERE RecordID = ?"), {id}).toBool());
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT CompletedOn FROM Tasks WHERE RecordID = ?"), {id})
                     .toDateTime()
                     .date(),
                 today);
        // Completed today and Show completed today on: still there, struck through.
        QCOMPARE(ShownDescriptions(), QStringList{QStringLiteral("Order towels")});
    }

    void deletionAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("No keeps it") << int(TUiServices::Answer::No) << 1;
        QTest::newRow("Yes deletes it") << int(TUiServices::Answer::Yes) << 0;
    }
    void deletionAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, left);
        AddStoredTask(QStringLiteral("Order towels"), {});
        store->SetResourceID(1);
        list->SetActiveTask(ByDescription(QStringLiteral("Order towels")));
        // The fixture's user interface takes its answers from this queue, so the answer must be
        // there before the deletion asks.
        fx->ui->answers.enqueue(TUiServices::Answer(answer));
        list->DeleteActiveTask();
        // Exactly one question may appear, with the task's description in its text.
        QCOMPARE(fx->ui->messages.size(), 1);
        const auto &question = fx->ui->messages.first();
        QCOMPARE(question.caption, QStringLiteral("Confirmation"));
        QCOMPARE(question.text, QStringLiteral("Delete Order towels from your task list?\n\nThis operation cannot be undone!"));
        QCOMPARE(question.buttons, TUiServices::Buttons::YesNo);
        QCOMPARE(question.icon, TUiServices::Icon::Question);
        // Table and store must agree: one task is left after No, none after Yes.
        QCOMPARE(fx->Count(QStringLiteral("Tasks")), left);
        QCOMPARE(int(store->Tasks().size()), left);
    }

    void tooLongDetailsAreRefusedWithAMessage()
    {
        const int id = AddStoredTask(QStringLiteral("Order towels"), {});
        store->SetResourceID(1);
        list->SetActiveTask(ByDescription(QStringLiteral("Order towels")));
        int detailsLength = 0;
        bool stillOpen = false;
        // Sets its own hook instead of calling UseDialog, because OK has to be pressed twice in
        // one dialog: once when it is refused and once when it works.
        list->OnOwnerEditTask = [&](TVpTask &task) {
            TMyTaskEditDialog dialog;
            dialog.SetDataStore(store.get());
            connect(&dialog, &TMyTaskEditDialog::FormShown, this, [&](TMyDialogTask *form) {
                QTimer::singleShot(0, form, [&, form] {
                    form->DetailsMemo->setPlainText(QString(2000, QLatin1Char('d')));
                    // Read at once, since the long text is replaced further down, before the
                    // dialog closes.
                    detailsLength = int(form->DetailsMemo->toPlainText().size());
                    form->DescriptionEdit->setText(QString(300, QLatin1Char('x')));
                    form->OKBtn->Click();
                    // Noted right after the first click, because the second one closes the form
                    // and the flag would then say nothing.
                    stillOpen = form->isVisible();
                    // Shortening the details is the one change between the two clicks, so it must
                    // be what lets the second OK through.
                    form->DetailsMemo->setPlainText(QStringLiteral("Short"));
                    form->OKBtn->Click();
                });
            });
            return dialog.Execute(&task);
        };
        list->EditActiveTask();
        QCOMPARE(detailsLength, TMyDialogTask::MaxDetails);
        QVERIFY(stillOpen);
        // One message in all: the first OK reports the problem and the second adds nothing.
        QCOMPARE(fx->Errors().size(), 1);
        QVERIFY(fx->Errors().first().contains(QStringLiteral("255")));
        // The description box holds at most 255 characters.
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT length(Description) FROM Tasks WHERE RecordID = ?"), {id}).toInt(),
                 255);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT Details FROM Tasks WHERE RecordID = ?"), {id}).toString(),
                 QStringLiteral("Short"));
    }

    void withoutAResourceTheDialogDoesNotOpen()
    {
        // SetResourceID is not called in this test. Execute must then return false without the
        // form being shown, and the signal handler records whether it was.
        TVpTask task;
        TMyTaskEditDialog dialog;
        dialog.SetDataStore(store.get());
        bool shown = false;
        connect(&dialog, &TMyTaskEditDialog::FormShown, this, [&shown] { shown = true; });
        QVERIFY(!dialog.Execute(&task));
        QVERIFY(!shown);
        // A null task is refused in the same way, with false as the result.
        QVERIFY(!dialog.Execute(nullptr));
    }
};

// The list and the dialog are widgets and need the application object that this macro creates.
QTEST_MAIN(TestTaskList)
#include "test_tasklist.moc"
