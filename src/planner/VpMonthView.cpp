// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpMonthView.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>

namespace {

// Paints a month as a grid of days and turns clicks, keys and popup choices into a new selected
// date. Every such move ends in SetDate, which stores the date, hands it to the linked control
// link, repaints and emits the signal; a change coming from the link takes the same path. The grid
// is derived from the selected date alone, so choosing a day of a neighbouring month also turns
// the page. Painting and mouse picking share the same height and first-day helpers and must keep
// agreeing. Six rows always suffice: at most 6 leading days plus 31 make 37, within 42 cells.
constexpr int Weeks = 6;
const QColor LineColor(128, 128, 128);
const QColor SelectedColor(255, 0, 0);
const QColor OtherMonthColor(192, 192, 192);

// The popup's steps: text id and the move from the shown date.
struct TMonthStep {
    // Also kept as the action's data, so the caption can be looked up again whenever the texts are
    // applied.
    int text;
    QDate (*move)(const QDate &date);
};
const TMonthStep MonthSteps[] = {
    {Txt::Today, [](const QDate &) { return QDate::currentDate(); }},
    {Txt::NextMonth, [](const QDate &d) { return d.addMonths(1); }},
    {Txt::PreviousMonth, [](const QDate &d) { return d.addMonths(-1); }},
    {Txt::NextYear, [](const QDate &d) { return d.addYears(1); }},
    {Txt::PreviousYear, [](const QDate &d) { return d.addYears(-1); }},
};

} // namespace

TVpMonthView::TVpMonthView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    setMinimumSize(140, 120);
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu"));
    for (const TMonthStep &step : MonthSteps) {
        QAction *action = m_popup->addAction(QString());
        action->setData(step.text);
        const auto move = step.move;
        // The step is applied to the date held when the action is triggered, not when the menu was
        // built.
        connect(action, &QAction::triggered, this, [this, move] { SetDate(move(m_date)); });
    }
    // Needs the actions above to exist already, since it fills in their still empty captions.
    ApplyTexts();
}

// The view adopts the new link's date rather than imposing its own. The old link is disconnected
// first, so it can no longer move this view; null just unlinks and keeps the date.
void TVpMonthView::SetControlLink(TVpControlLink *link)
{
    if (m_link)
        disconnect(m_link, nullptr, this, nullptr);
    m_link = link;
    if (m_link) {
        connect(m_link, &TVpControlLink::DateChanged, this, [this](const QDate &date) {
            if (date != m_date)
                SetDate(date);
        });
        SetDate(m_link->Date());
    }
}

// Invalid and unchanged dates are dropped without a signal. The date is stored before the link is
// told, so if the link announces the same date back, it already equals m_date and the round ends
// there.
void TVpMonthView::SetDate(const QDate &date)
{
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    if (m_link)
        m_link->SetDate(date);
    update();
    emit DateChanged(date);
}

void TVpMonthView::ApplyTexts()
{
    // The catalogue holds the letters Sunday to Saturday; the week starts on Monday.
    static constexpr int ids[7]
        = {Txt::DayInitialMonday, Txt::DayInitialTuesday,  Txt::DayInitialWednesday, Txt::DayInitialThursday,
           Txt::DayInitialFriday, Txt::DayInitialSaturday, Txt::DayInitialSunday};
    m_dayLetters.clear();
    for (int id : ids)
        m_dayLetters.append(GetText(id));
    for (QAction *action : m_popup->actions())
        action->setText(GetText(action->data().toInt()));
    update();
}

// Measured with the bold font the title is painted in; the arrow squares take their side from it
// too.
int TVpMonthView::TitleHeight() const
{
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).height() + 8;
}

int TVpMonthView::DayNamesHeight() const
{
    return fontMetrics().height() + 4;
}

QRect TVpMonthView::TitleRect() const
{
    return QRect(0, 0, width(), TitleHeight());
}

QRect TVpMonthView::PreviousMonthRect() const
{
    return QRect(0, 0, TitleHeight(), TitleHeight());
}

QRect TVpMonthView::NextMonthRect() const
{
    return QRect(width() - TitleHeight(), 0, TitleHeight(), TitleHeight());
}

// Fractions are kept so that rounding does not add up across the row: at width 174 a column is
// about 24.86 wide and the seventh still ends at 174.
QRectF TVpMonthView::CellRect(int week, int column) const
{
    const double top = TitleHeight() + DayNamesHeight();
    const double cellWidth = width() / 7.0;
    const double cellHeight = (height() - top) / Weeks;
    return QRectF(column * cellWidth, top + week * cellHeight, cellWidth, cellHeight);
}

QDate TVpMonthView::FirstShownDay() const
{
    const QDate first(m_date.year(), m_date.month(), 1);
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so the step back is 0 to 6 days. 1 June
    // 2025 is a Sunday: 1 - 7 = -6 gives Monday 26 May.
    return first.addDays(1 - first.dayOfWeek());
}

QRect TVpMonthView::DayRect(const QDate &date) const
{
    const qint64 index = FirstShownDay().daysTo(date);
    // A date outside the 42 shown days has no cell and yields a null rectangle.
    if (index < 0 || index >= Weeks * 7)
        return {};
    return CellRect(int(index / 7), int(index % 7)).toAlignedRect();
}

// The inverse of CellRect; a point above the grid gives an invalid date, which callers must check.
QDate TVpMonthView::DayAt(const QPoint &point) const
{
    const int top = TitleHeight() + DayNamesHeight();
    if (point.y() < top || width() <= 0)
        return {};
    // At width 174, x = 100 gives 700 / 174 = 4, the Friday column. The clamp keeps points on or
    // past the edges in the outer columns, as x = 174 would give 7.
    const int column = std::clamp(point.x() * 7 / width(), 0, 6);
    const int week = std::clamp(int((point.y() - top) * Weeks / double(height() - top)), 0, Weeks - 1);
    return FirstShownDay().addDays(week * 7 + column);
}

void TVpMonthView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QLocale locale;

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(TitleRect(), Qt::AlignCenter, locale.toString(m_date, QStringLiteral("MMMM yyyy")));
    painter.drawText(PreviousMonthRect(), Qt::AlignCenter, QStringLiteral("\u2039"));
    painter.drawText(NextMonthRect(), Qt::AlignCenter, QStringLiteral("\u203A"));

    painter.setFont(font());
    const int namesTop = TitleHeight();
    for (int column = 0; column < 7; ++column) {
        const QRectF cell = CellRect(0, column);
        painter.drawText(QRectF(cell.left(), namesTop, cell.width(), DayNamesHeight()), Qt::AlignCenter,
                         m_dayLetters.value(column));
    }
    painter.setPen(LineColor);
    painter.drawLine(0, namesTop + DayNamesHeight() - 1, width(), namesTop + DayNamesHeight() - 1);

    const QDate first = FirstShownDay();
    for (int i = 0; i < Weeks * 7; ++i) {
        const QDate day = first.addDays(i);
        const QRectF cell = CellRect(i / 7, i % 7);
        if (day == m_date) {
            painter.fillRect(cell.adjusted(1, 1, -1, -1), SelectedColor);
            painter.setPen(Qt::white);
        } else {
            // Comparing the month number without the year is enough, because 42 days cannot reach
            // the same month of another year.
            painter.setPen(day.month() == m_date.month() ? QColor(Qt::black) : OtherMonthColor);
        }
        QFont dayFont = font();
        dayFont.setBold(day == QDate::currentDate());
        painter.setFont(dayFont);
        painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
    }
    if (hasFocus()) {
        painter.setPen(QPen(LineColor, 1, Qt::DotLine));
        // An outline one pixel wide is drawn one pixel beyond the rectangle's right and bottom,
        // hence the reduction.
        painter.drawRect(DayRect(m_date).adjusted(0, 0, -1, -1));
    }
}

void TVpMonthView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // The arrows are tested before the days. A month step shortens the day where needed, so 31
    // January goes to the end of February and stepping back does not restore the 31st. Clicks
    // elsewhere in the title or on the day letters find no day and do nothing.
    if (PreviousMonthRect().contains(point))
        SetDate(m_date.addMonths(-1));
    else if (NextMonthRect().contains(point))
        SetDate(m_date.addMonths(1));
    else if (const QDate day = DayAt(point); day.isValid())
        SetDate(day);
}

void TVpMonthView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        SetDate(m_date.addDays(-1));
        break;
    case Qt::Key_Right:
        SetDate(m_date.addDays(1));
        break;
    case Qt::Key_Up:
        SetDate(m_date.addDays(-7));
        break;
    case Qt::Key_Down:
        SetDate(m_date.addDays(7));
        break;
    case Qt::Key_PageUp:
        SetDate(m_date.addMonths(-1));
        break;
    case Qt::Key_PageDown:
        SetDate(m_date.addMonths(1));
        break;
    case Qt::Key_Home:
        SetDate(QDate::currentDate());
        break;
    default:
        // Unhandled keys go to the base class and return before the accept below, so a parent
        // widget can still receive them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TVpMonthView::contextMenuEvent(QContextMenuEvent *event)
{
    m_popup->popup(event->globalPos());
}
