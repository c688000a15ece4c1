// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class TDataModule1;
class TVpTask;
class TVpTaskList;
class TVpTaskStore;

// The Global tasks page: the task list on the tasks of resource 1, its
// three display switches in the title bar's options panel and its edit dialog.
class TTasksPage : public QWidget
{
    Q_OBJECT

public:
    TTasksPage(TDataModule1 &data, QFrame &optionsPanel, QWidget *parent);

    void ApplyTexts();
    // Reads the tasks anew from the data set.
    void LoadTasks();

private:
    void cbShowAllClick();
    void cbShowCompletedClick();
    void cbShowDueDateClick();
    // Asked by the task list to edit a task (also a new one); true when accepted.
    bool VpTaskList1OwnerEditTask(TVpTask &task);

    TVpTaskStore *VpTaskStore1;
    TVpTaskList *VpTaskList1;
    QCheckBox *cbShowAll = nullptr;
    QCheckBox *cbShowCompleted = nullptr;
    QCheckBox *cbShowDueDate = nullptr;
};
