// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpControlLink.h"
#include "planner/VpDataStore.h"
#include "planner/VpDayPainter.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QMenu;
class QScrollBar;
class QTimer;
class QToolButton;
class TVpDayView;
class TVpEvent;

// Where a dragged event was let go: its new start and, when it left its
// lane, the new lane's key and colour category (-1 for none).
struct TVpDrop
{
    QDateTime start;
    bool otherLane = false;
    QString laneKey;
    int category = -1;
};

// An owner that checks and writes the view's changes to events itself sets
// these; each then does the whole change, its write included. Without them
// the view asks OnOwnerEditEvent and OnBeforeMove and writes on its own.
struct TVpOwnerChanges
{
    // Edit (or add) the event.
    std::function<void(TVpDayView &view, TVpEvent &event)> Edit;
    std::function<void(TVpDayView &view, TVpEvent &event, const TVpDrop &drop)> Move;
    // Delete the event; ConfirmDelete asks the user.
    std::function<void(TVpDayView &view, TVpEvent &event)> Delete;
};

// The day planner: 1 to 7 days side by side in slots of 5 to 60 minutes.
// Layout and drawing belong to TVpDayPainter; this widget keeps the state
// (shown days, selected slot, active event, scrolling, a drag under way)
// and turns the user's gestures into operations on the data store.
class TVpDayView : public QWidget
{
    Q_OBJECT

public:
    explicit TVpDayView(QWidget *parent = nullptr);
    ~TVpDayView() override;

    void SetDataStore(TVpCustomDataStore *dataStore);
    TVpCustomDataStore *DataStore() const { return m_dataStore; }
    // Links the view to the link's data store and follows its date.
    void SetControlLink(TVpControlLink *link);
    TVpControlLink *ControlLink() const { return m_link; }

    int Granularity() const { return m_painter.Granularity; }
    void SetGranularity(int position);
    int NumDays() const { return m_painter.NumDays; }
    void SetNumDays(int days);
    // The first day shown.
    QDate Date() const { return m_painter.FirstDate; }
    void SetDate(const QDate &date);
    // Scrolls so that the hour is the first one shown.
    void SetTopHour(int hour);
    // Scrolls to the opening hour (the start of the working range); done on
    // its own when the view is shown, the slot size or day count changes, a
    // day is chosen or the working range changes.
    void ScrollToOpening();
    int TopRow() const { return m_painter.TopRow; }

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool DraggingAllowed() const { return m_draggingAllowed; }
    void SetDraggingAllowed(bool allowed) { m_draggingAllowed = allowed; }

    // Fonts, colours, working range and lanes; call Refresh after changing them.
    TVpDayViewStyle &Style() { return m_painter.Style; }
    void SetActiveRange(int startHour, int endHour);
    const TVpDayPainter &Painter() const { return m_painter; }
    // Where the planner is drawn inside the widget (the scroll bar excluded).
    QRect PlannerRect() const;
    void Refresh();

    TVpEvent *ActiveEvent() const { return m_active; }
    void SetActiveEvent(TVpEvent *event);
    void SelectSlot(const QDate &date, int row);
    // The start of the selected slot.
    QDateTime SelectedTime() const;

    // Adds a new event on the selected slot (one slot long) and asks the
    // owner to edit it.
    void AddEventAtSelection();
    // Asks the owner to edit the active event.
    void EditActiveEvent();
    // Asks whether to delete the active event and deletes it on Yes.
    void DeleteActiveEvent();
    // The question before a deletion: true on Yes.
    bool ConfirmDelete(const TVpEvent &event) const;
    // Writes the active event again when its last write failed.
    void StoreActiveEventAgain();

    // Edits event for the view; true when the user accepted the change.
    std::function<bool(TVpDayView &view, TVpEvent &event)> OnOwnerEditEvent;
    // Asked before a dragged event is moved to start and, with lanes, into
    // the lane of laneKey (its own key when it stays); false leaves it
    // where it was.
    std::function<bool(TVpEvent &event, const QDateTime &start, const QString &laneKey)> OnBeforeMove;
    TVpOwnerChanges OwnerChanges;
    // The moment the current-time line shows (tests fix it).
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // Catalogue texts of the heading buttons and the popup menu.
    void ApplyTexts();
    QMenu *PopupMenu() const { return m_popup; }
    bool Dragging() const { return m_dragging; }

signals:
    void DateChanged(const QDate &date);
    void ActiveEventChanged(TVpEvent *event);
    // After each paint, once for every event drawn.
    void AfterDrawEvent(TVpEvent *event, bool active);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    void BuildPopupMenu();
    void UpdatePopupMenu();
    void LayoutChildren();
    void UpdateScrollRange();
    void MoveDays(int days);
    void EditEvent(TVpEvent *event);
    QList<TVpEvent *> ShownEvents() const;
    TVpDayPainter::THit HitAt(const QPoint &point) const;
    void UpdateDrag(const QPoint &point);
    void FinishDrag();
    void CancelDrag();
    void AutoScroll();
    void ForgetEvent(TVpEvent *event);
    void FollowDate(const QDate &date);

    TVpDayPainter m_painter;
    QPointer<TVpCustomDataStore> m_dataStore;
    QPointer<TVpControlLink> m_link;
    TVpEvent *m_active = nullptr;
    QDate m_selectedDate;
    int m_selectedRow = -1;
    bool m_readOnly = false;
    bool m_draggingAllowed = false;

    // A press on a block that may become a drag.
    TVpEvent *m_pressed = nullptr;
    QPoint m_pressPoint;
    int m_grabRows = 0;
    bool m_dragging = false;
    QDateTime m_dragStart;
    int m_dragLane = -1;
    QPoint m_lastMouse;
    int m_autoScrollStep = 0;

    QScrollBar *m_scrollBar = nullptr;
    QTimer *m_autoScroll = nullptr;
    QTimer *m_minuteTimer = nullptr;
    QList<QToolButton *> m_navButtons;
    QMenu *m_popup = nullptr;
};
