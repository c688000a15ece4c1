// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpTaskStore.h"

#include "data/DataSet.h"
#include "planner/VpTask.h"

namespace {

// Copies one column into the task; FieldValue is its counterpart for writing. The setters raise
// the changed flag, so the caller has to clear it after loading.
void Assign(TVpTask &task, TVpTaskField field, const QVariant &value)
{
    switch (field) {
    case TVpTaskField::RecordID:
        task.SetRecordID(value.toInt());
        break;
    case TVpTaskField::ResourceID:
        // Not kept in the task: LoadTasks filters by resource, so the rows read belong to the
        // store's own.
        break;
    case TVpTaskField::Complete:
        // Ticking stamps the present time, so CompletedOn has to be assigned after this one for
        // the stored time to win.
        task.SetComplete(value.toBool());
        break;
    case TVpTaskField::Description:
        task.SetDescription(value.toString());
        break;
    case TVpTaskField::Details:
        task.SetDetails(value.toString());
        break;
    case TVpTaskField::CreatedOn:
        task.SetCreatedOn(value.toDateTime());
        break;
    case TVpTaskField::CompletedOn:
        task.SetCompletedOn(value.toDateTime());
        break;
    case TVpTaskField::DueDate:
        task.SetDueDate(value.toDateTime().date());
        break;
    case TVpTaskField::Category:
        task.SetCategory(value.toInt());
        break;
    case TVpTaskField::Priority:
        task.SetPriority(value.toInt());
        break;
    }
}

// An unset time becomes an empty QVariant, which Assign turns back into a null date-time.
QVariant Moment(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

QVariant FieldValue(const TVpTask &task, TVpTaskField field, int resourceId)
{
    switch (field) {
    case TVpTaskField::RecordID:
        return task.RecordID();
    case TVpTaskField::ResourceID:
        return resourceId;
    case TVpTaskField::Complete:
        return task.Complete();
    case TVpTaskField::Description:
        return task.Description();
    case TVpTaskField::Details:
        return task.Details();
    case TVpTaskField::CreatedOn:
        return Moment(task.CreatedOn());
    case TVpTaskField::CompletedOn:
        return Moment(task.CompletedOn());
    case TVpTaskField::DueDate:
        // Stored as midnight of the day; Assign takes the date part again, so 5 March comes back
        // as 5 March.
        return task.DueDate().isValid() ? QVariant(task.DueDate().startOfDay()) : QVariant();
    case TVpTaskField::Category:
        return task.Category();
    case TVpTaskField::Priority:
        return task.Priority();
    }
    return {};
}

} // namespace

// By default each field maps to a column of the same name. LoadTasks assigns in this order, so
// Complete must stay ahead of CompletedOn.
TVpTaskStore::TVpTaskStore(QObject *parent)
    : QObject(parent)
    , Mappings{{QStringLiteral("RecordID"), TVpTaskField::RecordID},
               {QStringLiteral("ResourceID"), TVpTaskField::ResourceID},
               {QStringLiteral("Complete"), TVpTaskField::Complete},
               {QStringLiteral("Description"), TVpTaskField::Description},
               {QStringLiteral("Details"), TVpTaskField::Details},
               {QStringLiteral("CreatedOn"), TVpTaskField::CreatedOn},
               {QStringLiteral("CompletedOn"), TVpTaskField::CompletedOn},
               {QStringLiteral("DueDate"), TVpTaskField::DueDate},
               {QStringLiteral("Category"), TVpTaskField::Category},
               {QStringLiteral("Priority"), TVpTaskField::Priority}}
{
}

// The store owns its tasks; pointers it handed out end with it.
TVpTaskStore::~TVpTaskStore()
{
    qDeleteAll(m_tasks);
}

// The first mapping of the field wins; a field without one gives an empty string.
QString TVpTaskStore::Column(TVpTaskField field) const
{
    for (const TVpTaskMapping &mapping : Mappings) {
        if (mapping.field == field)
            return mapping.column;
    }
    return {};
}

// Reloads even for the same id, and tasks not yet posted are lost. A negative id just empties the
// list.
void TVpTaskStore::SetResourceID(int resourceId)
{
    m_resourceId = resourceId;
    LoadTasks();
}

// Compares addresses without reading the task, so a pointer to a task already destroyed may be
// asked about.
bool TVpTaskStore::Contains(const TVpTask *task) const
{
    return m_tasks.contains(task);
}

// The task lives in memory only, with RecordID -1, until PostTasks appends its row. It is due a
// week after creation: made on 1 March, due on 8 March.
TVpTask *TVpTaskStore::AddTask()
{
    auto *task = new TVpTask;
    const QDateTime now = QDateTime::currentDateTime();
    task->SetCreatedOn(now);
    task->SetDueDate(now.date().addDays(7));
    m_tasks.append(task);
    emit TasksChanged();
    return task;
}

// Takes the task out of memory without touching the database; a task the store does not hold is
// ignored.
void TVpTaskStore::DropTask(TVpTask *task)
{
    if (!m_tasks.removeOne(task))
        return;
    Destroy(task);
    emit TasksChanged();
}

void TVpTaskStore::Destroy(TVpTask *task)
{
    // Sent while the task still exists, so that listeners can let go of their pointers.
    emit TaskAboutToBeDestroyed(task);
    delete task;
}

bool TVpTaskStore::LoadTasks()
{
    for (TVpTask *task : std::as_const(m_tasks))
        Destroy(task);
    m_tasks.clear();
    // Listeners see the empty list even when one of the returns below ends the load.
    emit TasksChanged();
    if (!m_dataSet || m_resourceId < 0)
        return false;
    TDataSet &dataSet = *m_dataSet;
    const QString condition = QStringLiteral("%1 = ?").arg(dataSet.Session().Quoted(Column(TVpTaskField::ResourceID)));
    // An open data set reads its rows again with the new filter.
    const bool wasActive = dataSet.Active();
    // Open is called only for a data set that was closed, after the filter is in place.
    if (!dataSet.SetFilter(condition, {m_resourceId}) || (!wasActive && !dataSet.Open()))
        return false;
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        auto *task = new TVpTask;
        for (const TVpTaskMapping &mapping : std::as_const(Mappings)) {
            const int column = dataSet.FieldIndex(mapping.column);
            // A mapped column the data set lacks is skipped, leaving the task's default.
            if (column >= 0)
                Assign(*task, mapping.field, dataSet.Value(row, column));
        }
        // The setters raised the flag; left up, the next PostTasks would write every loaded row
        // back.
        task->SetChanged(false);
        m_tasks.append(task);
    }
    emit TasksChanged();
    return true;
}

// Makes the task's row the current one, which Edit and Delete then act on. The caller must have
// checked m_dataSet.
bool TVpTaskStore::LocateRow(const TVpTask &task)
{
    return m_dataSet->Active() && m_dataSet->Locate(Column(TVpTaskField::RecordID), task.RecordID());
}

// Fills the current row, which must already be in Append or Edit. RecordID is never written;
// PostTasks reads it back for new rows. Equal values are skipped, so only columns that differ are
// set.
void TVpTaskStore::WriteFields(const TVpTask &task)
{
    for (const TVpTaskMapping &mapping : std::as_const(Mappings)) {
        if (mapping.field == TVpTaskField::RecordID || !m_dataSet->HasField(mapping.column))
            continue;
        const QVariant value = FieldValue(task, mapping.field, m_resourceId);
        if (m_dataSet->Value(mapping.column) != value)
            m_dataSet->SetValue(mapping.column, value);
    }
}

bool TVpTaskStore::PostTasks()
{
    if (!m_dataSet)
        return false;
    TDataSet &dataSet = *m_dataSet;
    bool ok = true;
    // A copy, because deleted tasks are removed from m_tasks during the loop.
    const QList<TVpTask *> tasks = m_tasks;
    for (TVpTask *task : tasks) {
        if (task->Deleted()) {
            // Only a failed Delete keeps the task, still marked, for the next call. One never
            // stored, or whose row is not found, is simply destroyed.
            if (task->RecordID() >= 0 && LocateRow(*task) && !dataSet.Delete()) {
                ok = false;
                continue;
            }
            m_tasks.removeOne(task);
            Destroy(task);
            continue;
        }
        // New tasks are written whether changed or not.
        const bool isNew = task->RecordID() < 0;
        if (!isNew && !task->Changed())
            continue;
        if (isNew)
            dataSet.Append();
        else if (!LocateRow(*task) || !dataSet.Edit()) {
            ok = false;
            continue;
        }
        WriteFields(*task);
        if (!dataSet.Post()) {
            // Gives up the pending row so the next task can start its own. The changed flag stays
            // up, so a later call tries again.
            dataSet.Cancel();
            ok = false;
            continue;
        }
        // Takes over the id of the posted row; while it is -1 the task would be appended again.
        if (isNew)
            task->SetRecordID(dataSet.Value(Column(TVpTaskField::RecordID)).toInt());
        task->SetChanged(false);
    }
    emit TasksChanged();
    return ok;
}
