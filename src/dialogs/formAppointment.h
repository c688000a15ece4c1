// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QEventLoop>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;
class TAppointmentEdit;
class TDataSet;
class TVpDayView;
class TVpEvent;

// What the main window lends the appointment dialog while it is open.
struct TAppointmentHost
{
    TVpDayView *DayView = nullptr;          // VpDayView1
    QWidget *CalendarColumn = nullptr;      // pnlCalText: hidden while the editor is docked
    QWidget *CalendarSplitter = nullptr;    // splCalendar: hidden with it
    // Where the docked editor goes, at the end (the right edge when
    // horizontal): a QSplitter, or a widget with a QBoxLayout.
    QWidget *MainHolder = nullptr;          // pnlMainHolder
    // Handlers of the main window the dialog replaces while it is open and
    // puts back when it closes; any may be null (not there yet).
    std::function<void(int recordId)> *ClientContactChanged = nullptr;
    std::function<void(int recordId)> *SpecialistContactChanged = nullptr;
    std::function<void()> *TreatmentDblClick = nullptr;
    // Enters a new client; its id, or 0 when the user cancelled.
    std::function<int()> AddClient;
};

// Edits one planner appointment in place, so every change shows in the
// planner at once. Not modal: EditAppointment waits in a nested event loop
// while the main window keeps working. The input controls work on a private
// working record over the appointment table that is never stored; the edit
// session holds the appointment and stores or restores it afterwards.
class TDialogAppointment : public QWidget
{
    Q_OBJECT

public:
    explicit TDialogAppointment(const TAppointmentHost &host, QWidget *parent = nullptr);
    ~TDialogAppointment() override;

    // True when the user confirmed with OK and the checks passed (the
    // double booking question of the edit included). Returns once the
    // dialog has closed; false at once, without showing the dialog, when
    // its working record cannot be read. Should the appointment be gone
    // meanwhile, the dialog closes as cancelled.
    bool EditAppointment(TAppointmentEdit &edit);

    // While open: true for a new booking, and for an existing appointment
    // whose values differ from those at opening (readable typed text included).
    bool HoldsChanges();

    bool Docked() const { return m_docked; }
    bool IsClosed() const { return m_closed; }
    // Null once the appointment is gone.
    TVpEvent *Appointment() const;
    // The working record (tests try to store it).
    TDataSet *NewAppointment() const { return m_record.get(); }

    // Controls, named as on the form.
    QFrame *pnlNewAppointment;
    QToolButton *FixButton;
    QToolButton *ReleaseButton;
    QLabel *Label8;
    QComboBox *ApntName;
    QToolButton *SearchBtn;
    QToolButton *NewBtn;
    QLabel *Label7;
    QComboBox *ApntTreatment;
    QLabel *Label1;
    QLineEdit *AptnPrice;
    QLabel *Label6;
    QDateEdit *ApntDate;
    QTimeEdit *ApntTime;
    QLabel *Label10;
    QLineEdit *ApntDuration;
    QLabel *Label9;
    QComboBox *ApntHairdresser;
    QPlainTextEdit *ApntNote;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void FormCreate();
    bool FormKeyDown(int key);
    void OKBtnClick();
    void CancelBtnClick();
    void FormClose();
    void FixButtonClick();
    void ReleaseButtonClick();
    void ApntDateChange();
    void SearchBtnClick();
    void NewBtnClick();
    // Lent to the planner: its current date moved.
    void PlannerDateChanged(const QDate &date);

    // The working record and its field handlers.
    void CreateWorkingRecord();
    // False (the user told) when the record cannot be read.
    bool LoadWorkingRecord();
    QVariant Field(const QString &name) const;
    // Sets a field; when the value differs and the record is not loading,
    // its change handler runs, then the planner is redrawn.
    void SetField(const QString &name, const QVariant &value);
    void FieldChanged(const QString &name);
    void NewAppointmentdateChange();
    void NewAppointmentclient_idChange();
    void NewAppointmentemployee_idChange();
    void NewAppointmenttreatment_idChange();
    void NewAppointmentdurationChange();
    void NewAppointmentnoteChange();
    void UpdateDescription();
    void ShowFieldsInControls();
    void FillLookupLists();
    // Takes the typed client name, price and duration into their fields.
    // A text that cannot be read is left as typed; with report the user is
    // told (once) and the result is false.
    bool TakeTypedValues(bool report);
    // The client the typed name stands for: the one of that name, else the
    // first whose name begins with it; null when none does.
    QVariant TypedClient() const;
    void ReportEntry(QWidget *field, int textId);
    bool CheckEntries();
    void CopyToAppointment();
    void RestoreOpeningValues();
    void RefreshPlanner();
    void SwapHooks(bool lend);

    TAppointmentHost m_host;
    std::unique_ptr<TDataSet> m_record;
    TAppointmentEdit *m_edit = nullptr;
    bool m_loading = false;
    bool m_cancelled = true;
    bool m_closed = true;
    bool m_docked = false;
    // The days the planner showed at the start, shown again on cancel.
    QDate m_firstDay;
    int m_numDays = 1;
    // The calendar column's splitter sizes before docking, given back on release.
    QList<int> m_calendarSizes;
    QMetaObject::Connection m_dateConnection;
    QMetaObject::Connection m_goneConnection;
    std::function<void(int)> m_savedClientHook;
    std::function<void(int)> m_savedSpecialistHook;
    std::function<void()> m_savedTreatmentHook;
    QEventLoop m_loop;
};
