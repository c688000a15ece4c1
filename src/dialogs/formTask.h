// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Complete, as QPointer needs it.
#include "planner/VpTaskStore.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TEncartaButton;
class TVpTask;

// The form that edits one task of the global task list.
class TMyDialogTask : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxDescription = 255;
    static constexpr int MaxDetails = 1024;
    // What the table keeps of the details.
    static constexpr int StoredDetails = 255;

    explicit TMyDialogTask(QWidget *parent = nullptr);

    // Shows the task in the form; typing marks it changed at once.
    void FillFrom(TVpTask &task);
    // Copies the form into the task: description, due date, details, completed mark.
    void CopyTo(TVpTask &task) const;
    bool Cancelled() const { return m_cancelled; }

    QTabWidget *PageControl;
    QWidget *tabTask;
    QLineEdit *DescriptionEdit;
    QLabel *DueDateLbl;
    QDateEdit *DueDateEdit;
    QCheckBox *CompleteCB;
    QLabel *CreatedOnLbl;
    QLabel *CompletedOnLbl;
    QPlainTextEdit *DetailsMemo;
    TEncartaButton *OKBtn;
    TEncartaButton *CancelBtn;

private:
    void OKBtnClick();
    void DetailsMemoChange();

    TVpTask *m_task = nullptr;
    bool m_cancelled = true;
};

// The task list's edit dialog: Execute shows a task in TMyDialogTask and, when
// confirmed, copies it back and has the data store write the tasks.
class TMyTaskEditDialog : public QObject
{
    Q_OBJECT

public:
    enum TOption { Sizeable = 1 };

    explicit TMyTaskEditDialog(QWidget *owner = nullptr);

    TVpTaskStore *DataStore() const { return m_dataStore; }
    void SetDataStore(TVpTaskStore *store) { m_dataStore = store; }
    int Options() const { return m_options; }
    void SetOptions(int options) { m_options = options; }

    // True when the user confirmed; false without a task, data store or resource.
    bool Execute(TVpTask *task);

    // Tests look at the form while it is shown.
    TMyDialogTask *Form() const { return m_form; }

signals:
    void FormShown(TMyDialogTask *form);

private:
    QWidget *m_owner;
    QPointer<TVpTaskStore> m_dataStore;
    int m_options = 0;
    QSize m_size;
    QPointer<TMyDialogTask> m_form;
};
