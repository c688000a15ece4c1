// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/SchedulePrint.h"

#include "base/Catalogue.h"
#include "base/PixelFont.h"
#include "base/TextIds.h"
#include "mainwindow/SalonSettings.h"
#include "planner/VpEvent.h"
#include "planner/VpPrinter.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace SchedulePrint {

namespace {

// Sets up the print engine for the daily and weekly schedule sheets and works out the dates,
// margins, fonts and texts of a print job. SetUpEngine comes first: it builds both formats, puts
// them in the current language and fits them to the screen. ApplySalonSettings and PrepareEngine
// then write margins, hours and steps into the same engine, and PrintedEnd asks it which days its
// pages cover. Formats are found by position and their elements by name, so both must stay as
// DesignedFormats lays them out.
TVpPrintFormatElement Element(const QString &name, TVpItemType type, const QString &caption,
                              int fontPixels, bool bold, double left, double top, double width,
                              double height)
{
    TVpPrintFormatElement element;
    element.ElementName = name;
    element.ItemType = type;
    element.Caption = caption;
    element.Font = PixelFont(QStringLiteral("Times New Roman"), fontPixels, bold);
    element.Left = left;
    element.Top = top;
    element.Width = width;
    element.Height = height;
    return element;
}

TVpPrintFormat Format(const QString &name, const QString &words, TVpItemType view,
                      const QString &viewName, double captionWidth, double captionHeight,
                      double lineHeight)
{
    TVpPrintFormat format;
    format.FormatName = name;
    // Positions and sizes are percentages of the page: the view starts at 11 and is 89 high, which
    // reaches the bottom edge at 100. Words beginning with $ are variables filled in at printing;
    // SaloonName is set by ApplySalonSettings. ApplyFormatTexts finds "PageNo" and "Description"
    // by these names.
    format.Elements = {
        Element(QStringLiteral("Caption"), TVpItemType::Caption, QStringLiteral("$SaloonName"), 19,
                true, 30, 0, captionWidth, captionHeight),
        Element(QStringLiteral("PageNo"), TVpItemType::Caption, QStringLiteral("Page $Page"), 15,
                false, 90, 0, 10, lineHeight),
        Element(QStringLiteral("Description"), TVpItemType::Caption, words + QStringLiteral(" $Description"),
                15, false, 0, 6, 100, lineHeight),
        Element(viewName, view, QString(), 11, false, 0, 11, 100, 89),
    };
    return format;
}

// A setting read as a whole number; otherwise error says why.
std::optional<int> WholeNumber(const QString &text, QString &error)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        return value;
    // The message quotes the setting as it is stored, with any blanks around it.
    error = GetText(Txt::NotValidIntegerValue).arg(text);
    return std::nullopt;
}

} // namespace

QList<TVpPrintFormat> DesignedFormats()
{
    // The order must match FormatIndex, since Daily and Weekly are used as positions in this list.
    return {Format(QStringLiteral("0"), QStringLiteral("Daily appointments schedule"),
                   TVpItemType::DayView, QStringLiteral("DayView"), 100, 3, 2),
            Format(QStringLiteral("1"), QStringLiteral("Weekly appointments overview"),
                   TVpItemType::WeekView, QStringLiteral("WeekView"), 50, 5, 3)};
}

void ApplyFormatTexts(QList<TVpPrintFormat> &formats)
{
    // Both formats are indexed below, so a list with fewer than two is left as it is.
    if (formats.size() <= Weekly)
        return;
    formats[Daily].FormatName = GetText(Txt::DailyView);
    formats[Daily].Description = GetText(Txt::PrintsDayViewSeen);
    formats[Weekly].FormatName = GetText(Txt::WeeklyView);
    formats[Weekly].Description = GetText(Txt::PrintsWeeklyOverviewTimes);
    const std::pair<int, int> headings[]
        = {{Daily, Txt::DailyAppointmentsSchedule}, {Weekly, Txt::WeeklyAppointmentsOverview}};
    for (const auto &[format, heading] : headings) {
        // The captions are replaced whole, so the variable has to be added again after the
        // translated word. An element that a format lacks is passed over.
        if (TVpPrintFormatElement *page = formats[format].Element(QStringLiteral("PageNo")))
            page->Caption = GetText(Txt::SheetPage) + QStringLiteral(" $Page");
        if (TVpPrintFormatElement *line = formats[format].Element(QStringLiteral("Description")))
            line->Caption = GetText(heading) + QStringLiteral(" $Description");
    }
}

void AdaptToScreenHeight(QList<TVpPrintFormat> &formats, int screenHeight)
{
    if (screenHeight <= 0)
        return;
    // At a height of 960 the factor is 2: the description moves from 6 to 3, the view from 11 to
    // 5.5, and the view's height becomes 94.5. The division works on the current positions, so a
    // second call on the same formats would move them again.
    const double factor = screenHeight / 480.0;
    for (TVpPrintFormat &format : formats) {
        if (TVpPrintFormatElement *description = format.Element(QStringLiteral("Description")))
            description->Top /= factor;
        for (TVpPrintFormatElement &element : format.Elements) {
            // Captions keep their own height. The description has already been moved above, and
            // the other captions sit at 0, where dividing changes nothing.
            if (element.ItemType == TVpItemType::Caption)
                continue;
            element.Top /= factor;
            element.Height = 100 - element.Top;
        }
    }
}

double SettingNumber(const QString &text, double fallback)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    // The user's locale goes first, so a text that both locales accept gets the user's reading.
    // The C locale then catches numbers written with a decimal point where the user's locale
    // refuses them.
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // The parser accepts words such as "inf" and "nan" as numbers; they get the fallback here, so
    // no infinite scale reaches a font size.
    return ok && std::isfinite(value) ? value : fallback;
}

void ApplyMargins(TVpPrinter &printer, const TMargins &millimetres)
{
    printer.MarginLeft = MillimetresToInches(millimetres[0]);
    printer.MarginRight = MillimetresToInches(millimetres[1]);
    printer.MarginTop = MillimetresToInches(millimetres[2]);
    printer.MarginBottom = MillimetresToInches(millimetres[3]);
}

QString ClientName(const QString &description)
{
    qsizetype end = description.size();
    const QString ends[] = {QLatin1Char(' ') + GetText(Txt::For) + QLatin1Char(' '),
                            QStringLiteral(" (") + GetText(Txt::By) + QLatin1Char(' ')};
    // The marker that comes first wins, whichever it is. With English words, "Jane Doe for cut (by
    // Ann)" has them at 8 and 16 and gives "Jane Doe". Without a marker the whole description is
    // returned.
    for (const QString &after : ends) {
        const qsizetype at = description.indexOf(after);
        if (at >= 0)
            end = std::min(end, at);
    }
    return description.left(end);
}

void SetUpEngine(TVpPrinter &engine, int screenHeight)
{
    // Starting from fresh formats lets this run again without the screen adjustment adding up.
    engine.PrintFormats() = DesignedFormats();
    ApplyFormatTexts(engine.PrintFormats());
    AdaptToScreenHeight(engine.PrintFormats(), screenHeight);
    engine.SetCurrentFormat(Daily);
    // The name is worked out when the engine asks for it, so the marker words are those of the
    // language current at that moment.
    engine.BlockName = [](const TVpEvent &event) { return ClientName(event.Description()); };
}

TMargins ApplySalonSettings(TVpPrinter &printer, const TSetting &setting)
{
    TMargins millimetres{};
    // The same order as TMargins (left, right, top, bottom), because the loop fills the array by
    // position.
    const QString keys[] = {QStringLiteral("LMARGIN"), QStringLiteral("RMARGIN"), QStringLiteral("TMARGIN"),
                            QStringLiteral("BMARGIN")};
    for (int i = 0; i < 4; ++i)
        millimetres[i] = PrintMarginValue(setting(keys[i]));
    ApplyMargins(printer, millimetres);
    printer.SetVariable(QStringLiteral("SaloonName"), setting(QStringLiteral("TRADENAME")));
    return millimetres;
}

QDate DailyOutputEnd(const QDate &start, const QDate &end, int shownDays)
{
    const qint64 days = start.daysTo(end);
    // Also keeps the remainder below from dividing by zero.
    if (shownDays <= 0 || days < 0)
        return end;
    // With 3 shown days, a print from the 1st to the 12th spans 11 days; 11 % 3 is 2, so the last
    // page date becomes the 10th. Pages then start on the 1st, 4th, 7th and 10th, and the last one
    // still shows the 12th.
    return end.addDays(-(days % shownDays));
}

int PrintStepMinutes(int plannerStepMinutes)
{
    return plannerStepMinutes < 15 ? 15 : plannerStepMinutes;
}

int ScaledPointSize(int base, double scale)
{
    // A scale of 0 or below still gives a font: the smallest there is.
    return std::max(1, int(std::nearbyint(base * scale / 10.0)));
}

void ApplyPrintScales(TVpDayViewStyle &style, const QString &headScale, const QString &descScale)
{
    // Unlike the planner's own scales, these may be fractions: 12.5 turns the hour size 18 into
    // 22.5, rounded to 22.
    const double head = SettingNumber(headScale, 10);
    const double desc = SettingNumber(descScale, 10);
    style.HourFont.setPointSize(ScaledPointSize(18, head));
    style.MinuteFont.setPointSize(ScaledPointSize(10, head));
    style.HeadingFont.setPointSize(ScaledPointSize(11, head));
    style.Font.setPointSize(ScaledPointSize(10, desc));
}

std::optional<QDate> PrepareEngine(TVpPrinter &engine, int formatIndex, const QDate &start,
                                   const QDate &end, const TPlannerView &planner,
                                   const QString &dayStart, const QString &dayEnd, QString &error)
{
    if (end < start) {
        error = GetText(Txt::EndDateLiesBefore);
        return std::nullopt;
    }
    QList<TVpPrintFormat> &formats = engine.PrintFormats();
    // Both advances are set whichever format is being printed, because the preview can switch
    // formats without coming back here.
    if (formats.size() > Weekly) {
        formats[Daily].DayInc = planner.ShownDays;
        formats[Daily].DayIncUnits = TVpDayUnits::Days;
        formats[Weekly].DayInc = 1;
        formats[Weekly].DayIncUnits = TVpDayUnits::Weeks;
    }
    engine.DayViewDays = planner.ShownDays;
    // The hours and the step concern the day view alone, so an unreadable hour does not stop a
    // weekly print.
    if (formatIndex != Daily)
        return end;
    const std::optional<int> first = WholeNumber(dayStart, error);
    if (!first)
        return std::nullopt;
    const std::optional<int> last = WholeNumber(dayEnd, error);
    if (!last)
        return std::nullopt;
    // Reached only when both hours could be read; a refused hour leaves the step and the printed
    // hours as they were, though the advances above are already set.
    engine.Granularity = PrintStepMinutes(planner.StepMinutes);
    engine.StartHour = *first;
    // EndHour names the last hour printed, not the closing time: a day from 8 to 18 prints the
    // hours 8 to 17.
    engine.EndHour = *last - 1;
    return DailyOutputEnd(start, end, planner.ShownDays);
}

QDate PrintedEnd(const TVpPrinter &engine, const QDate &start, const QDate &end)
{
    if (engine.CurrentFormat() != Weekly)
        return end;
    const QList<QDate> pages = engine.PageDates(start, end);
    // A weekly page date counts as the first of seven days, so a last page dated the 3rd ends on
    // the 9th. A job without pages keeps the end it was given.
    return pages.isEmpty() ? end : pages.last().addDays(6);
}

QString DocumentName(const QDate &start)
{
    // The ISO form has no slashes, which some locales' short dates do and a file name could not
    // hold.
    return GetText(Txt::ScheduleFileName).arg(start.toString(Qt::ISODate));
}

QString Description(const QDate &start, const QDate &end, const QString &specialist)
{
    const QLocale locale;
    // Both dates go in with one call, so text from the first is not searched for the second's
    // placeholder.
    QString text = GetText(Txt::FromTo).arg(locale.toString(start, QLocale::ShortFormat),
                                     locale.toString(end, QLocale::ShortFormat));
    if (!specialist.isEmpty())
        text += QLatin1Char(' ') + GetText(Txt::For) + QLatin1Char(' ') + specialist;
    return text;
}

} // namespace SchedulePrint
