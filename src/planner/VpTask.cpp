// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpTask.h"

// The setters of TVpTask, each passing through Set() so that an equal value leaves the changed
// flag alone; SetComplete also moves the completion time, but only when the mark flips, so ticking
// a done task keeps its original time.
void TVpTask::SetComplete(bool value)
{
    if (value == m_complete)
        return;
    Set(m_complete, value);
    SetCompletedOn(value ? QDateTime::currentDateTime() : QDateTime());
}

void TVpTask::SetDescription(const QString &value)
{
    Set(m_description, value);
}

void TVpTask::SetDetails(const QString &value)
{
    Set(m_details, value);
}

void TVpTask::SetCreatedOn(const QDateTime &value)
{
    Set(m_createdOn, value);
}

void TVpTask::SetCompletedOn(const QDateTime &value)
{
    Set(m_completedOn, value);
}

void TVpTask::SetDueDate(const QDate &value)
{
    Set(m_dueDate, value);
}

void TVpTask::SetCategory(int value)
{
    Set(m_category, value);
}

void TVpTask::SetPriority(int value)
{
    Set(m_priority, value);
}
