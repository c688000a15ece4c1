// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/TasksPage.h"

#include "base/Catalogue.h"
#include "base/PixelFont.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "dialogs/formTask.h"
#include "planner/VpTaskList.h"
#include "planner/VpTaskStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Shows a task list fed by a store on the data module's task set, with three check boxes that
// switch what the list displays. The constructor ties data set, store and list together, copies
// the list's present options into the boxes and chooses the resource last. From then on a click
// passes the state of a box straight to the list, and a request to edit a task comes back from the
// list through a callback that opens the dialog on the same store.
TTasksPage::TTasksPage(TDataModule1 &data, QFrame &optionsPanel, QWidget *parent)
    : QWidget(parent)
    , VpTaskStore1(new TVpTaskStore(this))
{
    setObjectName(QStringLiteral("Tasks"));
    VpTaskStore1->setObjectName(QStringLiteral("VpTaskStore1"));
    VpTaskStore1->SetDataSet(&data.Tasks);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    VpTaskList1 = new TVpTaskList(this);
    VpTaskList1->setObjectName(QStringLiteral("VpTaskList1"));
    VpTaskList1->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    layout->addWidget(VpTaskList1);
    VpTaskList1->SetDataStore(VpTaskStore1);
    VpTaskList1->OnOwnerEditTask = [this](TVpTask &task) { return VpTaskList1OwnerEditTask(task); };

    auto *options = new QHBoxLayout(&optionsPanel);
    options->setContentsMargins(10, 0, 10, 0);
    options->setSpacing(24);
    QPalette white = optionsPanel.palette();
    white.setColor(QPalette::WindowText, Qt::white);
    const auto box = [&](QCheckBox *&member, const char *name) {
        // The boxes are children of the options panel, not of this page, so the panel shows and
        // deletes them. Taking the member by reference lets the lambda fill it.
        member = new QCheckBox(&optionsPanel);
        member->setObjectName(QLatin1String(name));
        member->setFont(PixelFont(QStringLiteral("Microsoft Sans Serif"), 11, true));
        member->setPalette(white);
        options->addWidget(member);
    };
    box(cbShowAll, "cbShowAll");
    box(cbShowCompleted, "cbShowCompleted");
    box(cbShowDueDate, "cbShowDueDate");
    options->addStretch(1);

    // The boxes start as the list's own options.
    const TVpTaskDisplay &display = VpTaskList1->Display();
    cbShowAll->setChecked(display.ShowAll);
    cbShowCompleted->setChecked(display.ShowCompletedToday);
    cbShowDueDate->setChecked(display.ShowDueDate);
    connect(cbShowAll, &QCheckBox::clicked, this, &TTasksPage::cbShowAllClick);
    connect(cbShowCompleted, &QCheckBox::clicked, this, &TTasksPage::cbShowCompletedClick);
    connect(cbShowDueDate, &QCheckBox::clicked, this, &TTasksPage::cbShowDueDateClick);

    // Left until the data set, the list and the edit callback are in place, so whatever the choice
    // of resource sets off finds them ready.
    VpTaskStore1->SetResourceID(1);
}

void TTasksPage::ApplyTexts()
{
    cbShowAll->setText(GetText(Txt::NavShowAll));
    cbShowCompleted->setText(GetText(Txt::ShowCompletedToday));
    cbShowDueDate->setText(GetText(Txt::DisplayDueDate));
    // Asks for a repaint, so that texts the list draws itself also appear in the new language.
    VpTaskList1->viewport()->update();
}

void TTasksPage::LoadTasks()
{
    VpTaskStore1->LoadTasks();
}

void TTasksPage::cbShowAllClick()
{
    VpTaskList1->SetShowAll(cbShowAll->isChecked());
}

void TTasksPage::cbShowCompletedClick()
{
    VpTaskList1->SetShowCompletedToday(cbShowCompleted->isChecked());
}

void TTasksPage::cbShowDueDateClick()
{
    VpTaskList1->SetShowDueDate(cbShowDueDate->isChecked());
}

bool TTasksPage::VpTaskList1OwnerEditTask(TVpTask &task)
{
    // Parented to the whole window instead of the page. The result of Execute goes back to the
    // list, which learns from it whether the edit was accepted.
    TMyTaskEditDialog dialog(window());
    dialog.SetOptions(TMyTaskEditDialog::Sizeable);
    dialog.SetDataStore(VpTaskStore1);
    return dialog.Execute(&task);
}
