#include "planner/VpPrinter.h"

#include "planner/VpControlLink.h"
#include "planner/VpDataStore.h"
#include "planner/VpWeekPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr double LogicalDpi = 96.0;

// The slot position of a step in minutes (15 minutes when none matches).
int GranularityPosition(int minutes)
{
    for (int position = 0; position < VpTime::GranularityCount; ++position) {
        if (VpTime::GranularityMinutes(position) == minutes)
            return position;
    }
    return VpTime::DefaultGranularity;
}

// Pages are drawn in 1/96 inch units, so a font given in points is set in
// those units; otherwise the device's resolution would enlarge it again.
QFont InPageUnits(QFont font)
{
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * LogicalDpi / 72.0))));
    return font;
}

TVpDayViewStyle InPageUnits(TVpDayViewStyle style)
{
    style.Font = InPageUnits(style.Font);
    style.HeadingFont = InPageUnits(style.HeadingFont);
    style.HourFont = InPageUnits(style.HourFont);
    style.MinuteFont = InPageUnits(style.MinuteFont);
    return style;
}

} // namespace

TVpPrinter::TVpPrinter(TVpControlLink *link) : QObject(link), m_link(link) {}

void TVpPrinter::SetCurrentFormat(int index)
{
    if (index < -1 || index >= m_formats.size() || index == m_currentFormat)
        return;
    m_currentFormat = index;
    emit CurrentFormatChanged(index);
}

TVpPrintFormat *TVpPrinter::Format()
{
    return m_currentFormat >= 0 ? &m_formats[m_currentFormat] : nullptr;
}

const TVpPrintFormat *TVpPrinter::Format() const
{
    return m_currentFormat >= 0 ? &m_formats.at(m_currentFormat) : nullptr;
}

void TVpPrinter::SetVariable(const QString &name, const QString &value)
{
    m_variables.insert(name, value);
}

QString TVpPrinter::ReplaceVariables(const QString &text, int page) const
{
    static const QRegularExpression name(QStringLiteral("\\$([A-Za-z_][A-Za-z0-9_]*)"));
    QString result;
    qsizetype done = 0;
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        done = match.capturedEnd();
        const QString variable = match.captured(1);
        if (variable == QLatin1String("Page")) {
            result += QString::number(page);
        } else if (m_variables.contains(variable)) {
            result += m_variables.value(variable);
        } else {
            QString value;
            bool change = false;
            if (m_onGetVariable)
                m_onGetVariable(variable, value, change);
            result += change ? value : match.captured(0);
        }
    }
    result += QStringView(text).mid(done);
    return result;
}

QList<QDate> TVpPrinter::PageDates(const QDate &start, const QDate &end) const
{
    const TVpPrintFormat *format = Format();
    return format ? format->PageDates(start, end) : QList<QDate>();
}

QRectF TVpPrinter::PrintableRect(const QRectF &paper) const
{
    return paper.adjusted(MarginLeft * LogicalDpi, MarginTop * LogicalDpi,
                          -MarginRight * LogicalDpi, -MarginBottom * LogicalDpi);
}

QList<TVpEvent *> TVpPrinter::EventsBetween(const QDate &first, const QDate &last) const
{
    TVpCustomDataStore *store = m_link ? m_link->DataStore() : nullptr;
    if (!store)
        return {};
    store->EnsureLoaded(first, last);
    return store->EventsBetween(first, last);
}

TVpDayPainter TVpPrinter::DayPainter(const QRect &rect, const QDate &date) const
{
    TVpDayPainter painter;
    painter.Style = InPageUnits(DayViewStyle);
    painter.Style.CornerButtons = 0;
    painter.FirstDate = date;
    painter.NumDays = std::max(1, DayViewDays);
    painter.Granularity = GranularityPosition(Granularity);
    const int minutes = VpTime::GranularityMinutes(painter.Granularity);
    const int firstHour = std::clamp(StartHour, 0, 23);
    const int lastHour = std::clamp(EndHour, firstHour, 23);
    painter.TopRow = firstHour * 60 / minutes;
    const int rows = std::max(1, (lastHour + 1 - firstHour) * 60 / minutes);
    painter.FixedRowHeight = std::max(1, (rect.height() - painter.HeadingHeight()) / rows);
    return painter;
}

void TVpPrinter::PaintElement(QPainter &painter, const TVpPrintFormatElement &element,
                              const QRectF &rect, const QDate &date, int page) const
{
    const QDate elementDate = date.addDays(element.DayOffset);
    const QRect area = rect.toRect();
    switch (element.ItemType) {
    case TVpItemType::Caption:
        painter.setFont(InPageUnits(element.Font));
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                         ReplaceVariables(element.Caption, page));
        break;
    case TVpItemType::DayView: {
        const TVpDayPainter day = DayPainter(area, elementDate);
        const int rows = (std::clamp(EndHour, StartHour, 23) + 1 - StartHour) * 60
                         / VpTime::GranularityMinutes(day.Granularity);
        const QRect grid(area.left(), area.top(), area.width(),
                         std::min(area.height(), day.HeadingHeight() + rows * day.RowHeight()));
        day.Paint(painter, grid, EventsBetween(elementDate, elementDate.addDays(day.NumDays - 1)));
        break;
    }
    case TVpItemType::WeekView: {
        TVpWeekPainter week;
        week.Style = InPageUnits(DayViewStyle);
        week.FirstDate = elementDate;
        week.Paint(painter, area, EventsBetween(elementDate, elementDate.addDays(6)));
        break;
    }
    }
}

void TVpPrinter::RenderPage(QPainter &painter, const QRect &paper, double dpi, const QDate &date,
                            int page) const
{
    const TVpPrintFormat *format = Format();
    if (!format || dpi <= 0)
        return;
    painter.save();
    painter.translate(paper.topLeft());
    const double scale = dpi / LogicalDpi;
    painter.scale(scale, scale);
    const QRectF logicalPaper(0, 0, paper.width() / scale, paper.height() / scale);
    painter.fillRect(logicalPaper, Qt::white);
    const QRectF printable = PrintableRect(logicalPaper);
    for (const TVpPrintFormatElement &element : format->Elements) {
        painter.save();
        PaintElement(painter, element, element.Place(printable), date, page);
        painter.restore();
    }
    painter.restore();
}

bool TVpPrinter::Print(QPagedPaintDevice &device, const QDate &start, const QDate &end,
                       const TProgress &progress) const
{
    const QList<QDate> dates = PageDates(start, end);
    if (dates.isEmpty())
        return false;
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect paper(0, 0, device.width(), device.height());
    const double dpi = device.logicalDpiX();
    const int total = int(dates.size());
    for (int i = 0; i < total; ++i) {
        if (i > 0 && !device.newPage())
            return false;
        RenderPage(painter, paper, dpi, dates.at(i), i + 1);
        if (progress && !progress(i + 1, total))
            return false;
    }
    return painter.end();
}
