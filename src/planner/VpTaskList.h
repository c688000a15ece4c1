// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractScrollArea>
#include <QDate>
#include <QList>
#include <QPointer>

#include <functional>

class TVpTask;
class TVpTaskStore;

// What the list shows of the tasks; pure, so the rules are tested without a widget.
struct TVpTaskDisplay
{
    bool ShowAll = false;
    bool ShowCompletedToday = true;
    bool ShowDueDate = true;
    int MaxVisibleTasks = 250;
};

enum class TVpTaskLook { Open, Overdue, Completed };

// The tasks shown, in the store's order: all of them with ShowAll, otherwise
// the open ones and, with ShowCompletedToday, those completed today.
QList<TVpTask *> VisibleTasks(const QList<TVpTask *> &tasks, const TVpTaskDisplay &display, const QDate &today);
// "dd.MM.yyyy - " before the description when the due date is shown and set.
QString TaskRowText(const TVpTask &task, bool showDueDate);
// Completed; open and due before today; or open.
TVpTaskLook TaskLook(const TVpTask &task, const QDate &today);

// The planner's task list: a heading, then one row per task with a check box
// for its completed mark. Ticking the box completes the task in place; adding
// and editing go to the owner through OnOwnerEditTask.
class TVpTaskList : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TVpTaskList(QWidget *parent = nullptr);

    TVpTaskStore *DataStore() const { return m_store; }
    void SetDataStore(TVpTaskStore *store);

    const TVpTaskDisplay &Display() const { return m_display; }
    void SetShowAll(bool value);
    void SetShowCompletedToday(bool value);
    void SetShowDueDate(bool value);

    // Asked to edit a task (also a freshly added one); true when accepted.
    std::function<bool(TVpTask &task)> OnOwnerEditTask;

    QList<TVpTask *> ShownTasks() const;
    TVpTask *ActiveTask() const { return m_active; }
    void SetActiveTask(TVpTask *task);
    // A new task, edited at once; dropped again when the edit is not accepted.
    void AddTask();
    void EditActiveTask();
    // Asks first; Yes deletes the task and reads the list again.
    void DeleteActiveTask();
    void ToggleComplete(TVpTask *task);

    // Places, in viewport coordinates, for painting and for clicks.
    int HeadingHeight() const;
    int RowHeight() const;
    QRect RowRect(int row) const;
    QRect CheckBoxRect(int row) const;
    int RowAt(const QPoint &point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void UpdateScrollBar();
    void Changed();

    QPointer<TVpTaskStore> m_store;
    TVpTaskDisplay m_display;
    TVpTask *m_active = nullptr;
};
