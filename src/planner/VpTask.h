// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// One task of the planner's task list. Each setter raises the changed flag
// only when the value really changes. A null date-time or date means "none".
class TVpTask
{
public:
    int RecordID() const { return m_recordId; }   // -1 while not yet stored
    void SetRecordID(int value) { m_recordId = value; }

    bool Complete() const { return m_complete; }
    // Ticking sets CompletedOn to now; unticking clears it.
    void SetComplete(bool value);
    QString Description() const { return m_description; }
    void SetDescription(const QString &value);
    QString Details() const { return m_details; }
    void SetDetails(const QString &value);
    QDateTime CreatedOn() const { return m_createdOn; }
    void SetCreatedOn(const QDateTime &value);
    QDateTime CompletedOn() const { return m_completedOn; }
    void SetCompletedOn(const QDateTime &value);
    // The due day; only the date of what is given is kept.
    QDate DueDate() const { return m_dueDate; }
    void SetDueDate(const QDate &value);
    int Category() const { return m_category; }
    void SetCategory(int value);
    int Priority() const { return m_priority; }
    void SetPriority(int value);

    bool Changed() const { return m_changed; }
    void SetChanged(bool value) { m_changed = value; }
    bool Deleted() const { return m_deleted; }
    void SetDeleted(bool value) { m_deleted = value; }

private:
    template<typename T> void Set(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        m_changed = true;
    }

    int m_recordId = -1;
    bool m_complete = false;
    QString m_description;
    QString m_details;
    QDateTime m_createdOn;
    QDateTime m_completedOn;
    QDate m_dueDate;
    int m_category = 0;
    int m_priority = 0;
    bool m_changed = false;
    bool m_deleted = false;
};
