// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpPrinter.h"

#include "planner/VpControlLink.h"
#include "planner/VpDataStore.h"
#include "planner/VpEvent.h"
#include "planner/VpPrintNotes.h"
#include "planner/VpWeekPainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Prints the current format's pages: Print gets the start dates, RenderPage sets up one sheet, and
// PaintElement draws each element as a caption, day sheet or week. All drawing is laid out in
// units of 1/96 inch; RenderPage scales the painter to the device, so fonts must be in pixels of
// that unit before use. A day sheet is sized in rounds, because blocks too small for a name become
// numbered notes, and the notes take room from the grid.
constexpr double LogicalDpi = 96.0;
// Free room between a caption and the one beside it: 3 mm.
constexpr double CaptionGap = 3 * LogicalDpi / 25.4;
// Between a day sheet's grid and its notes: 2 mm.
constexpr int NotesGap = int(2 * LogicalDpi / 25.4);
// Notes take at most this part of a day element; the grid keeps the rest.
constexpr double NotesShare = 2.0 / 3.0;
// Rounds of growing the notes' room, each leaving the grid smaller.
constexpr int NoteRounds = 8;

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
    // 12 points become 12 * 96 / 72 = 16 units. A font that already has a pixel size stays as it
    // is, so converting twice does no harm.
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

// font, made smaller where text is wider than width, so a long caption
// stays whole and off its neighbours.
QFont FontToFit(QFont font, const QString &text, double width)
{
    // Expects a font with a pixel size, as InPageUnits gives. When nothing fits, the font ends at
    // 2 pixels and the text may still be wider than its room.
    const int pixels = font.pixelSize();
    for (int size = pixels; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            return font;
    }
    return font;
}

// The room of a caption: its place on the page, up to the printable edge
// and to the next element beside it on the same lines.
QRectF CaptionRoom(const TVpPrintFormat &format, const TVpPrintFormatElement &caption, const QRectF &printable)
{
    QRectF room = caption.Place(printable);
    room.setRight(std::min(room.right(), printable.right()));
    // A caption takes the height of its line, whatever its box says.
    const auto lineOf = [&printable](const TVpPrintFormatElement &element) {
        QRectF place = element.Place(printable);
        if (element.ItemType == TVpItemType::Caption)
            place.setHeight(QFontMetricsF(InPageUnits(element.Font)).height());
        return place;
    };
    const QRectF line = lineOf(caption);
    for (const TVpPrintFormatElement &other : format.Elements) {
        const QRectF place = lineOf(other);
        // The caption is recognised by its address, so it must be an element of this format and
        // not a copy. Only elements starting inside the room count.
        if (&other == &caption || place.left() <= room.left() || place.left() >= room.right())
            continue;
        // Each hit narrows the room for the next comparison: with a right edge at 600 and
        // neighbours at 400 and 300, it becomes about 388.7 and then 288.7.
        if (place.top() < line.bottom() && place.bottom() > line.top())
            room.setRight(place.left() - CaptionGap);
    }
    return room;
}

} // namespace

// The link is also the parent, so it deletes the printer when it goes.
TVpPrinter::TVpPrinter(TVpControlLink *link) : QObject(link), m_link(link) {}

void TVpPrinter::SetCurrentFormat(int index)
{
    // -1 is valid and means no format. An unchanged index emits nothing.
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
    // A name runs as far as its characters allow, so "$Pages" asks for "Pages", not for the page
    // number followed by an s.
    static const QRegularExpression name(QStringLiteral("\\$([A-Za-z_][A-Za-z0-9_]*)"));
    QString result;
    qsizetype done = 0;
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Copies the plain text since the last match. Inserted values go straight to the result
        // and are not searched for further variables.
        result += QStringView(text).mid(done, match.capturedStart() - done);
        done = match.capturedEnd();
        const QString variable = match.captured(1);
        // Tested first, so a stored variable called Page has no effect.
        if (variable == QLatin1String("Page")) {
            result += QString::number(page);
        } else if (m_variables.contains(variable)) {
            result += m_variables.value(variable);
        } else {
            QString value;
            bool change = false;
            if (m_onGetVariable)
                m_onGetVariable(variable, value, change);
            // A name nobody supplies stays in the text as written, with its dollar sign.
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
    // Half an inch of margin becomes 48 units.
    return paper.adjusted(MarginLeft * LogicalDpi, MarginTop * LogicalDpi,
                          -MarginRight * LogicalDpi, -MarginBottom * LogicalDpi);
}

QList<TVpEvent *> TVpPrinter::EventsBetween(const QDate &first, const QDate &last) const
{
    TVpCustomDataStore *store = m_link ? m_link->DataStore() : nullptr;
    if (!store)
        return {};
    // The range is requested before it is read. Without a store the pages are printed with no
    // events.
    store->EnsureLoaded(first, last);
    return store->EventsBetween(first, last);
}

std::pair<int, int> TVpPrinter::PrintedHours(const QList<TVpEvent *> &events) const
{
    // The set hours are the least that is printed; events can only widen them.
    int first = std::clamp(StartHour, 0, 23);
    int last = std::clamp(EndHour, first, 23);
    for (const TVpEvent *event : events) {
        if (event->Deleted())
            continue;
        const int startMinute = event->Start().MinuteOfDay();
        const TWallClock end = event->ShownEnd();
        // An event over midnight reaches the first hour of one day and the
        // last of the other.
        const bool overMidnight = end.Date() > event->Start().Date() && end.MinuteOfDay() > 0;
        // An end on a later day counts as 24:00 of the first. An event from 22:00 to 01:00 thus
        // widens the range to hours 0 to 23, while one ending exactly at midnight leaves the first
        // hour to its start.
        const int endMinute = end.Date() > event->Start().Date() ? 24 * 60 : end.MinuteOfDay();
        first = std::min(first, overMidnight ? 0 : startMinute / 60);
        // The last minute counts, not the end: an event until 18:00 needs hour 17, one until 18:01
        // needs hour 18. An event without length is taken as one minute long.
        last = std::max(last, std::min(23, (std::max(endMinute, startMinute + 1) - 1) / 60));
    }
    return {first, last};
}

TVpDayPainter TVpPrinter::DayPainter(const QRect &rect, const QDate &date, int firstHour, int lastHour) const
{
    TVpDayPainter painter;
    painter.Style = InPageUnits(DayViewStyle);
    painter.Style.CornerButtons = 0;
    painter.FirstDate = date;
    painter.NumDays = std::max(1, DayViewDays);
    painter.Granularity = GranularityPosition(Granularity);
    const int minutes = VpTime::GranularityMinutes(painter.Granularity);
    // A negative hour stands for the printer's own setting. The last hour is kept from falling
    // before the first, so there is at least one hour to print.
    firstHour = std::clamp(firstHour < 0 ? StartHour : firstHour, 0, 23);
    lastHour = std::clamp(lastHour < 0 ? EndHour : lastHour, firstHour, 23);
    // Rows are counted from midnight: with 15 minute steps, hour 8 is row 32, and hours 8 to 18
    // make 44 rows.
    painter.TopRow = firstHour * 60 / minutes;
    const int rows = std::max(1, (lastHour + 1 - firstHour) * 60 / minutes);
    // The division rounds down, so a few pixels can stay free below the last row; a row is at
    // least one pixel high.
    painter.FixedRowHeight = std::max(1, (rect.height() - painter.HeadingHeight()) / rows);
    return painter;
}

void TVpPrinter::PaintElement(QPainter &painter, const TVpPrintFormatElement &element,
                              const QRectF &rect, const QDate &date, int page) const
{
    // The offset counts from the page's date, so one page can show several days in separate
    // elements.
    const QDate elementDate = date.addDays(element.DayOffset);
    const QRect area = rect.toRect();
    switch (element.ItemType) {
    case TVpItemType::Caption: {
        const QString text = ReplaceVariables(element.Caption, page);
        painter.setFont(FontToFit(InPageUnits(element.Font), text, rect.width()));
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, text);
        break;
    }
    case TVpItemType::DayView:
        PaintDaySheet(painter, area, elementDate);
        break;
    case TVpItemType::WeekView: {
        TVpWeekPainter week;
        week.Style = InPageUnits(DayViewStyle);
        week.FirstDate = elementDate;
        // The last date is included, so six days on makes a full week.
        week.Paint(painter, area, EventsBetween(elementDate, elementDate.addDays(6)));
        break;
    }
    }
}

void TVpPrinter::PaintDaySheet(QPainter &painter, const QRect &area, const QDate &date) const
{
    const QList<TVpEvent *> events = EventsBetween(date, date.addDays(std::max(1, DayViewDays) - 1));
    const auto [firstHour, lastHour] = PrintedHours(events);
    const int maxNotes = int(area.height() * NotesShare);
    // Room for notes makes the grid and its blocks smaller, which may leave
    // more names without room: the notes grow until they hold them all.
    int notesHeight = 0;
    // Each round lays out the grid above the present notes and measures the notes that grid needs.
    // If round one needs 80 units and round two 95, round three starts with 95 and paints if that
    // is enough. The room never shrinks, and the round limit ends the loop in any case.
    for (int round = 1;; ++round) {
        TVpDayPainter day = DayPainter(area.adjusted(0, 0, 0, -notesHeight), date, firstHour, lastHour);
        day.BlockName = BlockName;
        const int rows = (lastHour + 1 - firstHour) * 60 / VpTime::GranularityMinutes(day.Granularity);
        // The grid ends with its last printed row, so the notes follow directly below it.
        const QRect grid(area.left(), area.top(), area.width(),
                         std::min(area.height() - notesHeight, day.HeadingHeight() + rows * day.RowHeight()));
        QList<TVpDayPainter::TBlock> unnamed = day.Unnamed(painter, day.Blocks(day.Geometry(grid), events));
        // Sorted by day, start time and then left to right, which gives the numbers their order on
        // the sheet.
        std::stable_sort(unnamed.begin(), unnamed.end(), [](const auto &a, const auto &b) {
            return std::tuple(a.date, a.event->Start(), a.rect.left())
                   < std::tuple(b.date, b.event->Start(), b.rect.left());
        });
        TVpPaintState state;
        QList<TVpBlockNote> list;
        for (const TVpDayPainter::TBlock &block : std::as_const(unnamed)) {
            const int number = int(list.size()) + 1;
            // The same number goes to the block and to its note. The date belongs to the key
            // because one event can have blocks on several days.
            state.noteNumbers.insert({block.event, block.date}, number);
            list.append({number, block.date, block.event, BlockName(*block.event),
                         CategoryColor(day.Style, block.event->Category())});
        }
        const TVpPrintNotes notes(list, day.NumDays > 1);
        const int width = area.width();
        // Fitted to the most room notes may ever have, not to this round's, so text shrinks only
        // when even that is too little.
        const QFont font = notes.FitFont(day.Style.Font, width, std::max(0, maxNotes - NotesGap));
        const int needed = notes.IsEmpty() ? 0 : std::min(maxNotes, notes.Height(font, width) + NotesGap);
        if (needed <= notesHeight || round == NoteRounds) {
            day.Paint(painter, grid, events, state);
            // In an area from 0 to 899 with the grid ending at 819 and a gap of 7, the notes run
            // from 827 to 899.
            notes.Paint(painter, QRect(area.left(), grid.bottom() + 1 + NotesGap, width,
                                       area.bottom() - grid.bottom() - NotesGap), font);
            return;
        }
        notesHeight = needed;
    }
}

void TVpPrinter::RenderPage(QPainter &painter, const QRect &paper, double dpi, const QDate &date,
                            int page) const
{
    const TVpPrintFormat *format = Format();
    if (!format || dpi <= 0)
        return;
    painter.save();
    // Moved before scaling, because the paper's corner is given in device pixels.
    painter.translate(paper.topLeft());
    // At 300 dpi the scale is 3.125, and a sheet 2480 pixels wide becomes 793.6 units.
    const double scale = dpi / LogicalDpi;
    painter.scale(scale, scale);
    const QRectF logicalPaper(0, 0, paper.width() / scale, paper.height() / scale);
    painter.fillRect(logicalPaper, Qt::white);
    const QRectF printable = PrintableRect(logicalPaper);
    for (const TVpPrintFormatElement &element : format->Elements) {
        // Saved for each element, so its font and pen do not carry over to the next.
        painter.save();
        QRectF place = element.Place(printable);
        if (element.ItemType == TVpItemType::Caption)
            place = CaptionRoom(*format, element, printable);
        PaintElement(painter, element, place, date, page);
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
    // The margins are applied in PrintableRect; device margins would come on top of them. They are
    // cleared before the size is read below, since they can reduce it.
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect paper(0, 0, device.width(), device.height());
    const double dpi = device.logicalDpiX();
    const int total = int(dates.size());
    for (int i = 0; i < total; ++i) {
        // Beginning to paint already opens the first page, so a new one is needed only from the
        // second on.
        if (i > 0 && !device.newPage())
            return false;
        RenderPage(painter, paper, dpi, dates.at(i), i + 1);
        // Called after each finished page; returning false stops the job, and Print then reports
        // failure although pages have been drawn.
        if (progress && !progress(i + 1, total))
            return false;
    }
    return painter.end();
}
