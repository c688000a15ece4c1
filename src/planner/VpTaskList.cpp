// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpTaskList.h"

#include "base/Catalogue.h"
#include "base/PixelFont.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "planner/VpTask.h"
#include "planner/VpTaskStore.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

namespace {

// Both are in pixels. RowHeight, CheckBoxRect and paintEvent build on them, so painting and click
// areas change together.
constexpr int CheckBoxSize = 13;
constexpr int Margin = 4;

} // namespace

// Filters in one pass and keeps the store's order. The result holds pointers to the store's own
// tasks, so it must not outlive a change of the store.
QList<TVpTask *> VisibleTasks(const QList<TVpTask *> &tasks, const TVpTaskDisplay &display, const QDate &today)
{
    QList<TVpTask *> shown;
    for (TVpTask *task : tasks) {
        // The limit counts tasks already accepted, not tasks looked at: with a limit of 250,
        // hidden and deleted ones use up no place. A limit of 0 gives an empty list.
        if (shown.size() >= display.MaxVisibleTasks)
            break;
        // A task marked deleted stays in the store until its row is gone, so it is hidden here,
        // even with ShowAll.
        if (task->Deleted())
            continue;
        // Only the day counts: a task ticked at 23:50 is shown until midnight and drops out the
        // next day unless ShowAll is set.
        const bool completedToday = task->Complete() && task->CompletedOn().date() == today;
        if (display.ShowAll || !task->Complete() || (display.ShowCompletedToday && completedToday))
            shown.append(task);
    }
    return shown;
}

// A task due on 5 March 2024 reads "05.03.2024 - " and its description; with no due date the
// prefix is left out.
QString TaskRowText(const TVpTask &task, bool showDueDate)
{
    if (showDueDate && task.DueDate().isValid())
        return task.DueDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") + task.Description();
    return task.Description();
}

// Completed is tested first, so a task finished late is not shown as overdue. The comparison is
// strict: a task due today is still open and turns overdue tomorrow.
TVpTaskLook TaskLook(const TVpTask &task, const QDate &today)
{
    if (task.Complete())
        return TVpTaskLook::Completed;
    if (task.DueDate().isValid() && task.DueDate() < today)
        return TVpTaskLook::Overdue;
    return TVpTaskLook::Open;
}

// The scroll bar counts rows, not pixels, hence the single step of 1. The viewport fills itself
// with white, and paintEvent relies on that for the background of the rows.
TVpTaskList::TVpTaskList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(palette);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void TVpTaskList::SetDataStore(TVpTaskStore *store)
{
    // Without this the former store would go on refreshing this list, and choosing the same store
    // twice would connect it twice.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    // The active task belongs to the former store, so the pointer must not be carried over.
    m_active = nullptr;
    if (m_store) {
        connect(m_store, &TVpTaskStore::TasksChanged, this, &TVpTaskList::Changed);
        // The store sends this just before it deletes a task; forgetting the pointer here keeps
        // m_active from dangling after a reload, a drop or a posted deletion.
        connect(m_store, &TVpTaskStore::TaskAboutToBeDestroyed, this, [this](TVpTask *task) {
            if (m_active == task)
                m_active = nullptr;
        });
    }
    Changed();
}

void TVpTaskList::SetShowAll(bool value)
{
    m_display.ShowAll = value;
    Changed();
}

void TVpTaskList::SetShowCompletedToday(bool value)
{
    m_display.ShowCompletedToday = value;
    Changed();
}

void TVpTaskList::SetShowDueDate(bool value)
{
    m_display.ShowDueDate = value;
    Changed();
}

// Worked out anew on each call. Row numbers elsewhere in this class are indexes into this list, so
// they hold only until the tasks or the display options change.
QList<TVpTask *> TVpTaskList::ShownTasks() const
{
    if (!m_store)
        return {};
    return VisibleTasks(m_store->Tasks(), m_display, QDate::currentDate());
}

void TVpTaskList::SetActiveTask(TVpTask *task)
{
    m_active = task;
    viewport()->update();
}

void TVpTaskList::Changed()
{
    // The range comes first: shrinking it pulls the scroll position back into bounds, and painting
    // starts from that position.
    UpdateScrollBar();
    viewport()->update();
}

int TVpTaskList::HeadingHeight() const
{
    // Must use the font paintEvent draws the heading with, or the caption no longer fits its band.
    return QFontMetrics(PixelFont(QStringLiteral("MS Sans Serif"), 11)).height() + 8;
}

int TVpTaskList::RowHeight() const
{
    // The taller of text and check box decides, plus 6 pixels of air: a 16 pixel font gives 22, a
    // 10 pixel font gives 19.
    return qMax(fontMetrics().height(), CheckBoxSize) + 6;
}

QRect TVpTaskList::RowRect(int row) const
{
    // With a heading of 24, rows of 20 and a scroll position of 3, row 5 starts at 24 + 2 * 20 =
    // 64. Rows before the scroll position get a top above the heading's lower edge.
    const int top = HeadingHeight() + (row - verticalScrollBar()->value()) * RowHeight();
    return {0, top, viewport()->width(), RowHeight()};
}

QRect TVpTaskList::CheckBoxRect(int row) const
{
    const QRect line = RowRect(row);
    return {Margin, line.top() + (line.height() - CheckBoxSize) / 2, CheckBoxSize, CheckBoxSize};
}

// The inverse of RowRect; -1 stands for the heading and for the space below the last row. With the
// same sizes and position, y = 70 gives 46 / 20 + 3 = row 5.
int TVpTaskList::RowAt(const QPoint &point) const
{
    if (point.y() < HeadingHeight())
        return -1;
    const int row = (point.y() - HeadingHeight()) / RowHeight() + verticalScrollBar()->value();
    return row < ShownTasks().size() ? row : -1;
}

QSize TVpTaskList::sizeHint() const
{
    return {300, 200};
}

void TVpTaskList::UpdateScrollBar()
{
    const int rows = int(ShownTasks().size());
    // Only whole rows count, and at least one, so a very low window still has a page step. With 8
    // fitting and 12 shown the range is 0 to 4, which brings the last row fully into view.
    const int fits = qMax(1, (viewport()->height() - HeadingHeight()) / RowHeight());
    verticalScrollBar()->setPageStep(fits);
    verticalScrollBar()->setRange(0, qMax(0, rows - fits));
}

void TVpTaskList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
}

void TVpTaskList::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QRect heading(0, 0, viewport()->width(), HeadingHeight());
    painter.fillRect(heading, QColor(192, 192, 192));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(heading.topLeft(), heading.topRight());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(heading.bottomLeft(), heading.bottomRight());
    painter.setPen(Qt::black);
    painter.setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    painter.drawText(heading.adjusted(Margin, 0, -Margin, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     GetText(Txt::PlannerTaskList));

    const QDate today = QDate::currentDate();
    const QList<TVpTask *> tasks = ShownTasks();
    // Keeps the rows from painting over the heading drawn above.
    painter.setClipRect(QRect(0, HeadingHeight(), viewport()->width(), viewport()->height()));
    // The scroll position is itself the first visible row, and the loop ends at the first row
    // below the viewport, so long lists cost no more than what is seen.
    for (int row = verticalScrollBar()->value(); row < tasks.size(); ++row) {
        const QRect line = RowRect(row);
        if (line.top() > viewport()->height())
            break;
        const TVpTask &task = *tasks.at(row);
        if (&task == m_active)
            painter.fillRect(line, palette().color(QPalette::Highlight).lighter(170));
        painter.setPen(Qt::gray);
        painter.drawLine(line.bottomLeft(), line.bottomRight());

        const QRect box = CheckBoxRect(row);
        painter.fillRect(box, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::Shadow));
        // drawRect with a one pixel pen reaches one pixel beyond the rectangle, so it is shrunk to
        // keep the frame within the 13 pixels.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (task.Complete()) {
            const QRect cross = box.adjusted(3, 3, -4, -4);
            painter.drawLine(cross.topLeft(), cross.bottomRight());
            painter.drawLine(cross.bottomLeft(), cross.topRight());
        }

        QFont font = this->font();
        QColor colour = Qt::black;
        switch (TaskLook(task, today)) {
        case TVpTaskLook::Completed:
            colour = Qt::gray;
            font.setStrikeOut(true);
            break;
        case TVpTaskLook::Overdue:
            colour = Qt::red;
            break;
        case TVpTaskLook::Open:
            break;
        }
        painter.setFont(font);
        painter.setPen(colour);
        // The text begins after the box: its right edge is 4 + 13 - 1 = 16, plus twice the margin
        // gives 24.
        const QRect text = line.adjusted(box.right() + 2 * Margin, 0, -Margin, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         fontMetrics().elidedText(TaskRowText(task, m_display.ShowDueDate), Qt::ElideRight,
                                                  text.width()));
    }
}

void TVpTaskList::mousePressEvent(QMouseEvent *event)
{
    const int row = RowAt(event->position().toPoint());
    if (row < 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    TVpTask *task = ShownTasks().at(row);
    // The task becomes active before its box is handled, whichever button was pressed; a click
    // beside the box only selects.
    SetActiveTask(task);
    if (event->button() == Qt::LeftButton && CheckBoxRect(row).contains(event->position().toPoint()))
        ToggleComplete(task);
}

// Qt delivers the first click as an ordinary press, so the row is already active when
// EditActiveTask runs. The box is left out because that press has toggled it. On the heading or
// below the rows a double click adds a task.
void TVpTaskList::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = RowAt(event->position().toPoint());
    if (row < 0)
        AddTask();
    else if (!CheckBoxRect(row).contains(event->position().toPoint()))
        EditActiveTask();
}

void TVpTaskList::keyPressEvent(QKeyEvent *event)
{
    const QList<TVpTask *> tasks = ShownTasks();
    // This is -1 when no task is active or the active one is filtered out. Down then goes to row
    // 0, while Up gives -2 and does nothing.
    const int current = int(tasks.indexOf(m_active));
    switch (event->key()) {
    case Qt::Key_Insert:
        AddTask();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EditActiveTask();
        return;
    case Qt::Key_Space:
        if (m_active)
            ToggleComplete(m_active);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int next = current + (event->key() == Qt::Key_Up ? -1 : 1);
        if (next >= 0 && next < tasks.size()) {
            SetActiveTask(tasks.at(next));
            if (next < verticalScrollBar()->value())
                verticalScrollBar()->setValue(next);
            else if (next >= verticalScrollBar()->value() + verticalScrollBar()->pageStep())
                verticalScrollBar()->setValue(next - verticalScrollBar()->pageStep() + 1);
        }
        return;
    }
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void TVpTaskList::contextMenuEvent(QContextMenuEvent *event)
{
    const int row = RowAt(event->pos());
    // A click outside the rows keeps the active task, and Edit and Delete then apply to that one.
    if (row >= 0)
        SetActiveTask(ShownTasks().at(row));
    QMenu menu(this);
    menu.addAction(GetText(Txt::AddTask), this, &TVpTaskList::AddTask);
    menu.addAction(GetText(Txt::EditTask), this, &TVpTaskList::EditActiveTask)->setEnabled(m_active != nullptr);
    menu.addAction(GetText(Txt::DeleteTask), this, &TVpTaskList::DeleteActiveTask)->setEnabled(m_active != nullptr);
    menu.exec(event->globalPos());
}

void TVpTaskList::AddTask()
{
    if (!m_store)
        return;
    TVpTask *task = m_store->AddTask();
    SetActiveTask(task);
    // Without an owner callback the edit counts as not accepted, so the new task is dropped.
    const bool accepted = OnOwnerEditTask && OnOwnerEditTask(*task);
    // The callback may have made the store reload, which destroys the task; Contains checks that
    // the pointer is still held before it is used.
    if (!accepted && m_store->Contains(task))
        m_store->DropTask(task);
    // Runs after a refusal too, and so also writes other tasks with unsaved changes.
    m_store->PostTasks();
}

void TVpTaskList::EditActiveTask()
{
    if (!m_store || !m_active)
        return;
    if (OnOwnerEditTask)
        OnOwnerEditTask(*m_active);
    // The callback's answer is not needed: PostTasks writes only tasks whose changed flag the edit
    // has raised.
    m_store->PostTasks();
}

void TVpTaskList::DeleteActiveTask()
{
    if (!m_store || !m_active)
        return;
    const QString question = GetText(Txt::PlannerDeleteTitle) + QLatin1Char(' ') + m_active->Description()
        + QLatin1Char(' ') + GetText(Txt::PlannerFromTaskList) + QStringLiteral("\n\n")
        + GetText(Txt::OperationCannotUndone);
    if (Ui().MessageBox(GetText(Txt::Confirmation), question, TUiServices::Icon::Question, TUiServices::Buttons::YesNo)
        != TUiServices::Answer::Yes)
        return;
    // Only a mark; PostTasks removes the row and then destroys the task, which clears m_active
    // through the store's signal.
    m_active->SetDeleted(true);
    if (m_store->PostTasks())
        m_store->LoadTasks();
}

void TVpTaskList::ToggleComplete(TVpTask *task)
{
    if (!m_store)
        return;
    // A mark the database refuses is not shown as done.
    const bool was = task->Complete();
    // Kept because SetComplete overwrites it: unticking clears the time, and ticking again would
    // stamp the present one.
    const QDateTime completedOn = task->CompletedOn();
    task->SetComplete(!was);
    if (!m_store->PostTasks()) {
        task->SetComplete(was);
        // Must follow SetComplete, which has just set a time of its own.
        task->SetCompletedOn(completedOn);
        // Comes last, since both setters raise the flag; cleared, it keeps the next PostTasks from
        // sending the refused mark again.
        task->SetChanged(false);
        viewport()->update();
    }
}
