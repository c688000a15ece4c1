// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QVariantList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QSlider;
class QSplitter;
class TDataModule1;
class TDataSet;
class TVpControlLink;
class TVpDayView;
class TVpEvent;
class TVpFlexDataStore;
class TVpMonthView;

// The Appointments page of the main window: the day planner, the month
// calendar and the note box, over the planner's data store, with the two
// sliders and the specialist columns switch it puts in the title bar's
// options panel and the specialist filter it names in the filter panel.
class TAppointmentsPage : public QWidget
{
    Q_OBJECT

public:
    // Fills options with the sliders and the switch; filterState shows the
    // name of the specialist the planner is narrowed to.
    TAppointmentsPage(TDataModule1 &data, QFrame &options, QLabel &filterState, QWidget *parent);

    TVpDayView *DayView() const { return VpDayView1; }
    TVpFlexDataStore *DataStore() const { return VpFlexDataStore1; }
    TVpControlLink *ControlLink() const { return VpControlLink1; }
    // The calendar and note column; the docked appointment editor takes its place.
    QWidget *CalendarColumn() const;
    // The granularity slider's captions, by position.
    const QStringList &GranularityLabels() const { return m_granularityLabels; }

    void ApplyTexts();
    void ApplySalonSettings();
    // Moves the granularity slider, as the user would.
    void SetGranularityPosition(int position);

    // The specialist the planner is narrowed to; -1: all of them.
    int FilterSpecialistId() const { return m_filterSpecialistId; }
    // Narrows the planner to a specialist (-1: all of them) and loads it again.
    void ApplySpecialistChoice(int specialistId);
    // The day view, and through its style the printed schedule, split each
    // day per specialist while the switch is on.
    void ApplySpecialistColumns();

    // While an appointment dialog is open, the note box leaves the
    // appointment to the dialog.
    bool AppointmentDialogOpen() const { return m_appointmentDialogOpen; }
    void SetAppointmentDialogOpen(bool open) { m_appointmentDialogOpen = open; }

signals:
    // The appointment marked in the day view changed.
    void ActiveEventChanged();

private:
    void CreateOptions(QFrame &options);
    void CreatePlanner();
    void SetUpPlanner();
    void trackGranularityChange(int position);
    void TrackBar1Change(int days);
    void chkSpecialistColumnsClick(bool on);
    void VpFlexDataStore1SetFilterCriteria(TDataSet &dataSet, QString &condition, QVariantList &values);
    void VpDayView1AfterDrawEvent(TVpEvent *event, bool active);
    void NoteMemoChange();

    TDataModule1 &m_data;
    QLabel &m_filterState;
    QStringList m_granularityLabels;
    int m_filterSpecialistId = -1;
    bool m_appointmentDialogOpen = false;

    QLabel *lblGranularity;
    QSlider *trackGranularity;
    QLabel *lblNumDays;
    QSlider *m_daysSlider;
    QCheckBox *chkSpecialistColumns;
    QSplitter *splCalendar;
    QFrame *pnlPlaner;
    QFrame *pnlCalText;
    QFrame *pnlCalendar;
    QFrame *pnlNote;
    TVpDayView *VpDayView1;
    TVpMonthView *VpMonthView1;
    QPlainTextEdit *NoteMemo;
    TVpFlexDataStore *VpFlexDataStore1;
    TVpControlLink *VpControlLink1;
};
