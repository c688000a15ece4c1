// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DataModuleFixture.h"
#include "support/ShownMainWindow.h"
#include "dialogs/formTask.h"
#include "extras/Splash.h"
#include "mainwindow/formMain.h"
#include "planner/VpNavBar.h"
#include "planner/VpTask.h"
#include "planner/VpTaskList.h"
#include "planner/VpTaskStore.h"
#include "base/Catalogue.h"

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
    std::unique_ptr<TDataModuleFixture> fx;
    std::unique_ptr<TMain> main;

    void StartMain()
    {
        main = ShownMainWindow(*fx->dm);
        QVERIFY(main);
    }

private slots:
    void init()
    {
        SetLanguageCode(QStringLiteral("E"));
        fx = std::make_unique<TDataModuleFixture>(env);
        QVERIFY(fx->Start());
        fx->Sql(QStringLiteral("INSERT INTO Tasks (ResourceID, Complete, Description, DueDate) VALUES (1, 0, ?, ?)"),
                {QStringLiteral("Order towels"), QDate::currentDate().addDays(-1).startOfDay()});
    }
    void cleanup()
    {
        main.reset();
        fx.reset();
        SetLanguageCode(QStringLiteral("E"));
    }

    void tasksPageFromTheNavigationBar()
    {
        StartMain();
        QVERIFY(main->pnlTasksOptions->isHidden());
        main->ShowView(TMain::AdminFolder, TMain::TasksItem);
        QCOMPARE(main->PageControl1->currentWidget(), main->Tasks);
        QVERIFY(main->pnlTasksOptions->isVisible());
        QCOMPARE(main->pnlCaption->text(), QStringLiteral(" Global Tasks"));
        main->UpdateActions();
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
        QVERIFY(!main->cbShowAll->isChecked());
        QVERIFY(main->cbShowCompleted->isChecked());
        QVERIFY(main->cbShowDueDate->isChecked());
        QCOMPARE(main->cbShowAll->text(), QStringLiteral("Show all"));
        QCOMPARE(main->cbShowCompleted->text(), QStringLiteral("Show completed today"));
        QCOMPARE(main->cbShowDueDate->text(), QStringLiteral("Display due date"));
        QCOMPARE(main->VpTaskList1->ShownTasks().size(), 1);

        const auto click = [](QCheckBox *box) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        };
        click(main->cbShowDueDate);
        QVERIFY(!main->VpTaskList1->Display().ShowDueDate);
        click(main->cbShowAll);
        QVERIFY(main->VpTaskList1->Display().ShowAll);
        click(main->cbShowCompleted);
        QVERIFY(!main->VpTaskList1->Display().ShowCompletedToday);
    }

    void dutchCaptionsOfTheSwitches()
    {
        StartMain();
        SetLanguageCode(QStringLiteral("N"));
        main->ApplyTexts();
        QCOMPARE(main->cbShowAll->text(), QStringLiteral("Alles tonen"));
        QCOMPARE(main->cbShowDueDate->text(), QStringLiteral("Vervaldatum tonen"));
    }

    void ownerEditOpensTheSizeableDialogAndStores()
    {
        StartMain();
        main->ShowView(TMain::AdminFolder, TMain::TasksItem);
        TVpTask *task = main->VpTaskStore1->Tasks().first();
        bool sizeable = false;
        QTimer::singleShot(0, this, [&] {
            auto *form = qobject_cast<TMyDialogTask *>(QApplication::activeModalWidget());
            QVERIFY(form);
            sizeable = form->isSizeGripEnabled();
            QCOMPARE(form->size(), QSize(545, 340));
            form->DescriptionEdit->setText(QStringLiteral("Order blue towels"));
            QTest::keyClick(form->DescriptionEdit, Qt::Key_Return);
        });
        QVERIFY(main->VpTaskList1OwnerEditTask(*task));
        QVERIFY(sizeable);
        QCOMPARE(fx->SqlValue(QStringLiteral("SELECT Description FROM Tasks")).toString(),
                 QStringLiteral("Order blue towels"));
    }

    void refreshReadsTasksWrittenElsewhere()
    {
        StartMain();
        fx->Sql(QStringLiteral("INSERT INTO Tasks (ResourceID, Complete, Description) VALUES (1, 0, 'Call Lisa')"));
        main->actRefresh->trigger();
        QCOMPARE(main->VpTaskStore1->Tasks().size(), 2);
    }
};

QTEST_MAIN(TestFormMainTasks)
#include "test_formmaintasks.moc"
