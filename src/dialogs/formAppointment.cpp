// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/formAppointment.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "data/DataModule.h"
#include "data/DataSet.h"
#include "dialogs/AppointmentEdit.h"
#include "dialogs/formFilterApp.h"
#include "planner/VpDataStore.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "widgets/ButtonComps.h"
#include "widgets/KeyPreview.h"
#include "widgets/LengthLimit.h"
#include "widgets/LimitedTextBox.h"
#include "widgets/WholeCharacters.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// The text stays empty here; FormCreate fills it in.
QLabel *RightLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// NoInsert keeps typed text from becoming an item of its own, which would have no record id behind
// it. The fixed minimum length keeps a long name from widening the form.
QComboBox *LookupCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    return combo;
}

// Without a focus policy, a click leaves the keyboard focus in the box being edited.
QToolButton *SmallButton(const QString &name, const QIcon &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The controls must exist before FormCreate, which writes their texts. The window stays on top
// because the main window remains usable beside it.
TDialogAppointment::TDialogAppointment(const TAppointmentHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_host(host)
{
    setObjectName(QStringLiteral("DialogAppointment"));
    resize(446, 328);
    BuildControls();
    new TKeyPreview(this, [this](QKeyEvent *event) { return FormKeyDown(event->key()); });
    FormCreate();
    if (parentWidget()) {
        // Puts the middle of the dialog on the middle of the parent's window. With a centre at
        // (800, 500) and a size of 446 by 328, whose own centre is (222, 163), the dialog goes to
        // (578, 337).
        const QRect area = parentWidget()->window()->frameGeometry();
        move(area.center() - rect().center());
    }
}

TDialogAppointment::~TDialogAppointment()
{
    // Never leave the editor in the main window or the hooks lent.
    if (!m_closed)
        FormClose();
}

// All controls are children of pnlNewAppointment, not of the window itself, so docking can move
// the whole editor by giving that one panel a new parent. The signal connections go to the dialog
// and hold wherever the panel is.
void TDialogAppointment::BuildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlNewAppointment = new QFrame(this);
    pnlNewAppointment->setObjectName(QStringLiteral("pnlNewAppointment"));
    pnlNewAppointment->setMinimumWidth(230);
    outer->addWidget(pnlNewAppointment);
    QWidget *panel = pnlNewAppointment;

    FixButton = SmallButton(QStringLiteral("FixButton"), style()->standardIcon(QStyle::SP_ArrowRight), panel);
    ReleaseButton = SmallButton(QStringLiteral("ReleaseButton"), style()->standardIcon(QStyle::SP_TitleBarNormalButton), panel);
    for (QToolButton *button : {FixButton, ReleaseButton}) {
        button->setFixedSize(17, 17);
        button->setCursor(Qt::PointingHandCursor);
    }
    // One of the two buttons shows at a time: FixButton while the editor is a window,
    // ReleaseButton while it is docked.
    ReleaseButton->hide();

    Label8 = RightLabel(QStringLiteral("Label8"), panel);
    ApntName = LookupCombo(QStringLiteral("ApntName"), panel);
    // Clients are many: the desk types the name (completed inline).
    ApntName->setEditable(true);
    SearchBtn = SmallButton(QStringLiteral("SearchBtn"), QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)), panel);
    NewBtn = SmallButton(QStringLiteral("NewBtn"), QIcon::fromTheme(QStringLiteral("list-add"), style()->standardIcon(QStyle::SP_FileDialogNewFolder)), panel);
    Label7 = RightLabel(QStringLiteral("Label7"), panel);
    ApntTreatment = LookupCombo(QStringLiteral("ApntTreatment"), panel);
    Label1 = RightLabel(QStringLiteral("Label1"), panel);
    AptnPrice = new QLineEdit(panel);
    AptnPrice->setObjectName(QStringLiteral("AptnPrice"));
    // No length limit: "1,234.56" must not lose its last digit.
    KeepWholeCharacters(AptnPrice);
    AptnPrice->setAlignment(Qt::AlignRight);
    Label6 = RightLabel(QStringLiteral("Label6"), panel);
    ApntDate = new QDateEdit(panel);
    ApntDate->setObjectName(QStringLiteral("ApntDate"));
    ApntDate->setCalendarPopup(true);
    ApntDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    ApntTime = new QTimeEdit(panel);
    ApntTime->setObjectName(QStringLiteral("ApntTime"));
    ApntTime->setDisplayFormat(QStringLiteral("HH:mm"));
    Label10 = RightLabel(QStringLiteral("Label10"), panel);
    ApntDuration = new QLineEdit(panel);
    ApntDuration->setObjectName(QStringLiteral("ApntDuration"));
    // Four characters hold the longest duration that CheckEntries accepts, 1440 minutes.
    ApntDuration->setMaxLength(4);
    KeepWholeCharacters(ApntDuration);
    SayLengthLimitOf(ApntDuration);
    ApntDuration->setAlignment(Qt::AlignRight);
    Label9 = RightLabel(QStringLiteral("Label9"), panel);
    ApntHairdresser = LookupCombo(QStringLiteral("ApntHairdresser"), panel);
    ApntNote = new TLimitedTextBox(TLimitedTextBox::UnlimitedColumn, panel);
    ApntNote->setObjectName(QStringLiteral("ApntNote"));
    ApntNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OKBtn = new TFlatButton(QIcon::fromTheme(QStringLiteral("dialog-ok"), style()->standardIcon(QStyle::SP_DialogOkButton)), QStringLiteral("OK"), panel);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new TFlatButton(QIcon::fromTheme(QStringLiteral("dialog-cancel"), style()->standardIcon(QStyle::SP_DialogCancelButton)), QString(), panel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 6, 6);
    auto *corner = new QHBoxLayout;
    corner->addWidget(FixButton);
    corner->addWidget(ReleaseButton);
    corner->addStretch();
    grid->addLayout(corner, 0, 0, 1, 5);
    grid->addWidget(Label8, 1, 0);
    grid->addWidget(ApntName, 1, 1, 1, 2);
    auto *clientButtons = new QHBoxLayout;
    clientButtons->addWidget(SearchBtn);
    clientButtons->addWidget(NewBtn);
    grid->addLayout(clientButtons, 1, 3, 1, 2);
    grid->addWidget(Label7, 2, 0);
    grid->addWidget(ApntTreatment, 2, 1, 1, 2);
    grid->addWidget(Label1, 2, 3);
    grid->addWidget(AptnPrice, 2, 4);
    grid->addWidget(Label6, 3, 0);
    grid->addWidget(ApntDate, 3, 1);
    grid->addWidget(ApntTime, 3, 2);
    grid->addWidget(Label10, 3, 3);
    grid->addWidget(ApntDuration, 3, 4);
    grid->addWidget(Label9, 4, 0);
    grid->addWidget(ApntHairdresser, 4, 1, 1, 2);
    grid->addWidget(ApntNote, 5, 0, 1, 5);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 6, 0, 1, 5);
    setTabOrder(ApntName, ApntTreatment);
    setTabOrder(ApntTreatment, AptnPrice);
    setTabOrder(AptnPrice, ApntDate);
    setTabOrder(ApntDate, ApntTime);
    setTabOrder(ApntTime, ApntDuration);
    setTabOrder(ApntDuration, ApntHairdresser);
    setTabOrder(ApntHairdresser, ApntNote);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(FixButton, &QToolButton::clicked, this, [this] { FixButtonClick(); });
    connect(ReleaseButton, &QToolButton::clicked, this, [this] { ReleaseButtonClick(); });
    connect(SearchBtn, &QToolButton::clicked, this, [this] { SearchBtnClick(); });
    connect(NewBtn, &QToolButton::clicked, this, [this] { NewBtnClick(); });
    // Date and time are two controls over one record field, so both signals lead to the handler
    // that joins them.
    connect(ApntDate, &QDateEdit::dateChanged, this, [this] { ApntDateChange(); });
    connect(ApntTime, &QTimeEdit::timeChanged, this, [this] { ApntDateChange(); });
    // The signal activated comes from a choice by the user, not from setCurrentIndex, so showing a
    // field in the box does not write it back. The item's data is the record id.
    connect(ApntName, &QComboBox::activated, this,
            [this](int index) { SetField(QStringLiteral("client_id"), ApntName->itemData(index)); });
    connect(ApntTreatment, &QComboBox::activated, this,
            [this](int index) { SetField(QStringLiteral("treatment_id"), ApntTreatment->itemData(index)); });
    connect(ApntHairdresser, &QComboBox::activated, this,
            [this](int index) { SetField(QStringLiteral("employee_id"), ApntHairdresser->itemData(index)); });
    // Leaving a box takes what can be read; the rest waits for OK, so a typo
    // never stands between the user and Cancel.
    connect(AptnPrice, &QLineEdit::editingFinished, this, [this] { TakeTypedValues(false); });
    connect(ApntDuration, &QLineEdit::editingFinished, this, [this] { TakeTypedValues(false); });
    connect(ApntName->lineEdit(), &QLineEdit::editingFinished, this, [this] { TakeTypedValues(false); });
    // This fires on each edit, so the planner follows the note while it is typed. The m_loading
    // test keeps the note from being taken while the record is still being filled.
    connect(ApntNote, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            SetField(QStringLiteral("note"), ApntNote->toPlainText());
    });
}

void TDialogAppointment::FormCreate()
{
    // Cancelled is the starting state: every way of closing the dialog counts as Cancel until
    // OKBtnClick clears the flag.
    m_cancelled = true;
    setWindowTitle(GetText(Txt::Appointment).mid(1, 30));
    Label8->setText(TermValue(Term::CUST));
    Label7->setText(TermValue(Term::TREAT));
    Label9->setText(TermValue(Term::EMP));
    Label1->setText(GetText(Txt::HistoryPrice));
    Label6->setText(GetText(Txt::Time));
    Label10->setText(GetText(Txt::HistoryDuration));
    SearchBtn->setToolTip(GetText(Txt::SearchClient));
    NewBtn->setToolTip(GetText(Txt::EnterNewClient));
    FixButton->setToolTip(GetText(Txt::DockInPlaceOfCalendar));
    ReleaseButton->setToolTip(GetText(Txt::ReleaseForm));
    CancelBtn->setText(GetText(Txt::DialogCancel));
    // Without a host function to enter a client the button has nothing to call.
    NewBtn->setEnabled(bool(m_host.AddClient));
}

// Runs one edit from start to end: remember the planner's days, fill the working record, lend the
// hooks, then wait in m_loop until FormClose ends it. The dialog keeps a bare pointer to `edit`,
// so the session must outlive this call; the pointer is cleared on both ways out.
bool TDialogAppointment::EditAppointment(TAppointmentEdit &edit)
{
    m_edit = &edit;
    // Kept for RestoreOpeningValues, which may have to bring the planner back to these days.
    if (m_host.DayView) {
        m_firstDay = m_host.DayView->Date();
        m_numDays = m_host.DayView->NumDays();
    }
    m_goneConnection = connect(&edit, &TAppointmentEdit::Gone, this, [this] {
        // Set before closing, and needed even when FormClose finds the dialog closed already: if
        // the appointment goes after OK but before this call returns, the result is still false.
        m_cancelled = true;
        FormClose();
    });
    CreateWorkingRecord();
    // The lists come before LoadWorkingRecord, because that ends by looking up the record's ids in
    // them.
    FillLookupLists();
    if (!LoadWorkingRecord()) {
        // Nothing has been lent or shown yet and m_closed is still true, so the connection, the
        // record and the pointer are all there is to undo.
        disconnect(m_goneConnection);
        m_record.reset();
        m_edit = nullptr;
        return false;
    }
    RefreshPlanner();
    // The hooks are lent after the record is open, so a contact picked in the main window finds a
    // record to go into.
    SwapHooks(true);
    m_dateConnection = connect(edit.DataStore(), &TVpCustomDataStore::DateChanged, this,
                               [this](const QDate &date) { PlannerDateChanged(date); });

    // Must be cleared before the dialog is shown: while it is set, OK, FormClose and
    // TakeTypedValues do nothing.
    m_closed = false;
    ApntName->setFocus();
    show();
    // Control stays here while the user works in the dialog and in the main window; FormClose
    // calls quit to let it go on.
    m_loop.exec();

    disconnect(m_goneConnection);
    m_edit = nullptr;
    // The pending edit is dropped before closing, since posting it would throw. On OK the values
    // are already in the planner event by now.
    if (m_record && m_record->Active()) {
        m_record->Cancel();
        m_record->Close();
    }
    return !m_cancelled;
}

// Asked of the session at each use instead of being kept, because a reload of the planner can
// destroy the event.
TVpEvent *TDialogAppointment::Appointment() const
{
    return m_edit ? m_edit->Appointment() : nullptr;
}

// Has a side effect: readable text still standing in a box is taken into the fields and so into
// the planner event, without messages. Otherwise a price just typed, with the cursor still in its
// box, would not count as a change.
bool TDialogAppointment::HoldsChanges()
{
    if (m_closed || !Appointment())
        return false;
    TakeTypedValues(false);
    return m_edit->IsNew() || m_edit->Changed();
}

// Calls must come in pairs. Lending twice would save the dialog's own handler as the main window's
// and lose the real one. The lent handlers capture this dialog, so they must be given back before
// it is destroyed; FormClose does that once, behind its m_closed test.
void TDialogAppointment::SwapHooks(bool lend)
{
    // Lending saves the main window's handler and puts the dialog's in its
    // place; giving back restores the saved one.
    if (m_host.ClientContactChanged) {
        if (lend)
            m_savedClientHook = std::exchange(*m_host.ClientContactChanged, [this](int id) {
                SetField(QStringLiteral("client_id"), id);
            });
        else
            *m_host.ClientContactChanged = std::move(m_savedClientHook);
    }
    if (m_host.SpecialistContactChanged) {
        if (lend)
            m_savedSpecialistHook = std::exchange(*m_host.SpecialistContactChanged, [this](int id) {
                SetField(QStringLiteral("employee_id"), id);
            });
        else
            *m_host.SpecialistContactChanged = std::move(m_savedSpecialistHook);
    }
    if (m_host.TreatmentDblClick) {
        if (lend)
            m_savedTreatmentHook = std::exchange(*m_host.TreatmentDblClick, [this] {
                // This hook carries no id, so the treatment is read from the current row of the
                // shared Treatments data set.
                if (DataModule1())
                    SetField(QStringLiteral("treatment_id"), DataModule1()->Treatments.Value(QStringLiteral("id")));
            });
        else
            *m_host.TreatmentDblClick = std::move(m_savedTreatmentHook);
    }
}

// The keys run the same handlers as the buttons, so checks and clean-up do not depend on how the
// user answers.
bool TDialogAppointment::FormKeyDown(int key)
{
    return ConfirmOrCancelKey(key, [this] { OKBtnClick(); }, [this] { CancelBtnClick(); });
}

// The order matters: typed text goes into the fields, the fields are checked, and then they are
// copied to the event. Appointment() is tested after the other two, since taking values can move
// the planner and a reload may destroy the event. A failed step leaves the dialog open.
void TDialogAppointment::OKBtnClick()
{
    if (m_closed || !TakeTypedValues(true) || !CheckEntries() || !Appointment())
        return;
    // MayBook gets no values passed in, so the event must hold the final ones before the question
    // is put. After a No the dialog stays open with the entries kept, and a later Cancel still
    // restores an existing appointment.
    CopyToAppointment();
    if (!m_edit->MayBook())
        return;
    // Must come before FormClose, which would otherwise put the opening values back.
    m_cancelled = false;
    FormClose();
}

// Needs no flag of its own, because m_cancelled is still true unless OK went through.
void TDialogAppointment::CancelBtnClick()
{
    FormClose();
}

// Closing the window by its frame ends the edit as Cancel does. After OK the dialog is closed
// already and FormClose returns at once.
void TDialogAppointment::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

// The single way out for OK, Cancel, the window frame, a vanished appointment and the destructor.
// It gives back what was lent, undoes a cancelled edit, undocks the panel and ends the waiting
// loop. A second call does nothing.
void TDialogAppointment::FormClose()
{
    if (m_closed)
        return;
    // Set first, because the steps below can call back into the dialog. Focus leaving a box then
    // takes no more typed values, and ReleaseButtonClick does not show the window again.
    m_closed = true;
    SwapHooks(false);
    // Cut before the opening values are restored: that may set the planner's date, which must not
    // come back through PlannerDateChanged and move the appointment.
    disconnect(m_dateConnection);
    if (m_cancelled)
        RestoreOpeningValues();
    // Brings the panel back into this window, so the main window is not left holding the editor of
    // a closed dialog.
    if (m_docked)
        ReleaseButtonClick();
    hide();
    RefreshPlanner();
    m_loop.quit();
}

// Moves the editor panel into the main window in place of the calendar column. The holder is
// checked before anything changes, so one that is neither a splitter nor has a box layout leaves
// the dialog as it was.
void TDialogAppointment::FixButtonClick()
{
    if (m_docked || !m_host.MainHolder)
        return;
    auto *splitter = qobject_cast<QSplitter *>(m_host.MainHolder);
    auto *box = qobject_cast<QBoxLayout *>(m_host.MainHolder->layout());
    if (!splitter && !box)
        return;
    if (m_host.CalendarColumn) {
        // Read before the column is hidden, as a splitter reports a hidden pane with size 0.
        if (auto *columnSplitter = qobject_cast<QSplitter *>(m_host.CalendarColumn->parentWidget()))
            m_calendarSizes = columnSplitter->sizes();
        m_host.CalendarColumn->hide();
    }
    if (m_host.CalendarSplitter)
        m_host.CalendarSplitter->hide();
    // Taken while the panel still fills this window; afterwards the width no longer belongs to the
    // editor.
    const int editorWidth = width();
    if (splitter) {
        splitter->addWidget(pnlNewAppointment);
        // The editor keeps the width it had as a window; the first pane gives it up.
        QList<int> sizes = splitter->sizes();
        // The two sizes are shared out anew with their sum unchanged. With a first pane of 900, a
        // new pane of 200 and an editor 446 wide, the first becomes 654 and the last 446. If
        // nothing would be left for the first pane, the splitter's own sizes stand.
        const int spare = sizes.first() + sizes.last() - editorWidth;
        if (spare > 0) {
            sizes.first() = spare;
            sizes.last() = editorWidth;
            splitter->setSizes(sizes);
        }
    } else {
        box->addWidget(pnlNewAppointment);
    }
    pnlNewAppointment->show();
    m_docked = true;
    ReleaseButton->show();
    FixButton->hide();
    // Hides the now empty window without closing it, so the edit and its waiting loop go on.
    hide();
}

// Undoes FixButtonClick, both for the button and for FormClose. When the editor is not docked it
// does nothing.
void TDialogAppointment::ReleaseButtonClick()
{
    if (!m_docked)
        return;
    // Adding the panel to this window's layout gives it back its old parent and so takes it out of
    // the main window.
    layout()->addWidget(pnlNewAppointment);
    pnlNewAppointment->show();
    if (m_host.CalendarColumn) {
        m_host.CalendarColumn->show();
        // Shown again, a splitter pane would take whatever room is left.
        auto *columnSplitter = qobject_cast<QSplitter *>(m_host.CalendarColumn->parentWidget());
        // Sizes are given back when there is one for each pane. An empty list, as when no splitter
        // was found at docking, or a changed number of panes leaves the splitter alone.
        if (columnSplitter && m_calendarSizes.size() == columnSplitter->count())
            columnSplitter->setSizes(m_calendarSizes);
    }
    if (m_host.CalendarSplitter)
        m_host.CalendarSplitter->show();
    m_docked = false;
    FixButton->show();
    ReleaseButton->hide();
    // While closing, m_closed is set and the window stays hidden.
    if (!m_closed)
        show();
}

void TDialogAppointment::SearchBtnClick()
{
    // A result of 0 means no choice and keeps the present client.
    const int chosen = TFilterApp::ChooseClient(SearchBtn);
    if (chosen != 0)
        SetField(QStringLiteral("client_id"), chosen);
}

void TDialogAppointment::NewBtnClick()
{
    if (!m_host.AddClient)
        return;
    const int id = m_host.AddClient();
    // The new client must be in the list before its id can be shown. This clears all three boxes,
    // also when the user cancelled.
    FillLookupLists();
    if (id > 0)
        SetField(QStringLiteral("client_id"), id);
    // Needed besides SetField, which returns early for an unchanged client and is not called after
    // a cancel; the refilled boxes would then stay empty.
    ShowFieldsInControls();
}
