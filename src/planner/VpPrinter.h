// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpDayPainter.h"
#include "planner/VpPrintFormat.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <utility>

class QPagedPaintDevice;
class QPainter;
class TVpControlLink;
class TVpEvent;

// The print engine of a control link: print formats, the current one, the
// printed hours and step of day elements, margins in inches and the
// variables of captions. It renders pages from the link's data store with
// the day painter the screen uses and with the week painter.
class TVpPrinter : public QObject
{
    Q_OBJECT

public:
    // Asked for a variable the engine does not hold: set value and change
    // to true to have it replaced.
    using TGetVariable = std::function<void(const QString &name, QString &value, bool &change)>;
    // Told after each page; false stops the job.
    using TProgress = std::function<bool(int done, int total)>;

    explicit TVpPrinter(TVpControlLink *link);

    QList<TVpPrintFormat> &PrintFormats() { return m_formats; }
    const QList<TVpPrintFormat> &PrintFormats() const { return m_formats; }
    int CurrentFormat() const { return m_currentFormat; }
    void SetCurrentFormat(int index);
    // The current format, or null when none is chosen.
    TVpPrintFormat *Format();
    const TVpPrintFormat *Format() const;

    int StartHour = 8;
    int EndHour = 17;    // last printed hour, included
    int Granularity = 15; // minutes per row of day elements
    double MarginLeft = 0; // inches
    double MarginRight = 0;
    double MarginTop = 0;
    double MarginBottom = 0;
    // How day and week elements look and how many days a day element shows:
    // the main window copies them from its day view.
    TVpDayViewStyle DayViewStyle;
    int DayViewDays = 1;
    // The start of an event's text its day-sheet block shows whole (its
    // client's name): in smaller text where needed, else as a numbered note
    // under the grid. Unset, blocks cut their text as on screen.
    std::function<QString(const TVpEvent &)> BlockName;

    void SetVariable(const QString &name, const QString &value);
    QString Variable(const QString &name) const { return m_variables.value(name); }
    void SetOnGetVariable(TGetVariable callback) { m_onGetVariable = std::move(callback); }
    // The text with each $Name replaced: Page by the page number, then the
    // registered variables, then those the callback answers; others stay.
    QString ReplaceVariables(const QString &text, int page) const;

    // Page dates of the current format (nothing without one).
    QList<QDate> PageDates(const QDate &start, const QDate &end) const;
    // The printable part of a page of paper, both in 1/96 inch.
    QRectF PrintableRect(const QRectF &paper) const;
    // Draws page number page (from 1) for date, filling paper (device
    // pixels at dpi dots per inch).
    void RenderPage(QPainter &painter, const QRect &paper, double dpi, const QDate &date,
                    int page) const;
    // The first and last hour a day element prints: StartHour to EndHour,
    // widened to take in every one of events, so no booking is left off paper.
    std::pair<int, int> PrintedHours(const QList<TVpEvent *> &events) const;
    // The day painter a day element of rect uses for date, printing the
    // hours firstHour to lastHour (StartHour to EndHour when not given).
    TVpDayPainter DayPainter(const QRect &rect, const QDate &date, int firstHour = -1,
                             int lastHour = -1) const;
    // Renders the pages of [start, end] with the current format, one page
    // per page date. False when nothing was printed or progress stopped it.
    bool Print(QPagedPaintDevice &device, const QDate &start, const QDate &end,
               const TProgress &progress = {}) const;

signals:
    void CurrentFormatChanged(int index);

private:
    QList<TVpEvent *> EventsBetween(const QDate &first, const QDate &last) const;
    void PaintElement(QPainter &painter, const TVpPrintFormatElement &element, const QRectF &rect,
                      const QDate &date, int page) const;
    // The day element: the grid, and under it the notes of the blocks too
    // small for their names.
    void PaintDaySheet(QPainter &painter, const QRect &area, const QDate &date) const;

    TVpControlLink *m_link;
    QList<TVpPrintFormat> m_formats;
    int m_currentFormat = -1;
    QHash<QString, QString> m_variables;
    TGetVariable m_onGetVariable;
};
