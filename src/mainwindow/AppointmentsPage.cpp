// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/AppointmentsPage.h"

#include "base/Catalogue.h"
#include "base/PixelFont.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "dialogs/AppointmentEdit.h"
#include "dialogs/AppointmentValues.h"
#include "mainwindow/PlannerBindings.h"
#include "mainwindow/PlannerSettings.h"
#include "planner/VpControlLink.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpMonthView.h"
#include "widgets/LimitedTextBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Builds the appointments page: day view, month view and note box, with sliders and a check box in
// an options frame supplied by the caller. Both views read one data store through one control
// link, and the store asks this page to narrow its query to the chosen specialist. User changes go
// to the view first and then into the settings; SetUpPlanner reads them back at the start with the
// signals blocked. The note box follows the active appointment, and typing in it writes back to
// that appointment.
QLabel *SliderLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(PixelFont(QStringLiteral("Microsoft Sans Serif"), 11, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// Ticks and page step are both 1, so Page Up or Page Down moves a slider by one position, like an
// arrow key.
QSlider *Slider(const QString &name, int minimum, int maximum, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(minimum, maximum);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setPageStep(1);
    return slider;
}

// Only 1 takes the singular word; 2 to 7 on the days slider take the plural.
QString DayCountLabel(int days)
{
    return QString::number(days) + QLatin1Char(' ') + GetText(days == 1 ? Txt::Day : Txt::Days);
}

} // namespace

// The order matters: SetUpPlanner reads the granularity labels, CreatePlanner connects the
// controls that CreateOptions makes, and SetUpPlanner needs both the controls and the views. The
// data module and the filter label are held by reference and must outlive the page.
TAppointmentsPage::TAppointmentsPage(TDataModule1 &data, QFrame &options, QLabel &filterState, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_filterState(filterState)
{
    setObjectName(QStringLiteral("Appointments"));
    // The label's index is the slider position, so these catalogue ids must stand in the same
    // order as the planner's granularities, from 5 minutes up to 1 hour.
    for (int id = Txt::Granularity5Min; id <= Txt::Granularity1Hour; ++id)
        m_granularityLabels.append(GetText(id));
    CreateOptions(options);
    CreatePlanner();
    SetUpPlanner();
}

QWidget *TAppointmentsPage::CalendarColumn() const
{
    return pnlCalText;
}

// The controls become children of the options frame, not of this page, though the page keeps
// pointers to them. Their texts are left to SetUpPlanner and ApplyTexts.
void TAppointmentsPage::CreateOptions(QFrame &options)
{
    auto *layout = new QHBoxLayout(&options);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    lblGranularity = SliderLabel(QStringLiteral("lblGranularity"), &options);
    // A fixed width keeps the sliders from shifting when the text beside them changes length.
    lblGranularity->setFixedWidth(48);
    trackGranularity = Slider(QStringLiteral("trackGranularity"), 0, VpTime::GranularityCount - 1, &options);
    lblNumDays = SliderLabel(QStringLiteral("lblNumDays"), &options);
    lblNumDays->setFixedWidth(56);
    m_daysSlider = Slider(QStringLiteral("TrackBar1"), 1, 7, &options);
    layout->addWidget(lblGranularity);
    layout->addWidget(trackGranularity, 1);
    layout->addWidget(lblNumDays);
    layout->addWidget(m_daysSlider, 1);
    chkSpecialistColumns = new QCheckBox(&options);
    chkSpecialistColumns->setObjectName(QStringLiteral("chkSpecialistColumns"));
    chkSpecialistColumns->setFont(lblNumDays->font());
    QPalette switchPalette = chkSpecialistColumns->palette();
    switchPalette.setColor(QPalette::WindowText, Qt::white);
    chkSpecialistColumns->setPalette(switchPalette);
    layout->addWidget(chkSpecialistColumns);
}

void TAppointmentsPage::CreatePlanner()
{
    // Planner, splitter, then the calendar and the note box.
    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    splCalendar = new QSplitter(Qt::Horizontal, this);
    splCalendar->setObjectName(QStringLiteral("splCalendar"));
    splCalendar->setHandleWidth(9);
    splCalendar->setChildrenCollapsible(false);
    pageLayout->addWidget(splCalendar);

    pnlPlaner = new QFrame(splCalendar);
    pnlPlaner->setObjectName(QStringLiteral("pnlPlaner"));
    auto *planerLayout = new QVBoxLayout(pnlPlaner);
    planerLayout->setContentsMargins(0, 0, 0, 0);
    VpDayView1 = new TVpDayView(pnlPlaner);
    VpDayView1->setObjectName(QStringLiteral("VpDayView1"));
    planerLayout->addWidget(VpDayView1);

    pnlCalText = new QFrame(splCalendar);
    pnlCalText->setObjectName(QStringLiteral("pnlCalText"));
    // Together with the splitter's ban on collapsing, this keeps the calendar and notes from being
    // dragged out of sight.
    pnlCalText->setMinimumWidth(150);
    auto *calTextLayout = new QVBoxLayout(pnlCalText);
    calTextLayout->setContentsMargins(0, 0, 0, 0);
    auto *calSplitter = new QSplitter(Qt::Vertical, pnlCalText);
    calSplitter->setHandleWidth(5);
    calSplitter->setChildrenCollapsible(false);
    calTextLayout->addWidget(calSplitter);
    pnlCalendar = new QFrame(calSplitter);
    pnlCalendar->setObjectName(QStringLiteral("pnlCalendar"));
    auto *calendarLayout = new QVBoxLayout(pnlCalendar);
    calendarLayout->setContentsMargins(0, 0, 0, 0);
    VpMonthView1 = new TVpMonthView(pnlCalendar);
    VpMonthView1->setObjectName(QStringLiteral("VpMonthView1"));
    calendarLayout->addWidget(VpMonthView1);
    pnlNote = new QFrame(calSplitter);
    pnlNote->setObjectName(QStringLiteral("pnlNote"));
    auto *noteLayout = new QVBoxLayout(pnlNote);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    NoteMemo = new TLimitedTextBox(TLimitedTextBox::UnlimitedColumn, pnlNote);
    NoteMemo->setObjectName(QStringLiteral("NoteMemo"));
    NoteMemo->setFont(PixelFont(QStringLiteral("Microsoft Sans Serif"), 16));
    NoteMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette notePalette = NoteMemo->palette();
    notePalette.setColor(QPalette::Base, Qt::white);
    notePalette.setColor(QPalette::Text, Qt::blue);
    NoteMemo->setPalette(notePalette);
    noteLayout->addWidget(NoteMemo);
    calSplitter->setSizes({197, 400});
    // When the height changes, the note box takes the difference and the calendar keeps its own.
    // The outer splitter does the same in width: the planner grows, the right column stays.
    calSplitter->setStretchFactor(0, 0);
    calSplitter->setStretchFactor(1, 1);
    splCalendar->setStretchFactor(0, 1);
    splCalendar->setStretchFactor(1, 0);
    splCalendar->setSizes({1000, 174});

    // The planner's data: resource 1 of the appointment table, around today;
    // the persons of the Clients and Specialists pages come from it too.
    VpFlexDataStore1 = new TVpFlexDataStore(this);
    VpFlexDataStore1->setObjectName(QStringLiteral("VpFlexDataStore1"));
    BindPlannerDataStore(*VpFlexDataStore1, m_data);
    // The page needs only the data set and the two values it may extend; the other arguments are
    // dropped here. The hook is in place before SetUpPlanner picks the resource.
    VpFlexDataStore1->OnSetFilterCriteria = [this](TDataSet &dataSet, bool, int, const QDateTime &,
                                                   const QDateTime &, QString &condition, QVariantList &values) {
        VpFlexDataStore1SetFilterCriteria(dataSet, condition, values);
    };
    VpFlexDataStore1->SetContactsDataSet(&m_data.Persons);
    VpFlexDataStore1->ContactMappings = PersonContactMappings();
    VpControlLink1 = new TVpControlLink(this);
    VpControlLink1->setObjectName(QStringLiteral("VpControlLink1"));
    // The link gets its store before the views get the link. Since both views share it, they work
    // on the same events.
    VpControlLink1->SetDataStore(VpFlexDataStore1);
    VpDayView1->SetControlLink(VpControlLink1);
    VpMonthView1->SetControlLink(VpControlLink1);

    // Names the event field that holds the specialist; the lanes built in ApplySpecialistColumns
    // are about the same person.
    VpDayView1->Style().LaneField = UserFieldOf(TAppointmentRole::Specialist);
    connect(trackGranularity, &QSlider::valueChanged, this, &TAppointmentsPage::trackGranularityChange);
    connect(m_daysSlider, &QSlider::valueChanged, this, &TAppointmentsPage::TrackBar1Change);
    connect(chkSpecialistColumns, &QCheckBox::toggled, this, &TAppointmentsPage::chkSpecialistColumnsClick);
    // The lanes are built from the data module's data, so they are built again whenever that has
    // been refreshed.
    connect(&m_data, &TDataModule1::DataRefreshed, this, &TAppointmentsPage::ApplySpecialistColumns);
    connect(VpDayView1, &TVpDayView::AfterDrawEvent, this, &TAppointmentsPage::VpDayView1AfterDrawEvent);
    // The note box is brought up to date before the page's own signal goes out, so receivers
    // already find the new appointment's note in it.
    connect(VpDayView1, &TVpDayView::ActiveEventChanged, this, [this](TVpEvent *event) {
        VpDayView1AfterDrawEvent(event, true);
        emit ActiveEventChanged();
    });
    connect(NoteMemo, &QPlainTextEdit::textChanged, this, &TAppointmentsPage::NoteMemoChange);
    connect(&m_data, &TDataModule1::PlannerReloadRequested, this, [this] {
        VpFlexDataStore1->RefreshEvents();
        VpDayView1->update();
    });
}

void TAppointmentsPage::SetUpPlanner()
{
    // Only a stored "1" allows dragging; any other value switches it off.
    VpDayView1->SetDraggingAllowed(m_data.GetSetting(QStringLiteral("APPDRAG")) == QLatin1String("1"));

    // Putting the sliders in place is not a change of the user's: nothing is stored.
    const QSignalBlocker blockGranularity(trackGranularity);
    const QSignalBlocker blockDays(m_daysSlider);
    const int granularity = StoredGranularity(m_data.GetSetting(QStringLiteral("GRANUL")));
    // A negative result means there is no usable stored value. The view then keeps its own
    // granularity, and slider and label are set from the view, so all three agree either way.
    if (granularity >= 0)
        VpDayView1->SetGranularity(granularity);
    trackGranularity->setValue(VpDayView1->Granularity());
    // The blocked signal would have led to trackGranularityChange, which sets this label, so it is
    // set by hand; the same goes for the day count below.
    lblGranularity->setText(m_granularityLabels.value(VpDayView1->Granularity()));

    const int days = StoredDayCount(m_data.GetSetting(QStringLiteral("APPDAYS")));
    VpDayView1->SetNumDays(days);
    m_daysSlider->setValue(days);
    lblNumDays->setText(DayCountLabel(days));

    {
        // The block ends with these braces. As toggled was held back, ApplySpecialistColumns is
        // called directly afterwards, which sets the lanes without storing the setting again.
        const QSignalBlocker blockColumns(chkSpecialistColumns);
        chkSpecialistColumns->setChecked(m_data.GetSetting(QStringLiteral("EMPCOLS")) == QLatin1String("1"));
    }
    ApplySpecialistColumns();

    VpFlexDataStore1->SetResourceID(1);
}

// The constructor does not call this, so the check box has no caption and the controls have no
// hints until it has run once.
void TAppointmentsPage::ApplyTexts()
{
    trackGranularity->setToolTip(GetText(Txt::GranularitySliderHint));
    chkSpecialistColumns->setText(GetText(Txt::Columns));
    chkSpecialistColumns->setToolTip(GetText(Txt::ColumnPerSpecialist));
    chkSpecialistColumns->setAccessibleName(GetText(Txt::ColumnPerSpecialist));
    m_daysSlider->setToolTip(GetText(Txt::DaysSliderHint));
    NoteMemo->setToolTip(GetText(Txt::NoteCurrentAppointment));
    // The label joins a number and a word, so it is put together again from the slider's present
    // value.
    lblNumDays->setText(DayCountLabel(m_daysSlider->value()));
    VpDayView1->ApplyTexts();
    VpMonthView1->ApplyTexts();
}

// Reads the working hours and font scales afresh at each call, so it can be run again after those
// settings change.
void TAppointmentsPage::ApplySalonSettings()
{
    const TWorkingRange range = WorkingRange(m_data.GetSetting(QStringLiteral("DAY_START")),
                                             m_data.GetSetting(QStringLiteral("DAY_END")));
    VpDayView1->SetActiveRange(range.startHour, range.endHour);
    const TPlannerFontSizes sizes = PlannerFontSizes(m_data.GetSetting(QStringLiteral("HEAD_SCALE")),
                                                     m_data.GetSetting(QStringLiteral("DESC_SCALE")));
    // Style() gives a reference into the view, so the fonts are changed in place; the Refresh() at
    // the end makes the view take them up.
    TVpDayViewStyle &style = VpDayView1->Style();
    style.HourFont.setPointSize(sizes.hour);
    style.MinuteFont.setPointSize(sizes.minute);
    style.HeadingFont.setPointSize(sizes.heading);
    style.Font.setPointSize(sizes.text);
    VpDayView1->Refresh();
}

// Going through the slider lets trackGranularityChange update the view, the label and the setting.
// QSlider clamps a position outside its range, and setting the present position again emits
// nothing.
void TAppointmentsPage::SetGranularityPosition(int position)
{
    trackGranularity->setValue(position);
}

void TAppointmentsPage::trackGranularityChange(int position)
{
    VpDayView1->SetGranularity(position);
    lblGranularity->setText(m_granularityLabels.value(position));
    // Stores what the view reports after the change, not the slider's position.
    m_data.SetSetting(QStringLiteral("GRANUL"), QString::number(VpDayView1->Granularity()));
}

// Runs only when the value really changes; the slider's range keeps days between 1 and 7.
void TAppointmentsPage::TrackBar1Change(int days)
{
    VpDayView1->SetNumDays(days);
    lblNumDays->setText(DayCountLabel(days));
    m_data.SetSetting(QStringLiteral("APPDAYS"), QString::number(days));
}

// Writes the same "1" that SetUpPlanner compares with, so the two must change together.
void TAppointmentsPage::chkSpecialistColumnsClick(bool on)
{
    m_data.SetSetting(QStringLiteral("EMPCOLS"), on ? QStringLiteral("1") : QStringLiteral("0"));
    ApplySpecialistColumns();
}

// Shared by the start, the check box and each data refresh. The lanes are replaced as a whole;
// when the box is off the list is empty, which takes earlier lanes away.
void TAppointmentsPage::ApplySpecialistColumns()
{
    VpDayView1->Style().Lanes = chkSpecialistColumns->isChecked() ? SpecialistLanes(m_data) : QList<TVpLane>();
    VpDayView1->Refresh();
}

// The store gives the condition on resource and date range (bound values);
// this narrows the appointment source to the chosen specialist.
void TAppointmentsPage::VpFlexDataStore1SetFilterCriteria(TDataSet &dataSet, QString &condition,
                                                          QVariantList &values)
{
    // The hook receives the data set it is called for; those with another name pass through with
    // condition and values untouched.
    if (dataSet.Name() != QLatin1String("Appointments"))
        return;
    // -1 stands for no specialist chosen: the panel is emptied and the store's condition stays as
    // it came.
    if (m_filterSpecialistId == -1) {
        m_filterState.clear();
        return;
    }
    const std::optional<QString> name = SpecialistName(m_data.Hairdressers, m_filterSpecialistId);
    // Deleted meanwhile: no narrowing, and the panel keeps what it showed.
    if (!name)
        return;
    m_filterState.setText(*name);
    // Condition and values are passed on together, since each placeholder in the one needs its
    // bound value in the other.
    NarrowToSpecialist(condition, values, m_filterSpecialistId);
}

// The id must be set before RefreshEvents, because the filter hook reads it while the store builds
// its query.
void TAppointmentsPage::ApplySpecialistChoice(int specialistId)
{
    m_filterSpecialistId = specialistId;
    VpFlexDataStore1->RefreshEvents();
    VpDayView1->Refresh();
}

// Called for each event drawn and for a change of the active one. With appointment A active,
// drawing B returns early and leaves A's note alone; drawing A as active loads its note. With no
// active appointment the note stays empty and the box is cleared.
void TAppointmentsPage::VpDayView1AfterDrawEvent(TVpEvent *event, bool active)
{
    TVpEvent *current = VpDayView1->ActiveEvent();
    QString note;
    if (current && active && event == current)
        note = current->Note();
    else if (current)
        return;
    // setPlainText moves the cursor to the start, clears the undo history and sets off
    // NoteMemoChange. Comparing first keeps ordinary redraws from disturbing someone who is
    // typing.
    if (NoteMemo->toPlainText() != note)
        NoteMemo->setPlainText(note);
}

// Runs at every change of the text, whether typed or set by the program, and stores the whole note
// each time.
void TAppointmentsPage::NoteMemoChange()
{
    TVpEvent *event = VpDayView1->ActiveEvent();
    // Clearing the box when no appointment is active ends here, as there is nothing to write to.
    // While the appointment dialog is open, the page leaves the appointment to it.
    if (!event || AppointmentDialogOpen())
        return;
    TAppointmentEdit edit(m_data, *VpFlexDataStore1, *event);
    edit.SetNote(NoteMemo->toPlainText());
    edit.Store();
}
