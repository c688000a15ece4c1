// SPDX-License-Identifier: GPL-3.0-or-later
// The Global tasks page of the main window: the task list on the tasks of
// resource 1, its three display switches in the title bar and its edit dialog.

#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "dialogs/formTask.h"
#include "planner/VpTaskList.h"
#include "planner/VpTaskStore.h"
#include "base/Catalogue.h"
#include "base/PixelFont.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Connects one task store over m_data.Tasks to the list control, so the list and the edit dialog
// work on the same tasks. CreateTasksPage has to run first, as it makes the store, the list and
// the three check boxes that the other methods use. A click on a box goes straight to the matching
// option of the list, and a request to edit a task comes back from the list through
// OnOwnerEditTask to the dialog.
void TMain::CreateTasksPage()
{
    VpTaskStore1 = new TVpTaskStore(this);
    VpTaskStore1->setObjectName(QStringLiteral("VpTaskStore1"));
    VpTaskStore1->SetDataSet(&m_data.Tasks);

    auto *layout = new QVBoxLayout(Tasks);
    layout->setContentsMargins(0, 0, 0, 0);
    VpTaskList1 = new TVpTaskList(Tasks);
    VpTaskList1->setObjectName(QStringLiteral("VpTaskList1"));
    VpTaskList1->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    layout->addWidget(VpTaskList1);
    VpTaskList1->SetDataStore(VpTaskStore1);
    VpTaskList1->OnOwnerEditTask = [this](TVpTask &task) { return VpTaskList1OwnerEditTask(task); };

    auto *options = new QHBoxLayout(pnlTasksOptions);
    options->setContentsMargins(10, 0, 10, 0);
    options->setSpacing(24);
    QPalette white = pnlTasksOptions->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    // member is a reference to the window's own pointer, so the call both makes the box and fills
    // cbShowAll or one of the others.
    const auto box = [&](QCheckBox *&member, const char *name) {
        member = new QCheckBox(pnlTasksOptions);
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
    // Only here do the options go from the list to the boxes; afterwards each click sends the
    // state of its box to the list.
    cbShowAll->setChecked(display.ShowAll);
    cbShowCompleted->setChecked(display.ShowCompletedToday);
    cbShowDueDate->setChecked(display.ShowDueDate);
    connect(cbShowAll, &QCheckBox::clicked, this, &TMain::cbShowAllClick);
    connect(cbShowCompleted, &QCheckBox::clicked, this, &TMain::cbShowCompletedClick);
    connect(cbShowDueDate, &QCheckBox::clicked, this, &TMain::cbShowDueDateClick);

    VpTaskStore1->SetResourceID(1);
}

void TMain::ApplyTasksTexts()
{
    // Until CreateTasksPage has run there are no boxes to caption and no list to repaint.
    if (!cbShowAll)
        return;
    cbShowAll->setText(GetText(713));
    cbShowCompleted->setText(GetText(714));
    cbShowDueDate->setText(GetText(715));
    // The list is handed no text here, so it is asked to paint itself again.
    VpTaskList1->viewport()->update();
}

void TMain::cbShowAllClick()
{
    VpTaskList1->SetShowAll(cbShowAll->isChecked());
}

void TMain::cbShowCompletedClick()
{
    VpTaskList1->SetShowCompletedToday(cbShowCompleted->isChecked());
}

void TMain::cbShowDueDateClick()
{
    VpTaskList1->SetShowDueDate(cbShowDueDate->isChecked());
}

bool TMain::VpTaskList1OwnerEditTask(TVpTask &task)
{
    TMyTaskEditDialog dialog(this);
    dialog.SetOptions(TMyTaskEditDialog::Sizeable);
    dialog.SetDataStore(VpTaskStore1);
    // The dialog's answer goes back to the list unchanged.
    return dialog.Execute(&task);
}
