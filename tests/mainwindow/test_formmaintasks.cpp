// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "dialogs/formTask.h"
#include "extras/Splash.h"
#include "mainwindow/TasksPage.h"
#include "mainwindow/formMain.h"
#include "planner/VpNavBar.h"
#include "planner/VpTask.h"
#include "planner/VpTaskList.h"
#include "planner/VpTaskStore.h"
#include "support/ChildByName.h"
#include "support/DataModuleFixture.h"
#include "support/ShownMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

// The Global tasks page of the real main window.
class TestFormMainTasks : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // The window is built on the data module inside fx, so it has to go first. Declared after fx,
    // main is also destroyed before it when the members are torn down, which is the order
    // cleanup() uses.
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TMain> main;

    template<typename T> T *Named(const char *name) const { return ChildByName<T>(*main, name); }

    void StartMain()
    {
        main = ShownMainWindow(*fx->dm);
        QVERIFY(main);
    }

private slots:
    // Each test starts in English with one open task that was due yesterday. The row is inserted
    // before StartMain() builds the window, so the task list already holds it on first show.
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        fx->Sql(QStringLiteral("INSERT INTO Tasks (ResourceID, Complete, Description, DueDate) VALUES (1, 0, ?, ?)"),
                {QStringLiteral("Order towels"), QDate::currentDate().addDays(-1).startOfDay()});
    }
    // The language code outlives a single test, and dutchCaptionsOfTheSwitches() changes it, so it
    // is put back to English here.
    void cleanup()
    {
        main.reset();
        fx.reset();
        SetLanguageCode(QStringLiteral("E"));
    }

    // The options panel belongs to the Tasks page alone: hidden at start, visible on the page,
    // hidden again once another item is shown.
    void tasksPageFromTheNavigationBar()
    {
        StartMain();
        QVERIFY(main->pnlTasksOptions->isHidden());
        main->ShowView(TMain::AdminFolder, TMain::TasksItem);
        QCOMPARE(main->PageControl1->currentWidget(), main->TasksPage());
        QVERIFY(main->pnlTasksOptions->isVisible());
        QCOMPARE(main->pnlCaption->text(), QStringLiteral(" Global Tasks"));
        main->UpdateActions();
        // A task does exist in the database, yet edit, delete and print stay disabled on this
        // page. UpdateActions() is called by hand so the states are current when checked.
        QVERIFY(!main->actEdit->isEnabled());
        QVERIFY(!main->actDelete->isEnabled());
        QVERIFY(!main->actPrint->isEnabled());
        main->ShowView(TMain::AdminFolder, TMain::SettingsItem);
        QVERIFY(main->pnlTasksOptions->isHidden());
    }

    void switchesStartAsDesignedAndFollowTheBoxes()
    {
        StartMain();
        main->ShowView(TMain::AdminFolder, TMain::TasksItem);
        QVERIFY(!Named<QCheckBox>("cbShowAll")->isChecked());
        QVERIFY(Named<QCheckBox>("cbShowCompleted")->isChecked());
        QVERIFY(Named<QCheckBox>("cbShowDueDate")->isChecked());
        QCOMPARE(Named<QCheckBox>("cbShowAll")->text(), QStringLiteral("Show all"));
        QCOMPARE(Named<QCheckBox>("cbShowCompleted")->text(), QStringLiteral("Show completed today"));
        QCOMPARE(Named<QCheckBox>("cbShowDueDate")->text(), QStringLiteral("Display due date"));
        // The task from init() is overdue and not complete, so it is listed even though "Show all"
        // is off.
        QCOMPARE(Named<TVpTaskList>("VpTaskList1")->ShownTasks().size(), 1);

        const auto click = [](QCheckBox *box) {
            // The point is aimed at the left end of the box, where the tick mark is. A click
            // without a point goes to the widget's centre, which in a wide check box can lie past
            // the caption and toggle nothing.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        };
        click(Named<QCheckBox>("cbShowDueDate"));
        QVERIFY(!Named<TVpTaskList>("VpTaskList1")->Display().ShowDueDate);
        click(Named<QCheckBox>("cbShowAll"));
        QVERIFY(Named<TVpTaskList>("VpTaskList1")->Display().ShowAll);
        click(Named<QCheckBox>("cbShowCompleted"));
        QVERIFY(!Named<TVpTaskList>("VpTaskList1")->Display().ShowCompletedToday);
    }

    void dutchCaptionsOfTheSwitches()
    {
        StartMain();
        SetLanguageCode(QStringLiteral("N"));
        // The window was built with English captions, so the new language shows only after the
        // texts are applied again.
        main->ApplyTexts();
        QCOMPARE(Named<QCheckBox>("cbShowAll")->text(), QStringLiteral("Alles tonen"));
        QCOMPARE(Named<QCheckBox>("cbShowDueDate")->text(), QStringLiteral("Vervaldatum tonen"));
    }

    void ownerEditOpensTheSizeableDialogAndStores()
    {
        StartMain();
        main->ShowView(TMain::AdminFolder, TMain::TasksItem);
        TVpTask *task = Named<TVpTaskStore>("VpTaskStore1")->Tasks().first();
        bool sizeable = false;
        // The timer must be queued before the edit call below, because that call blocks in the
        // modal dialog's event loop. That loop runs the lambda, so sizeable is filled in before
        // the call returns.
        QTimer::singleShot(0, this, [&] {
            auto *form = qobject_cast<TMyDialogTask *>(QApplication::activeModalWidget());
            QVERIFY(form);
            sizeable = form->isSizeGripEnabled();
            QCOMPARE(form->size(), QSize(545, 340));
            form->DescriptionEdit->setText(QStringLiteral("Order blue towels"));
            // Return in the description confirms and closes the dialog, which also lets the
            // blocked edit call return.
            QTest::keyClick(form->DescriptionEdit, Qt::Key_Return);
        });
        QVERIFY(Named<TVpTaskList>("VpTaskList1")->OnOwnerEditTask(*task));
        QVERIFY(sizeable);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT Description FROM Tasks")).toString(),
                 QStringLiteral("Order blue towels"));
    }

    void refreshReadsTasksWrittenElsewhere()
    {
        StartMain();
        // This insert goes straight to the database and past the store, so only the refresh can
        // bring it in: one task from init() plus this one makes 2.
        fx->Sql(QStringLiteral("INSERT INTO Tasks (ResourceID, Complete, Description) VALUES (1, 0, 'Call Lisa')"));
        main->actRefresh->trigger();
        QCOMPARE(Named<TVpTaskStore>("VpTaskStore1")->Tasks().size(), 2);
    }
};

QTEST_MAIN(TestFormMainTasks)
#include "test_formmaintasks.moc"
