// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpPrintFormat.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class TVpPrinter;
struct TVpDayViewStyle;

// What the main window's print engine holds and how the schedule's print
// step sets it up: the daily and weekly formats, margins, time step, font
// scales and the description line. No widgets here.
namespace SchedulePrint {

enum FormatIndex { Daily = 0, Weekly = 1 };

// The two formats as designed (names "0" and "1"; the language sets them).
QList<TVpPrintFormat> DesignedFormats();
// Format names, descriptions and the words printed on the sheets, in the current language.
void ApplyFormatTexts(QList<TVpPrintFormat> &formats);
// Moves description and view down for the screen's height (480 designed)
// and lets the view fill the rest of the page.
void AdaptToScreenHeight(QList<TVpPrintFormat> &formats, int screenHeight);

// A setting read as a decimal number; fallback when it is not one.
double SettingNumber(const QString &text, double fallback);
// Left, right, top, bottom in millimetres.
using TMargins = std::array<double, 4>;
// Sets the engine's margins in inches from millimetres.
void ApplyMargins(TVpPrinter &printer, const TMargins &millimetres);

// The client's name a description begins with: up to its " for " or
// " (by " in the current language.
QString ClientName(const QString &description);

// The engine as the main window has it: both formats in the current
// language, the daily one current, laid out for a screen screenHeight high,
// day-sheet blocks showing their clients' names whole.
void SetUpEngine(TVpPrinter &engine, int screenHeight);
// A stored salon setting by its key.
using TSetting = std::function<QString(const QString &key)>;
// The engine's margins from LMARGIN, RMARGIN, TMARGIN and BMARGIN (0 where
// not a number) and its SaloonName from TRADENAME; gives the millimetres.
TMargins ApplySalonSettings(TVpPrinter &printer, const TSetting &setting);

// The last page date of a daily print of n shown days: end moved back so
// the days from start come in whole pages.
QDate DailyOutputEnd(const QDate &start, const QDate &end, int shownDays);
// Steps finer than 15 minutes print (and show) at 15 minutes.
int PrintStepMinutes(int plannerStepMinutes);
// A font size base x scale / 10 in whole points, halves to the even one.
int ScaledPointSize(int base, double scale);
// The day view's fonts as the preview prints them: HEAD_SCALR scales hour,
// minute and heading, DESC_SCALR the appointment text (10 when not a number).
void ApplyPrintScales(TVpDayViewStyle &style, const QString &headScale, const QString &descScale);

// What the planner shows when a job is set up.
struct TPlannerView
{
    int ShownDays = 1;
    int StepMinutes = 15;
};
// Sets the engine up for the format at formatIndex from start to end: the
// advance of both formats (so the preview may switch between them) and,
// for the daily format, its step and the printed hours DAY_START to
// DAY_END - 1. Gives the last page date; nothing, with error set, when an
// hour is not a whole number or end lies before start.
std::optional<QDate> PrepareEngine(TVpPrinter &engine, int formatIndex, const QDate &start,
                                   const QDate &end, const TPlannerView &planner,
                                   const QString &dayStart, const QString &dayEnd, QString &error);

// The last day the pages of the engine's current format show for a job
// from start to end: a weekly overview shows whole weeks.
QDate PrintedEnd(const TVpPrinter &engine, const QDate &start, const QDate &end);
// The name a PDF file of a schedule from start is offered under.
QString DocumentName(const QDate &start);
// The "Description" variable.
QString Description(const QDate &start, const QDate &end, const QString &specialist);

} // namespace SchedulePrint
