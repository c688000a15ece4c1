// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

// What a print format element draws.
enum class TVpItemType { Caption, DayView, WeekView };

// One element of a print format, placed in percent of the printable page.
struct TVpPrintFormatElement
{
    QString ElementName;
    TVpItemType ItemType = TVpItemType::Caption;
    QString Caption;
    QFont Font;
    double Left = 0;
    double Top = 0;
    double Width = 100;
    double Height = 100;
    int DayOffset = 0;

    // The element's rectangle inside the printable rectangle.
    QRectF Place(const QRectF &printable) const;
};

enum class TVpDayUnits { Days, Weeks };

struct TVpPrintFormat
{
    QString FormatName;
    QString Description;
    int DayInc = 0;
    TVpDayUnits DayIncUnits = TVpDayUnits::Days;
    QList<TVpPrintFormatElement> Elements;

    TVpPrintFormatElement *Element(const QString &name);
    // The date of the page after the one of date.
    QDate NextPageDate(const QDate &date) const;
    // The dates the pages of [start, end] begin on: start, then each
    // advance, until the next would lie after end. Nothing when end comes
    // before start; one page when the format does not advance.
    QList<QDate> PageDates(const QDate &start, const QDate &end) const;
};

// Printer margins are kept in inches; the salon's settings are millimetres.
double MillimetresToInches(double millimetres);
