// SPDX-License-Identifier: GPL-3.0-or-later
// The Appointments page of the main window: the day planner, the month
// calendar, the note box, the two sliders of the title bar, the specialist
// filter and the road of a new or edited appointment.

#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "dialogs/DoubleBooking.h"
#include "dialogs/formAppointment.h"
#include "dialogs/formFilterApp.h"
#include "mainwindow/PlannerBindings.h"
#include "mainwindow/PlannerSettings.h"
#include "planner/VpControlLink.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpMonthView.h"
#include "base/Catalogue.h"
#include "base/PixelFont.h"
#include "base/UiServices.h"
#include "widgets/ButtonComps.h"
#include "widgets/LimitedTextBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A QLabel draws its text in the palette's WindowText role, so changing that one role is enough to
// get white captions on the title bar.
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

// The page step is set to 1 because QSlider's default of 10 would carry a click in the groove from
// one end of these short ranges to the other.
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

// Text 508 goes with exactly one day and text 509 with other counts: 1 gives "1 " plus text 508, 5
// gives "5 " plus text 509.
QString DayCountLabel(int days)
{
    return QString::number(days) + QLatin1Char(' ') + GetText(days == 1 ? 508 : 509);
}

} // namespace

// Builds the page in order of dependence: widgets, data store, control link, signals, and
// SetUpPlanner last, which needs all of them. A null VpDayView1 is how ApplyPlannerTexts,
// ApplyPlannerSalonSettings and ApplySpecialistColumns tell that the page has not been built yet.
void TMain::CreatePlannerPage()
{
    // Title bar: the two sliders with their labels.
    auto *options = new QHBoxLayout(pnlPlanerOptions);
    options->setContentsMargins(4, 0, 4, 0);
    options->setSpacing(4);
    lblGranularity = SliderLabel(QStringLiteral("lblGranularity"), pnlPlanerOptions);
    lblGranularity->setFixedWidth(48);
    // A slider position is the granularity value itself, counted from 0, so the handler can pass
    // it to SetGranularity and use it as index into GranularityLabels without converting.
    trackGranularity = Slider(QStringLiteral("trackGranularity"), 0, VpTime::GranularityCount - 1, pnlPlanerOptions);
    lblNumDays = SliderLabel(QStringLiteral("lblNumDays"), pnlPlanerOptions);
    lblNumDays->setFixedWidth(56);
    // Here the position is the number of days, 1 to 7. Setting the range lifts the slider's
    // initial 0 to 1, which reaches no handler because the signals are connected further down.
    TrackBar1 = Slider(QStringLiteral("TrackBar1"), 1, 7, pnlPlanerOptions);
    options->addWidget(lblGranularity);
    // Both sliders have stretch 1 and share the spare width equally, while the fixed label widths
    // keep them from shifting when a caption changes.
    options->addWidget(trackGranularity, 1);
    options->addWidget(lblNumDays);
    options->addWidget(TrackBar1, 1);
    chkSpecialistColumns = new QCheckBox(pnlPlanerOptions);
    chkSpecialistColumns->setObjectName(QStringLiteral("chkSpecialistColumns"));
    chkSpecialistColumns->setFont(lblNumDays->font());
    QPalette switchPalette = chkSpecialistColumns->palette();
    switchPalette.setColor(QPalette::WindowText, Qt::white);
    chkSpecialistColumns->setPalette(switchPalette);
    options->addWidget(chkSpecialistColumns);

    // The page: planner, splitter, then the calendar and the note box.
    auto *pageLayout = new QHBoxLayout(Appointments);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    splCalendar = new QSplitter(Qt::Horizontal, Appointments);
    splCalendar->setObjectName(QStringLiteral("splCalendar"));
    splCalendar->setHandleWidth(9);
    // Without this a drag of the handle could fold a side away completely. Now it stops at the
    // minimum width, which is 150 for the calendar column.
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
    calSplitter->setStretchFactor(0, 0);
    calSplitter->setStretchFactor(1, 1);
    // When the window grows, the planner takes the extra width and the calendar column keeps its
    // own. The vertical splitter does the same for the note box below the calendar.
    splCalendar->setStretchFactor(0, 1);
    splCalendar->setStretchFactor(1, 0);
    splCalendar->setSizes({1000, 174});

    // The planner's data: resource 1 of the appointment table, around today.
    VpFlexDataStore1 = new TVpFlexDataStore(this);
    VpFlexDataStore1->setObjectName(QStringLiteral("VpFlexDataStore1"));
    // The store is bound to its tables and given its filter before the link hands it to the views.
    // No resource is chosen until SetUpPlanner.
    BindPlannerDataStore(*VpFlexDataStore1, m_data);
    VpFlexDataStore1->OnSetFilterCriteria = [this](TDataSet &dataSet, bool, int, const QDateTime &,
                                                   const QDateTime &, QString &condition, QVariantList &values) {
        VpFlexDataStore1SetFilterCriteria(dataSet, condition, values);
    };
    VpControlLink1 = new TVpControlLink(this);
    VpControlLink1->setObjectName(QStringLiteral("VpControlLink1"));
    VpControlLink1->SetDataStore(VpFlexDataStore1);
    // Both views hang on the same link and so on the same store, which is why one RefreshEvents
    // call serves the planner and the calendar.
    VpDayView1->SetControlLink(VpControlLink1);
    VpMonthView1->SetControlLink(VpControlLink1);

    VpDayView1->OnOwnerEditEvent = [this](TVpDayView &view, TVpEvent &event) {
        return VpDayView1OwnerEditEvent(view, event);
    };
    // A move keeps the appointment's length: one from 10:00 to 10:45 dropped at 14:00 is checked
    // for 14:00 to 14:45. The record's own ID goes along so that the check can tell it from the
    // other bookings. The result decides whether the move may go ahead.
    VpDayView1->OnBeforeMove = [this](TVpEvent &event, const QDateTime &start, const QString &specialist) {
        return MayBook(m_data, specialist, start, start.addSecs(event.StartTime().secsTo(event.EndTime())),
                       event.RecordID());
    };
    connect(btnSelect, &TEncartaButton::Clicked, this, &TMain::btnSelectClick);
    connect(trackGranularity, &QSlider::valueChanged, this, &TMain::trackGranularityChange);
    connect(TrackBar1, &QSlider::valueChanged, this, &TMain::TrackBar1Change);
    connect(chkSpecialistColumns, &QCheckBox::toggled, this, &TMain::chkSpecialistColumnsClick);
    // The columns are made from the specialists in m_data, so they have to be built again after
    // each refresh of the data.
    connect(&m_data, &TDataModule1::DataRefreshed, this, &TMain::ApplySpecialistColumns);
    connect(VpDayView1, &TVpDayView::AfterDrawEvent, this, &TMain::VpDayView1AfterDrawEvent);
    // The note box must follow the selection even when nothing is redrawn. A null event with no
    // active one empties the box.
    connect(VpDayView1, &TVpDayView::ActiveEventChanged, this, [this](TVpEvent *event) {
        VpDayView1AfterDrawEvent(event, true);
        RequestUpdateActions();
    });
    connect(NoteMemo, &QPlainTextEdit::textChanged, this, &TMain::NoteMemoChange);
    connect(actNewAppointment, &QAction::triggered, this, &TMain::actNewAppointmentExecute);
    // The action has its handler from here on, so it leaves the set of commands still to come.
    CommandsToCome.remove(actNewAppointment);
    connect(&m_data, &TDataModule1::PlannerReloadRequested, this, [this] {
        VpFlexDataStore1->RefreshEvents();
        VpDayView1->update();
    });

    // The handlers are already connected at this point, which is why SetUpPlanner blocks the
    // signals of the controls it sets.
    SetUpPlanner();
}

// Carries the stored settings into the view and its controls. The resource is set at the end, when
// step, day count and columns are in place.
void TMain::SetUpPlanner()
{
    VpDayView1->SetDraggingAllowed(m_data.GetSetting(QStringLiteral("APPDRAG")) == QLatin1String("1"));

    // Putting the sliders in place is not a change of the user's: nothing is stored.
    const QSignalBlocker blockGranularity(trackGranularity);
    // Both blockers last until the function returns. As the change handlers stay silent, the view
    // and the two labels have to be set here as well as the sliders.
    const QSignalBlocker blockDays(TrackBar1);
    // A negative result means that no usable step is stored, and the view then keeps the one it
    // has.
    const int granularity = StoredGranularity(m_data.GetSetting(QStringLiteral("GRANUL")));
    if (granularity >= 0)
        VpDayView1->SetGranularity(granularity);
    // Slider and label are read back from the view, not from the setting, so they also agree with
    // it when nothing usable was stored.
    trackGranularity->setValue(VpDayView1->Granularity());
    lblGranularity->setText(GranularityLabels.value(VpDayView1->Granularity()));

    const int days = StoredDayCount(m_data.GetSetting(QStringLiteral("APPDAYS")));
    VpDayView1->SetNumDays(days);
    TrackBar1->setValue(days);
    lblNumDays->setText(DayCountLabel(days));

    {
        // The toggled handler would write EMPCOLS back. It would also not run at all if the box
        // already had the stored state, so the columns are applied by a direct call after this
        // block.
        const QSignalBlocker blockColumns(chkSpecialistColumns);
        chkSpecialistColumns->setChecked(m_data.GetSetting(QStringLiteral("EMPCOLS")) == QLatin1String("1"));
    }
    ApplySpecialistColumns();

    VpFlexDataStore1->SetResourceID(1);
}

// Called again on a change of language or term. The day count caption is put together anew because
// its word comes from the catalogue.
void TMain::ApplyPlannerTexts()
{
    if (!VpDayView1)
        return;
    trackGranularity->setToolTip(GetText(702));
    chkSpecialistColumns->setText(GetText(3502));
    chkSpecialistColumns->setToolTip(GetText(3503));
    chkSpecialistColumns->setAccessibleName(GetText(3503));
    TrackBar1->setToolTip(GetText(703));
    NoteMemo->setToolTip(GetText(3700));
    lblNumDays->setText(DayCountLabel(TrackBar1->value()));
    VpDayView1->ApplyTexts();
    VpMonthView1->ApplyTexts();
}

void TMain::ApplyPlannerSalonSettings()
{
    if (!VpDayView1)
        return;
    const TWorkingRange range = WorkingRange(m_data.GetSetting(QStringLiteral("DAY_START")),
                                             m_data.GetSetting(QStringLiteral("DAY_END")));
    VpDayView1->SetActiveRange(range.startHour, range.endHour);
    const TPlannerFontSizes sizes = PlannerFontSizes(m_data.GetSetting(QStringLiteral("HEAD_SCALE")),
                                                     m_data.GetSetting(QStringLiteral("DESC_SCALE")));
    // Style() gives a reference, so the sizes change in the view's own style, and the Refresh at
    // the end makes them show. Other parts of the style, such as the specialist columns, stay as
    // they are.
    TVpDayViewStyle &style = VpDayView1->Style();
    style.HourFont.setPointSize(sizes.hour);
    style.MinuteFont.setPointSize(sizes.minute);
    style.HeadingFont.setPointSize(sizes.heading);
    style.Font.setPointSize(sizes.text);
    VpDayView1->Refresh();
}

void TMain::trackGranularityChange(int position)
{
    VpDayView1->SetGranularity(position);
    lblGranularity->setText(GranularityLabels.value(position));
    // What is stored is the step the view reports after the change, not the raw slider position.
    m_data.SetSetting(QStringLiteral("GRANUL"), QString::number(VpDayView1->Granularity()));
}

// Runs only for moves of the slider after set-up, since SetUpPlanner blocks the signal while it
// restores the stored count.
void TMain::TrackBar1Change(int days)
{
    VpDayView1->SetNumDays(days);
    lblNumDays->setText(DayCountLabel(days));
    m_data.SetSetting(QStringLiteral("APPDAYS"), QString::number(days));
}

void TMain::chkSpecialistColumnsClick(bool on)
{
    m_data.SetSetting(QStringLiteral("EMPCOLS"), on ? QStringLiteral("1") : QStringLiteral("0"));
    ApplySpecialistColumns();
}

// The day view, and through its style the printed schedule, split each day
// per specialist while the switch is on.
void TMain::ApplySpecialistColumns()
{
    if (!VpDayView1)
        return;
    // An empty list leaves the days undivided. The lanes are made anew on each call, never
    // patched, so specialists added or removed since the last call are taken into account.
    VpDayView1->Style().Lanes = chkSpecialistColumns->isChecked() ? SpecialistLanes(m_data) : QList<TVpLane>();
    VpDayView1->Refresh();
}

// The store gives the condition on resource and date range (bound values);
// this narrows the appointment source to the chosen specialist.
void TMain::VpFlexDataStore1SetFilterCriteria(TDataSet &dataSet, QString &condition, QVariantList &values)
{
    // The callback is installed for the store as a whole. Data sets other than the appointments
    // keep the condition they came with.
    if (dataSet.Name() != QLatin1String("Appointments"))
        return;
    // The value -1 stands for all specialists: the condition stays untouched and the panel is
    // emptied.
    if (FilterSpecialistId == -1) {
        pnlFilterAppState->clear();
        return;
    }
    const std::optional<QString> name = SpecialistName(m_data.Hairdressers, FilterSpecialistId);
    // Deleted meanwhile: no narrowing, and the panel keeps what it showed.
    if (!name)
        return;
    pnlFilterAppState->setText(*name);
    NarrowToSpecialist(condition, values, FilterSpecialistId);
}

// One button serves two pages: on the client history it chooses clients, on the planner a
// specialist, and elsewhere it does nothing.
void TMain::btnSelectClick()
{
    if (PageControl1->currentWidget() == ClientHistory) {
        SelectHistoryClients();
        return;
    }
    if (PageControl1->currentWidget() != Appointments)
        return;
    const int choice = TFilterApp::ChooseSpecialist(btnSelect, FilterSpecialistId);
    // A choice of 0 leaves the present filter alone, while -1 is passed on and lifts it.
    if (choice != 0)
        ApplySpecialistChoice(choice);
}

void TMain::ApplySpecialistChoice(int specialistId)
{
    // The new ID must be in place before the events are read again, because the filter callback
    // reads it then and sets both the condition and the panel text.
    FilterSpecialistId = specialistId;
    VpFlexDataStore1->RefreshEvents();
    VpDayView1->Refresh();
}

// The planner page is brought to the front first, so that the new appointment is made in a view
// the user can see.
void TMain::actNewAppointmentExecute()
{
    if (PageControl1->currentWidget() != Appointments)
        ShowView(MainFolder, AppointmentsItem);
    VpDayView1->AddEventAtSelection();
}

// Only one editor may be open at a time, so a second request is refused with false. The dialog
// lives on this function's stack, and m_appointmentDialog lets PlannerMayClose reach it while
// EditAppointment is waiting.
bool TMain::VpDayView1OwnerEditEvent(TVpDayView &view, TVpEvent &event)
{
    if (AppointmentDialogOpen())
        return false;
    // The docked editor stands beside all pages, in place of the calendar column.
    TAppointmentHost host;
    host.DayView = &view;
    host.CalendarColumn = pnlCalText;
    host.MainHolder = pnlMainHolder;
    host.TreatmentDblClick = &DBGridTreatmentsDblClick;
    host.ClientContactChanged = &VpContactGridClientsContactChanged;
    host.SpecialistContactChanged = &VpContactGridBarbersContactChanged;
    host.AddClient = [this] { return AddClientForAppointment(); };
    TDialogAppointment dialog(host, this);
    m_appointmentDialog = &dialog;
    SetAppointmentDialogOpen(true);
    // Declared after the dialog, the guard runs before the dialog is destroyed, on every way out.
    // The pointer therefore never outlives what it points to.
    const auto closed = qScopeGuard([this] {
        m_appointmentDialog = nullptr;
        SetAppointmentDialogOpen(false);
    });
    // The store has to be handed over before EditAppointment starts, as that call does not return
    // until the editing is over.
    dialog.PlannerStore = view.DataStore();
    return dialog.EditAppointment(&event);
}

// Answers whether the window may close right now. An open appointment editor is settled first,
// then the events that are not stored yet. False can also mean that the close comes again by
// itself a little later.
bool TMain::PlannerMayClose()
{
    if (m_appointmentDialog && !m_appointmentDialog->IsClosed()) {
        // An editor without changes is cancelled without a question, because No is the answer it
        // starts with.
        TUiServices::Answer answer = TUiServices::Answer::No;
        if (m_appointmentDialog->HoldsChanges())
            answer = Ui().MessageBox(windowTitle(), GetText(3104), TUiServices::Icon::Question,
                                     TUiServices::Buttons::YesNoCancel);
        if (answer == TUiServices::Answer::Cancel)
            return false;
        // Yes takes the OK road with its checks; a failed check keeps both windows open.
        (answer == TUiServices::Answer::Yes ? m_appointmentDialog->OKBtn : m_appointmentDialog->CancelBtn)->click();
        if (!m_appointmentDialog->IsClosed())
            return false;
        // The planner stores the appointment once the dialog's wait has ended:
        // close after that.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        // This close is refused even though the editor has gone. The queued one finds no open
        // editor and goes on to the loop below.
        return false;
    }
    // Yes tries to write and then looks again: if two of three events get stored, the question
    // returns for the third. No closes without them, and Cancel keeps the window open.
    while (!VpFlexDataStore1->NotStoredEvents().isEmpty()) {
        const TUiServices::Answer answer = Ui().MessageBox(
            windowTitle(), GetText(3105), TUiServices::Icon::Question, TUiServices::Buttons::YesNoCancel);
        if (answer == TUiServices::Answer::Cancel)
            return false;
        if (answer == TUiServices::Answer::No)
            return true;
        for (TVpEvent *event : VpFlexDataStore1->NotStoredEvents())
            VpFlexDataStore1->WriteEvent(event);
    }
    return true;
}

// Three cases: the active event itself brings its note, another event drawn while one is active
// changes nothing, and with no active event the box is emptied. Without the second case, each
// neighbour drawn would wipe the note on show.
void TMain::VpDayView1AfterDrawEvent(TVpEvent *event, bool active)
{
    TVpEvent *current = VpDayView1->ActiveEvent();
    QString note;
    if (current && active && event == current)
        note = current->Note();
    else if (current)
        return;
    // Drawing happens often, also while the user types. Setting the same text again would throw
    // the cursor back to the start and fire textChanged for nothing.
    if (NoteMemo->toPlainText() != note)
        NoteMemo->setPlainText(note);
}

// Runs on each change of the text, also when the box is filled by VpDayView1AfterDrawEvent. In
// that case the text is the event's own note, and the test on Changed keeps it from being written
// without need. While the editor is open, the box does not touch the event.
void TMain::NoteMemoChange()
{
    TVpEvent *event = VpDayView1->ActiveEvent();
    if (!event || AppointmentDialogOpen())
        return;
    event->SetNote(NoteMemo->toPlainText());
    if (event->Changed())
        VpFlexDataStore1->WriteEvent(event);
}
