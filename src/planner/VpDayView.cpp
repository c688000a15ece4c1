// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpDayView.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "planner/VpControlLink.h"
#include "planner/VpDataStore.h"
#include "planner/VpEvent.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

// The heading's buttons, left to right, with their hints and steps in days
// (0 = today).
struct TNavButton {
    const char *name;
    // UTF-8 text; the constructor decodes it with fromUtf8, while the name is read as Latin-1.
    const char *symbol;
    int hint;
    int days;
};
// ApplyTexts pairs these entries with m_navButtons by index, so the buttons must be created in
// this order, one for each entry.
constexpr TNavButton NavButtons[] = {
    {"btnPrevWeek", "\u00AB", Txt::PreviousWeek, -7}, {"btnPrevDay", "\u2039", Txt::PreviousDay, -1},
    {"btnToday", "\u2022", Txt::Today, 0},     {"btnNextDay", "\u203A", Txt::NextDay, 1},
    {"btnNextWeek", "\u00BB", Txt::NextWeek, 7},
};

// The popup's date submenu: text id and how it moves the first shown day.
struct TDateStep {
    int text;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    QDate (*move)(const QDate &shown);
};
// Today, yesterday and tomorrow ignore the shown date and count from the current one; the other
// steps start at the shown day. Month and year steps follow QDate's rule for short months: one
// month after 31 January is the last day of February.
const TDateStep DateSteps[] = {
    {Txt::Today, [](const QDate &) { return QDate::currentDate(); }},
    {Txt::Yesterday, [](const QDate &) { return QDate::currentDate().addDays(-1); }},
    {Txt::Tomorrow, [](const QDate &) { return QDate::currentDate().addDays(1); }},
    {Txt::NextDay, [](const QDate &d) { return d.addDays(1); }},
    {Txt::PreviousDay, [](const QDate &d) { return d.addDays(-1); }},
    {Txt::NextWeek, [](const QDate &d) { return d.addDays(7); }},
    {Txt::PreviousWeek, [](const QDate &d) { return d.addDays(-7); }},
    {Txt::NextMonth, [](const QDate &d) { return d.addMonths(1); }},
    {Txt::PreviousMonth, [](const QDate &d) { return d.addMonths(-1); }},
    {Txt::NextYear, [](const QDate &d) { return d.addYears(1); }},
    {Txt::PreviousYear, [](const QDate &d) { return d.addYears(-1); }},
};

} // namespace

// The order of the last calls matters: the menu must exist before ApplyTexts labels it, and the
// scroll bar needs its range before ScrollToOpening, because a value outside the range is cut to
// it.
TVpDayView::TVpDayView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive while a mouse button is held, which is all that
    // dragging needs.
    setMouseTracking(false);
    setMinimumSize(200, 150);
    m_selectedDate = m_painter.FirstDate;

    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QStringLiteral("scrollBar"));
    // The painter's top row follows the scroll bar. During a drag the rows move under a mouse that
    // may stand still, so the drop position is worked out again from the last known point.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_painter.TopRow = value;
        if (m_dragging)
            UpdateDrag(m_lastMouse);
        update();
    });

    for (const TNavButton &nav : NavButtons) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(nav.name));
        button->setText(QString::fromUtf8(nav.symbol));
        button->setAutoRaise(true);
        // Keeps the keyboard focus in the view, so its arrow and page keys go on working after a
        // click on a button.
        button->setFocusPolicy(Qt::NoFocus);
        const int days = nav.days;
        connect(button, &QToolButton::clicked, this, [this, days] {
            if (days == 0)
                SetDate(QDate::currentDate());
            else
                MoveDays(days);
        });
        m_navButtons.append(button);
    }

    m_autoScroll = new QTimer(this);
    // AutoScroll moves one row per tick, so this gives about 25 rows a second.
    m_autoScroll->setInterval(40);
    connect(m_autoScroll, &QTimer::timeout, this, &TVpDayView::AutoScroll);
    m_minuteTimer = new QTimer(this);
    // Repaints twice a minute so that the current-time line keeps up without any user action.
    m_minuteTimer->setInterval(30 * 1000);
    connect(m_minuteTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_minuteTimer->start();

    BuildPopupMenu();
    ApplyTexts();
    UpdateScrollRange();
    ScrollToOpening();
    SelectSlot(m_painter.FirstDate, VpTime::RowOfTime(QTime(m_painter.Style.ActiveStartHour, 0), Granularity()));
}

TVpDayView::~TVpDayView() = default;

void TVpDayView::SetDataStore(TVpCustomDataStore *dataStore)
{
    if (m_dataStore)
        disconnect(m_dataStore, nullptr, this, nullptr);
    // The active event belongs to the old store, so it is let go, along with a drag of it, before
    // the pointer changes. With no active event this does nothing.
    ForgetEvent(m_active);
    m_dataStore = dataStore;
    if (m_dataStore) {
        connect(m_dataStore, &TVpCustomDataStore::EventsChanged, this, qOverload<>(&QWidget::update));
        // The view holds plain pointers to events. This signal is what clears them before an event
        // is destroyed.
        connect(m_dataStore, &TVpCustomDataStore::EventAboutToBeDestroyed, this, &TVpDayView::ForgetEvent);
        connect(m_dataStore, &TVpCustomDataStore::DateChanged, this, &TVpDayView::FollowDate);
        // Both ends are included: seven days from the 1st means the 1st to the 7th.
        m_dataStore->EnsureLoaded(Date(), Date().addDays(NumDays() - 1));
    }
    update();
}

// Passing null detaches from the link but keeps the data store that came with it.
void TVpDayView::SetControlLink(TVpControlLink *link)
{
    if (m_link)
        disconnect(m_link, nullptr, this, nullptr);
    m_link = link;
    if (m_link) {
        connect(m_link, &TVpControlLink::DateChanged, this, &TVpDayView::FollowDate);
        SetDataStore(m_link->DataStore());
        FollowDate(m_link->Date());
    }
}

// The comparison ends the echo: SetDate stores the new date before telling the link or store, so
// when their DateChanged comes back here the dates are already equal.
void TVpDayView::FollowDate(const QDate &date)
{
    if (date.isValid() && date != Date())
        SetDate(date);
}

void TVpDayView::SetGranularity(int position)
{
    position = std::clamp(position, 0, VpTime::GranularityCount - 1);
    if (position == m_painter.Granularity)
        return;
    // The selection is carried over as minutes of the day. With 30-minute rows, row 17 is minute
    // 510; at 15 minutes that becomes row 34, and at 60 minutes row 8, the hour that contains it.
    // No selection (-1) stays none.
    const int selectedMinute = m_selectedRow * VpTime::GranularityMinutes(m_painter.Granularity);
    m_painter.Granularity = position;
    m_selectedRow = m_selectedRow < 0 ? -1 : selectedMinute / VpTime::GranularityMinutes(position);
    UpdateScrollRange();
    ScrollToOpening();
    update();
}

void TVpDayView::SetNumDays(int days)
{
    m_painter.NumDays = std::clamp(days, 1, 7);
    if (m_dataStore)
        m_dataStore->EnsureLoaded(Date(), Date().addDays(NumDays() - 1));
    ScrollToOpening();
    update();
}

// The keys, buttons, date menu and FollowDate all change the day through here. Asking for the date
// already shown emits no DateChanged, but still scrolls back to the start of the working range.
void TVpDayView::SetDate(const QDate &date)
{
    if (!date.isValid())
        return;
    const qint64 moved = m_painter.FirstDate.daysTo(date);
    m_painter.FirstDate = date;
    // The selection keeps its place among the shown days: with the 1st shown first and the 3rd
    // selected, going to the 8th selects the 10th.
    if (m_selectedDate.isValid())
        m_selectedDate = m_selectedDate.addDays(moved);
    // Catches a selection outside the shown days, and also an invalid one, since a null QDate
    // sorts before every valid date.
    if (m_selectedDate < date || m_selectedDate > date.addDays(NumDays() - 1))
        m_selectedDate = date;
    // With a link the date goes to the link and not directly to the store; the store is told here
    // just when there is no link.
    if (m_link)
        m_link->SetDate(date);
    else if (m_dataStore)
        m_dataStore->SetDate(date);
    if (m_dataStore)
        m_dataStore->EnsureLoaded(date, date.addDays(NumDays() - 1));
    if (moved != 0)
        emit DateChanged(date);
    ScrollToOpening();
    update();
}

void TVpDayView::MoveDays(int days)
{
    SetDate(Date().addDays(days));
}

// Hour 8 with 15-minute rows is row 32. The scroll bar limits the value to its range, and its
// valueChanged handler updates the painter.
void TVpDayView::SetTopHour(int hour)
{
    m_scrollBar->setValue(hour * 60 / VpTime::GranularityMinutes(Granularity()));
}

void TVpDayView::ScrollToOpening()
{
    SetTopHour(m_painter.Style.ActiveStartHour);
}

void TVpDayView::SetActiveRange(int startHour, int endHour)
{
    m_painter.Style.ActiveStartHour = startHour;
    m_painter.Style.ActiveEndHour = endHour;
    ScrollToOpening();
    update();
}

// For changes of style or fonts: the heading and row heights may differ, and both the child
// positions and the scroll range depend on them.
void TVpDayView::Refresh()
{
    LayoutChildren();
    UpdateScrollRange();
    update();
}

// Uses the scroll bar's size hint and not its current width, so the result does not depend on
// LayoutChildren having run.
QRect TVpDayView::PlannerRect() const
{
    return QRect(0, 0, width() - m_scrollBar->sizeHint().width(), height());
}

// The early return keeps a repeated click on the same event from emitting the signal again. The
// menu is refreshed because its entries depend on the active event.
void TVpDayView::SetActiveEvent(TVpEvent *event)
{
    if (event == m_active)
        return;
    m_active = event;
    UpdatePopupMenu();
    update();
    emit ActiveEventChanged(event);
}

void TVpDayView::SelectSlot(const QDate &date, int row)
{
    m_selectedDate = date;
    // Forces the row into the day: with 15-minute rows that is 0 to 95, and -1 becomes 0.
    m_selectedRow = std::clamp(row, 0, VpTime::RowsPerDay(Granularity()) - 1);
    update();
}

// Uses the selection unchecked; AddEventAtSelection makes sure of a valid date and row before
// calling it.
QDateTime TVpDayView::SelectedTime() const
{
    return QDateTime(m_selectedDate, VpTime::RowStartTime(m_selectedRow, Granularity()));
}

void TVpDayView::ForgetEvent(TVpEvent *event)
{
    if (!event)
        return;
    if (event == m_pressed || event == m_active)
        CancelDrag();
    if (event == m_pressed)
        m_pressed = nullptr;
    // Goes through the setter so that listeners of ActiveEventChanged drop their pointer too.
    if (event == m_active)
        SetActiveEvent(nullptr);
}

void TVpDayView::AddEventAtSelection()
{
    if (m_readOnly || !m_dataStore)
        return;
    // Without a usable selection the new event goes to the first shown day, at the topmost visible
    // row.
    if (!m_selectedDate.isValid() || m_selectedRow < 0)
        SelectSlot(Date(), m_painter.TopRow);
    const QDateTime start = SelectedTime();
    // A new event is one row long: at 15 minutes, a selection at 08:30 gives 08:30 to 08:45.
    TVpEvent *event = m_dataStore->AddEvent(start, start.addSecs(60 * VpTime::GranularityMinutes(Granularity())));
    SetActiveEvent(event);
    // If the edit is not accepted, EditEvent can drop the new event again, so the pointer must not
    // be used after this call.
    EditEvent(event);
}

void TVpDayView::EditActiveEvent()
{
    if (m_active)
        EditEvent(m_active);
}

void TVpDayView::EditEvent(TVpEvent *event)
{
    // An owner that sets this handler takes over the whole edit; nothing is written to the store
    // here.
    if (OwnerChanges.Edit) {
        OwnerChanges.Edit(*this, *event);
        update();
        return;
    }
    // The pointer turns null if the store is destroyed while the dialog is open, which the check
    // below relies on.
    QPointer<TVpCustomDataStore> store = m_dataStore;
    // Without an edit handler the edit counts as not accepted.
    const bool accepted = OnOwnerEditEvent && OnOwnerEditEvent(*this, *event);
    // The owner's dialog runs its own event loop: the event may be gone.
    if (!store || !store->Contains(event))
        return;
    if (accepted) {
        event->SetChanged(true);
        store->WriteEvent(event);
    } else if (event->RecordID() == -1 && !event->NotStored()) {
        // A booking whose store failed is kept until the user stores or deletes it.
        store->DropEvent(event);
    } else {
        store->PostEvents();
    }
    update();
}

void TVpDayView::DeleteActiveEvent()
{
    if (m_readOnly || !m_active || !m_dataStore)
        return;
    // Kept in a local because m_active can change or be cleared while the question is open; the
    // check afterwards is made on this same event.
    TVpEvent *event = m_active;
    if (OwnerChanges.Delete) {
        OwnerChanges.Delete(*this, *event);
        update();
        return;
    }
    if (!ConfirmDelete(*event))
        return;
    // The event may have gone while the question was open.
    if (!m_dataStore || !m_dataStore->Contains(event))
        return;
    // The object is not deleted here: it is marked, and PostEvents is left to act on the mark.
    event->SetDeleted(true);
    m_dataStore->PostEvents();
    update();
}

bool TVpDayView::ConfirmDelete(const TVpEvent &event) const
{
    const QString text = GetText(Txt::PlannerDeleteTitle) + QStringLiteral(" \"") + event.Description()
                         + QStringLiteral("\" ") + GetText(Txt::PlannerFromSchedule) + QStringLiteral("\r\n\n")
                         + GetText(Txt::OperationCannotUndone);
    // Any answer other than Yes leaves the event alone.
    return Ui().MessageBox(GetText(Txt::Confirmation), text, TUiServices::Icon::Question, TUiServices::Buttons::YesNo)
           == TUiServices::Answer::Yes;
}

void TVpDayView::StoreActiveEventAgain()
{
    if (m_readOnly || !m_active || !m_dataStore || !m_active->NotStored())
        return;
    m_dataStore->WriteEvent(m_active);
    // The event stays active, so SetActiveEvent would not refresh the menu; the entry's visibility
    // has to be read again after the write.
    UpdatePopupMenu();
    update();
}

void TVpDayView::ApplyTexts()
{
    for (int i = 0; i < m_navButtons.size(); ++i)
        m_navButtons.at(i)->setToolTip(GetText(NavButtons[i].hint));
    UpdatePopupMenu();
}

// Entries are created without text, which UpdatePopupMenu fills in. It finds the first four by
// position, so adding or moving an entry here means changing the indexes there.
void TVpDayView::BuildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu"));
    QAction *add = m_popup->addAction(QString(), this, &TVpDayView::AddEventAtSelection);
    add->setObjectName(QStringLiteral("actAddEvent"));
    QAction *edit = m_popup->addAction(QString(), this, &TVpDayView::EditActiveEvent);
    edit->setObjectName(QStringLiteral("actEditEvent"));
    QAction *remove = m_popup->addAction(QString(), this, &TVpDayView::DeleteActiveEvent);
    remove->setObjectName(QStringLiteral("actDeleteEvent"));
    QAction *storeAgain = m_popup->addAction(QString(), this, &TVpDayView::StoreActiveEventAgain);
    storeAgain->setObjectName(QStringLiteral("actStoreAgain"));
    m_popup->addSeparator();
    QMenu *dates = m_popup->addMenu(QString());
    dates->setObjectName(QStringLiteral("ChangeDateMenu"));
    for (const TDateStep &step : DateSteps) {
        QAction *action = dates->addAction(QString());
        // The text id travels with the action, so UpdatePopupMenu can label it without the table.
        action->setData(step.text);
        const auto move = step.move;
        // Date() is read when the entry is chosen, so the step starts from the day shown at that
        // moment.
        connect(action, &QAction::triggered, this, [this, move] { SetDate(move(Date())); });
    }
}

// Editing needs just an active event; adding, deleting and storing again also need a view that is
// not read-only.
void TVpDayView::UpdatePopupMenu()
{
    const QList<QAction *> actions = m_popup->actions();
    actions.at(0)->setText(GetText(Txt::AddAppointment));
    actions.at(1)->setText(GetText(Txt::EditAppointment));
    actions.at(2)->setText(GetText(Txt::DeleteAppointment));
    actions.at(0)->setEnabled(!m_readOnly);
    actions.at(1)->setEnabled(m_active != nullptr);
    actions.at(2)->setEnabled(m_active != nullptr && !m_readOnly);
    // Offered only where a write failed, so a failed store is never retried unasked.
    actions.at(3)->setText(GetText(Txt::StoreAgain));
    actions.at(3)->setVisible(m_active && m_active->NotStored() && !m_active->NeedsChange() && !m_readOnly);
    QMenu *dates = m_popup->findChild<QMenu *>(QStringLiteral("ChangeDateMenu"));
    dates->setTitle(GetText(Txt::ChangeDate));
    for (QAction *action : dates->actions())
        action->setText(GetText(action->data().toInt()));
}

void TVpDayView::LayoutChildren()
{
    const int bar = m_scrollBar->sizeHint().width();
    const TVpDayGeometry g = m_painter.Geometry(PlannerRect());
    // The bar starts below the heading, level with the first row of the grid.
    m_scrollBar->setGeometry(width() - bar, g.grid.top(), bar, height() - g.grid.top());
    const int size = m_painter.Style.CornerButtonSize;
    // Centres the row of buttons: five buttons of 18 in a corner 100 wide take 90, so the first
    // starts 5 from the left.
    int x = g.corner.left() + (g.corner.width() - size * int(m_navButtons.size())) / 2;
    const int y = g.corner.top() + (g.corner.height() - size) / 2;
    for (QToolButton *button : std::as_const(m_navButtons)) {
        button->setGeometry(x, y, size, size);
        x += size;
    }
}

void TVpDayView::UpdateScrollRange()
{
    const int rows = VpTime::RowsPerDay(Granularity());
    const int visible = std::max(1, m_painter.WholeRowsIn(PlannerRect()));
    // The last position shows the final row at the bottom: with 96 rows and 30 that fit, the range
    // is 0 to 66. If the whole day fits, the range is just 0.
    m_scrollBar->setRange(0, std::max(0, rows - visible));
    m_scrollBar->setPageStep(visible);
    // Setting the range can cut the value, so the painter's top row is taken from the bar
    // afterwards.
    m_painter.TopRow = m_scrollBar->value();
}

void TVpDayView::resizeEvent(QResizeEvent *)
{
    LayoutChildren();
    UpdateScrollRange();
}

void TVpDayView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Laid out at its real size only now: the range the scroll bar allows changed.
    LayoutChildren();
    UpdateScrollRange();
    // Each show event therefore returns to the start of the working range and gives up an earlier
    // scroll position.
    ScrollToOpening();
}

void TVpDayView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TVpPaintState state;
    state.active = m_active;
    state.selectedDate = m_selectedDate;
    // An active event hides the slot selection, so the two are not highlighted together.
    state.selectedRow = m_active ? -1 : m_selectedRow;
    state.now = Now();
    // The event itself is unchanged during a drag; the painter shows it at the proposed start and
    // lane until FinishDrag applies them.
    if (m_dragging) {
        state.dragged = m_pressed;
        state.dragStart = m_dragStart;
        state.dragLane = m_dragLane;
    }
    const QList<TVpEvent *> events = ShownEvents();
    m_painter.Paint(painter, PlannerRect(), events, state);
    // A widget can have one active painter at a time, so this one ends before the signal handlers
    // run and may want to draw.
    painter.end();
    for (TVpEvent *event : events)
        emit AfterDrawEvent(event, event == m_active);
}

QList<TVpEvent *> TVpDayView::ShownEvents() const
{
    return m_dataStore ? m_dataStore->EventsBetween(Date(), Date().addDays(NumDays() - 1)) : QList<TVpEvent *>();
}

// Builds the geometry and blocks afresh from the current events, so the answer fits the present
// scroll position and sizes without a cache to keep up to date.
TVpDayPainter::THit TVpDayView::HitAt(const QPoint &point) const
{
    const TVpDayGeometry g = m_painter.Geometry(PlannerRect());
    const QList<TVpEvent *> events = ShownEvents();
    return m_painter.HitTest(g, m_painter.Blocks(g, events), point);
}

// Any button selects, but just the left one arms a drag; the drag itself begins in mouseMoveEvent
// once the mouse has gone far enough.
void TVpDayView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const TVpDayPainter::THit hit = HitAt(event->position().toPoint());
    if (hit.kind == TVpDayPainter::HitKind::Event) {
        SetActiveEvent(hit.event);
        if (hit.row >= 0)
            m_selectedRow = hit.row;
        m_selectedDate = hit.date;
        if (event->button() == Qt::LeftButton) {
            m_pressed = hit.event;
            m_pressPoint = event->position().toPoint();
            // Rows between the event's start and the grabbed row, so the event does not jump to
            // the mouse. With 96 rows a day, an event starting at 23:00 (row 92) and grabbed at
            // 01:00 the next day (row 4) gives 4 - 92 + 96 = 8.
            m_grabRows = hit.row - VpTime::RowOfTime(hit.event->StartTime().time(), Granularity())
                         + int(hit.event->StartTime().date().daysTo(hit.date))
                               * VpTime::RowsPerDay(Granularity());
        }
    } else if (hit.kind == TVpDayPainter::HitKind::Slot) {
        SetActiveEvent(nullptr);
        SelectSlot(hit.date, hit.row);
    }
    update();
}

void TVpDayView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    m_lastMouse = event->position().toPoint();
    if (!m_dragging) {
        if (!m_draggingAllowed || m_readOnly || (m_dataStore && m_dataStore->Held(m_pressed))
            || (m_lastMouse - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        // Starts from the event's own place, so a drag that proposes nothing new changes nothing.
        m_dragStart = m_pressed->StartTime();
        m_dragLane = m_painter.LaneOf(*m_pressed);
    }
    UpdateDrag(m_lastMouse);
    const TVpDayGeometry g = m_painter.Geometry(PlannerRect());
    const int edge = g.scale.rowHeight;
    // Within one row's height of the grid's top or bottom edge, or beyond it, the view scrolls
    // that way; elsewhere the step is 0 and the timer stops.
    m_autoScrollStep = m_lastMouse.y() < g.grid.top() + edge ? -1 : m_lastMouse.y() > g.grid.bottom() - edge ? 1 : 0;
    if (m_autoScrollStep != 0 && !m_autoScroll->isActive())
        m_autoScroll->start();
    else if (m_autoScrollStep == 0)
        m_autoScroll->stop();
}

void TVpDayView::UpdateDrag(const QPoint &point)
{
    const TVpDayGeometry g = m_painter.Geometry(PlannerRect());
    // A mouse outside the grid counts as being at its nearest edge, so the drag goes on there.
    const QPoint inside(std::clamp(point.x(), g.grid.left(), g.grid.right()),
                        std::clamp(point.y(), g.grid.top(), g.grid.bottom()));
    // The empty block list keeps other events from being hit; what counts is the slot beneath the
    // mouse.
    const TVpDayPainter::THit hit = m_painter.HitTest(g, {}, inside);
    if (!hit.date.isValid() || hit.row < 0)
        return;
    const int rowsPerDay = VpTime::RowsPerDay(Granularity());
    // The start can fall on another day. With 96 rows, hit row 2 and 6 grabbed rows give -4: the
    // day is rounded down to the one before, and the row wraps to 92, which is 23:00. The extra
    // addition is needed because % keeps the sign in C++.
    const int row = hit.row - m_grabRows;
    const QDate day = hit.date.addDays(row < 0 ? -((-row + rowsPerDay - 1) / rowsPerDay) : row / rowsPerDay);
    const int dayRow = ((row % rowsPerDay) + rowsPerDay) % rowsPerDay;
    const QDateTime start(day, VpTime::RowStartTime(dayRow, Granularity()));
    const int lane = hit.lane >= 0 ? hit.lane : m_dragLane;
    if (start != m_dragStart || lane != m_dragLane) {
        m_dragStart = start;
        m_dragLane = lane;
        update();
    }
}

void TVpDayView::AutoScroll()
{
    if (!m_dragging || m_autoScrollStep == 0) {
        m_autoScroll->stop();
        return;
    }
    // A changed value runs the scroll bar's handler, which updates the drag. At the end of the
    // range nothing changes and no signal comes.
    m_scrollBar->setValue(m_scrollBar->value() + m_autoScrollStep);
}

void TVpDayView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_dragging)
        FinishDrag();
    m_pressed = nullptr;
}

void TVpDayView::FinishDrag()
{
    // Copied first because CancelDrag clears m_pressed. The drag must be over before the handlers
    // below run, as they may open a dialog with its own event loop.
    TVpEvent *event = m_pressed;
    const QDateTime start = m_dragStart;
    const int lane = m_dragLane;
    CancelDrag();
    if (!event || !m_dataStore)
        return;
    const bool otherLane = lane != m_painter.LaneOf(*event);
    if (start == event->StartTime() && !otherLane)
        return;
    // Within the same lane the event's own field value is passed on, which in the column for the
    // rest may be a value that matches no lane.
    const QString laneKey = otherLane ? m_painter.LaneKey(lane)
                                      : event->UserField(m_painter.Style.LaneField);
    // The column for the rest has the index Lanes.size(): with three lanes, 0 to 2 are listed and
    // 3 is not, so an event dropped there gets category -1.
    const bool listed = lane >= 0 && lane < m_painter.Style.Lanes.size();
    const int category = listed ? m_painter.Style.Lanes.at(lane).Category : -1;
    // As with editing, an owner's handler replaces the move and the write below.
    if (OwnerChanges.Move) {
        OwnerChanges.Move(*this, *event, {start, otherLane, laneKey, category});
        update();
        return;
    }
    QPointer<TVpCustomDataStore> store = m_dataStore;
    const bool allowed = !OnBeforeMove || OnBeforeMove(*event, start, laneKey);
    // A question may have run its own event loop: the event may be gone.
    if (!allowed || !store || !store->Contains(event)) {
        update();
        return;
    }
    // The event is changed only after permission and the check that it still exists, so a refused
    // move leaves it as it was.
    event->MoveTo(start);
    if (otherLane) {
        event->SetUserField(m_painter.Style.LaneField, laneKey);
        event->SetCategory(category);
    }
    m_dataStore->WriteEvent(event);
    update();
}

// Can be called with no drag under way: it then just disarms the press and stops the timer,
// without a repaint.
void TVpDayView::CancelDrag()
{
    const bool wasDragging = m_dragging;
    m_dragging = false;
    m_autoScroll->stop();
    m_autoScrollStep = 0;
    m_pressed = nullptr;
    if (wasDragging)
        update();
}

void TVpDayView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Ends any armed press before a dialog may open, so later mouse moves cannot start a drag with
    // it.
    CancelDrag();
    const TVpDayPainter::THit hit = HitAt(event->position().toPoint());
    if (hit.kind == TVpDayPainter::HitKind::Event) {
        SetActiveEvent(hit.event);
        EditActiveEvent();
    } else if (hit.kind == TVpDayPainter::HitKind::Slot) {
        SetActiveEvent(nullptr);
        SelectSlot(hit.date, hit.row);
        AddEventAtSelection();
    }
}

void TVpDayView::wheelEvent(QWheelEvent *event)
{
    // A common wheel reports 120 per notch, which makes three rows. Turning away from the user is
    // positive and must lower the top row, hence the subtraction.
    const int steps = event->angleDelta().y() / 40;
    m_scrollBar->setValue(m_scrollBar->value() - steps);
    event->accept();
}

void TVpDayView::keyPressEvent(QKeyEvent *event)
{
    const int rows = VpTime::RowsPerDay(Granularity());
    switch (event->key()) {
    case Qt::Key_Escape:
        // Without a drag, Escape goes on to the base class, so a parent such as a dialog can still
        // use it.
        if (!m_dragging) {
            QWidget::keyPressEvent(event);
            return;
        }
        CancelDrag();
        break;
    case Qt::Key_Left:
        MoveDays(-1);
        break;
    case Qt::Key_Right:
        MoveDays(1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The slot selection is not drawn while an event is active, so the event is released
        // first. From no selection (-1), either key leads to row 0.
        SetActiveEvent(nullptr);
        const int row = std::clamp(m_selectedRow + (event->key() == Qt::Key_Up ? -1 : 1), 0, rows - 1);
        SelectSlot(m_selectedDate.isValid() ? m_selectedDate : Date(), row);
        // Scrolls just far enough to show the row: with top row 32 and a page of 20, rows 32 to 51
        // are visible, and going to row 52 makes 33 the top.
        if (row < m_scrollBar->value())
            m_scrollBar->setValue(row);
        else if (row >= m_scrollBar->value() + m_scrollBar->pageStep())
            m_scrollBar->setValue(row - m_scrollBar->pageStep() + 1);
        break;
    }
    case Qt::Key_PageUp:
        m_scrollBar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        m_scrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EditActiveEvent();
        break;
    case Qt::Key_Insert:
        AddEventAtSelection();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TVpDayView::contextMenuEvent(QContextMenuEvent *event)
{
    const TVpDayPainter::THit hit = HitAt(event->pos());
    if (hit.kind == TVpDayPainter::HitKind::Event) {
        SetActiveEvent(hit.event);
    } else if (hit.kind == TVpDayPainter::HitKind::Slot) {
        SetActiveEvent(nullptr);
        SelectSlot(hit.date, hit.row);
    }
    // Needed even if the same event was active already: SetActiveEvent then returns early, though
    // the event's stored state may have changed.
    UpdatePopupMenu();
    m_popup->popup(event->globalPos());
}

bool TVpDayView::event(QEvent *event)
{
    // A narrow block cannot show all of its text: its tip does.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const TVpDayPainter::THit hit = HitAt(help->pos());
        if (hit.kind == TVpDayPainter::HitKind::Event && !hit.event->Description().isEmpty()) {
            const QLocale locale;
            QToolTip::showText(help->globalPos(),
                               locale.toString(hit.event->StartTime().time(), QStringLiteral("HH:mm"))
                                   + QStringLiteral(" - ")
                                   + locale.toString(hit.event->EndTime().time(), QStringLiteral("HH:mm"))
                                   + QLatin1Char('\n') + hit.event->Description(),
                               this);
        } else {
            QToolTip::hideText();
        }
        // Handled here in both cases, so QWidget does not show a tip of its own.
        return true;
    }
    return QWidget::event(event);
}
