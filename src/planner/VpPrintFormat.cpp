// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpPrintFormat.h"

// Turns percentages of the printable area into a rectangle, finds elements by name and steps
// through a date range page by page.
QRectF TVpPrintFormatElement::Place(const QRectF &printable) const
{
    return QRectF(printable.left() + printable.width() * Left / 100.0,
                  printable.top() + printable.height() * Top / 100.0,
                  printable.width() * Width / 100.0, printable.height() * Height / 100.0);
}

TVpPrintFormatElement *TVpPrintFormat::Element(const QString &name)
{
    // The first match wins. The pointer leads into Elements and may dangle once that list is
    // changed.
    for (TVpPrintFormatElement &element : Elements) {
        if (element.ElementName == name)
            return &element;
    }
    return nullptr;
}

QDate TVpPrintFormat::NextPageDate(const QDate &date) const
{
    return DayIncUnits == TVpDayUnits::Weeks ? date.addDays(7 * qint64(DayInc)) : date.addDays(DayInc);
}

QList<QDate> TVpPrintFormat::PageDates(const QDate &start, const QDate &end) const
{
    QList<QDate> dates;
    if (!start.isValid() || !end.isValid() || end < start)
        return dates;
    dates.append(start);
    // A format that does not move on would print its first page forever.
    if (DayInc <= 0)
        return dates;
    // With two weeks per page, 1 to 31 March gives the 1st, 15th and 29th; an advance landing on
    // the end date still gets a page.
    for (QDate next = NextPageDate(start); next <= end; next = NextPageDate(next))
        dates.append(next);
    return dates;
}

double MillimetresToInches(double millimetres)
{
    return millimetres / 25.4;
}
