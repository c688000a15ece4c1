// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class TDataSet;
class TVpTask;

// The task fields a column can be bound to.
enum class TVpTaskField {
    RecordID, ResourceID, Complete, Description, Details, CreatedOn, CompletedOn, DueDate, Category, Priority
};

struct TVpTaskMapping
{
    QString column;
    TVpTaskField field;
};

// The data store's tasks: those of one resource, read from and written to a
// data set of the data layer through column bindings, with bound values only.
class TVpTaskStore : public QObject
{
    Q_OBJECT

public:
    explicit TVpTaskStore(QObject *parent = nullptr);
    ~TVpTaskStore() override;

    void SetDataSet(TDataSet *dataSet) { m_dataSet = dataSet; }
    // Every field bound to the column of its own name unless changed.
    QList<TVpTaskMapping> Mappings;

    // -1 (none) until set; setting it loads that resource's tasks.
    int ResourceID() const { return m_resourceId; }
    void SetResourceID(int resourceId);

    const QList<TVpTask *> &Tasks() const { return m_tasks; }
    bool Contains(const TVpTask *task) const;
    // A new, not yet stored task (RecordID -1), created now and due in a week.
    TVpTask *AddTask();
    // Forgets a task without writing anything.
    void DropTask(TVpTask *task);
    // Reads the tasks of the resource again; false on a database error.
    bool LoadTasks();
    // Writes every changed, new and deleted task. False when a write failed;
    // that task stays in memory as it was.
    bool PostTasks();

signals:
    // The tasks or their contents changed: views repaint.
    void TasksChanged();
    // A task object is about to be destroyed: drop every pointer to it.
    void TaskAboutToBeDestroyed(TVpTask *task);

private:
    QString Column(TVpTaskField field) const;
    bool LocateRow(const TVpTask &task);
    void WriteFields(const TVpTask &task);
    void Destroy(TVpTask *task);

    TDataSet *m_dataSet = nullptr;
    int m_resourceId = -1;
    QList<TVpTask *> m_tasks;
};
