// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCommand.h"

#include "ToolOutput.h"
#include "ToolSalon.h"

#include "base/Catalogue.h"
#include "base/UiServices.h"
#include "data/DataModule.h"
#include "mainwindow/HistoryPage.h"
#include "mainwindow/PlannerBindings.h"
#include "mainwindow/PlannerSettings.h"
#include "mainwindow/SalonSettings.h"
#include "mainwindow/SchedulePages.h"
#include "mainwindow/SchedulePrint.h"
#include "planner/VpControlLink.h"
#include "planner/VpDayLayout.h"
#include "planner/VpFlexDataStore.h"
#include "planner/VpPrinter.h"
#include "report/reportClientHistory.h"
#include "widgets/PagePrinting.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// Prints a client history or an appointment schedule from a database to a PDF file.
// RunReportCommand parses the arguments, and CheckArguments finds the TReportKind and refuses what
// can be refused without opening the database. Only then is the application object made and the
// kind's run function called. ReportHistory and ReportSchedule open the salon, set up their pages
// from its settings and the options, and end in WriteDocument. They read the options from the
// parser again and rely on the check function having passed them.
const char *Description =
    "Writes a printout of a Veltrano database as a PDF file.\n"
    "\n"
    "Reports:\n"
    "  history DBFILE --clients 3,9,17 --pdf OUT.pdf [--language E|N]\n"
    "                 [--paper SIZE] [--orientation portrait|landscape]\n"
    "                          the client history of the given clients\n"
    "  schedule DBFILE --format daily|weekly --from DATE --to DATE [--days N]\n"
    "                 [--step MIN] [--specialist ID] --pdf OUT.pdf [--language E|N]\n"
    "                 [--paper SIZE] [--orientation portrait|landscape]\n"
    "                          the appointment schedule from one date to another\n"
    "                          (dates like 2026-03-01; tomorrow: $(date -d tomorrow +%F)),\n"
    "                          N days a page and MIN minutes a row as the planner\n"
    "                          shows unless given, all specialists unless one is\n"
    "\n"
    "The language is the workstation's unless --language is given; the salon's\n"
    "name and terms come from the database. Margins, print font scales and the\n"
    "planner's days and step are this computer's, as the window uses them. The\n"
    "paper (A3, A4, A5, Letter or Legal) is the locale's unless --paper is given,\n"
    "upright unless --orientation landscape is given.";

// The paper sizes --paper takes.
const QList<QPair<QString, QPageSize::PageSizeId>> &PaperSizes()
{
    // CheckPaper and Paper both search this list. The help text and the message in CheckPaper name
    // the sizes separately, so a size added here has to be added there too.
    static const QList<QPair<QString, QPageSize::PageSizeId>> sizes = {
        {QStringLiteral("A3"), QPageSize::A3},         {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5},         {QStringLiteral("Letter"), QPageSize::Letter},
        {QStringLiteral("Legal"), QPageSize::Legal}};
    return sizes;
}

// What --paper and --orientation say is wrong; empty when nothing.
QString CheckPaper(const QCommandLineParser &parser)
{
    if (parser.isSet(QStringLiteral("paper"))) {
        const QString paper = parser.value(QStringLiteral("paper"));
        // Case does not matter for the paper, so a4 finds A4; the orientation below must be in
        // lower case.
        const bool known = std::any_of(PaperSizes().begin(), PaperSizes().end(), [&paper](const auto &size) {
            return size.first.compare(paper, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            return QStringLiteral("--paper takes A3, A4, A5, Letter or Legal.");
    }
    const QString orientation = parser.value(QStringLiteral("orientation"));
    if (parser.isSet(QStringLiteral("orientation")) && orientation != QLatin1String("portrait")
        && orientation != QLatin1String("landscape"))
        return QStringLiteral("--orientation takes portrait or landscape.");
    return {};
}

// The paper of --paper and --orientation, without margins.
QPageLayout Paper(const QCommandLineParser &parser)
{
    // The locale's size stands unless a name matches. Without --paper the value is empty and
    // matches none; an unknown name was already refused by CheckPaper.
    QPageSize size = LocalePaperSize(QLocale::system());
    for (const auto &[name, id] : PaperSizes()) {
        if (name.compare(parser.value(QStringLiteral("paper")), Qt::CaseInsensitive) == 0)
            size = QPageSize(id);
    }
    const bool landscape = parser.value(QStringLiteral("orientation")) == QLatin1String("landscape");
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

int WriteDocument(const TPageSource &document, const QString &out)
{
    QString error;
    // The last step of both reports. The page count in the message comes from the document itself,
    // after the file has been written.
    if (!WritePdf(document, out, &error))
        return Fail(ExitFailed, error);
    Say(QStringLiteral("%1: %2 page(s).").arg(out).arg(document.PageCount()));
    return ExitOk;
}

// The ids of --clients: whole numbers above 0 joined by ","; empty when it holds anything else.
QList<int> ClientIds(const QCommandLineParser &parser)
{
    QList<int> ids;
    // "3, 9,17" gives 3, 9 and 17, since blanks around a number are trimmed. "3,,9" has an empty
    // entry and gives nothing at all, as does a number too large for an int. One bad entry empties
    // the whole list, so CheckHistory needs only isEmpty.
    for (const QString &entry : parser.value(QStringLiteral("clients")).split(QLatin1Char(','))) {
        bool ok = false;
        const int id = entry.trimmed().toInt(&ok);
        if (!ok || id <= 0)
            return {};
        ids.append(id);
    }
    return ids;
}

QString CheckHistory(const QCommandLineParser &parser)
{
    return ClientIds(parser).isEmpty()
               ? QStringLiteral("--clients takes client ids (whole numbers above 0) joined by \",\".")
               : QString();
}

int ReportHistory(const QString &path, const QCommandLineParser &parser)
{
    const QList<int> ids = ClientIds(parser);
    // One value per id, in the order of ids, to go with the condition that HistoryCondition makes
    // from the same list.
    QVariantList values;
    for (int id : ids)
        values.append(id);
    TSalon salon;
    if (const int code = OpenSalon(path, LanguageOption(parser), salon); code != ExitOk)
        return code;
    // A smaller report than asked for would pass unnoticed in a script.
    bool strangers = false;
    // Goes through all the ids before giving up, so that one run names every id that is no client.
    for (int id : ids) {
        if (!salon.data->Clients.Lookup(QStringLiteral("id"), id, QStringLiteral("id")).isNull())
            continue;
        strangers = true;
        // Called for its message; its return value is dropped and the code is returned after the
        // loop. An id that belongs to a specialist gets its own message, as the two are easily
        // mixed up.
        Fail(ExitNotFound, SpecialistName(salon.data->Hairdressers, id)
                               ? QStringLiteral("%1 is a specialist's id, not a client's.").arg(id)
                               : QStringLiteral("no client has the id %1.").arg(id));
    }
    if (strangers)
        return Fail(ExitNotFound, QStringLiteral("%1 was not written.").arg(parser.value(QStringLiteral("pdf"))));
    TDataSet &history = salon.data->ClientHistory;
    // The filter goes on before the set is opened, and a refused filter keeps it from being
    // opened. The report below works on the same data module.
    if (!history.SetFilter(THistoryPage::HistoryCondition(ids), values) || !history.Open())
        return ExitFailed;
    TrepClientHistory report(*salon.data);
    // The margins the History page's preview sets.
    const auto margin = [&salon](const char *key) {
        return PrintMarginValue(salon.data->GetSetting(QString::fromLatin1(key)));
    };
    // The order is bottom, top, left, right. Margins and paper are both set before Prepare() lays
    // out the pages.
    report.SetMargins(margin("BMARGIN"), margin("TMARGIN"), margin("LMARGIN"), margin("RMARGIN"));
    report.SetPageLayout(Paper(parser));
    return WriteDocument(report.Prepare(), parser.value(QStringLiteral("pdf")));
}

QDate DateOption(const QCommandLineParser &parser, const char *option)
{
    // A missing option and an unreadable date both give an invalid QDate, which CheckSchedule
    // tests for.
    return QDate::fromString(parser.value(QLatin1String(option)), Qt::ISODate);
}

// A whole number option within [low, high]; nothing when it is something else.
std::optional<int> WholeOption(const QCommandLineParser &parser, const char *option, int low, int high)
{
    bool ok = false;
    const int value = parser.value(QLatin1String(option)).toInt(&ok);
    // Both ends count: with 1 to 7, "7" is taken, while "8", "2.5" and an empty value give
    // nothing.
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// The planner's slot position of --step minutes, -1 when it has none.
int StepPosition(const QCommandLineParser &parser)
{
    // Turns minutes back into a position by trying each one: 15 gives the position whose
    // GranularityMinutes is 15, and 7 gives -1. The limit of 24 * 60 only bounds the number; the
    // loop decides whether the planner has such a step. Without a number the loop does not start.
    const std::optional<int> minutes = WholeOption(parser, "step", 1, 24 * 60);
    for (int position = 0; minutes && position < VpTime::GranularityCount; ++position) {
        if (VpTime::GranularityMinutes(position) == *minutes)
            return position;
    }
    return -1;
}

QString CheckSchedule(const QCommandLineParser &parser)
{
    const QString format = parser.value(QStringLiteral("format"));
    if (format != QLatin1String("daily") && format != QLatin1String("weekly"))
        return QStringLiteral("--format takes daily or weekly.");
    const QDate from = DateOption(parser, "from");
    const QDate to = DateOption(parser, "to");
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("--from and --to take dates like 2026-03-01.");
    // Equal dates pass, as one day can be printed. With the limit below, 2026-03-01 to 2027-02-28
    // is accepted and an end on 2027-03-01 is refused.
    if (to < from)
        return QStringLiteral("--to lies before --from, so there is nothing to print.");
    // Pages for every day of a longer range would take long and fill the disk.
    if (to >= from.addYears(1))
        return QStringLiteral("--from and --to lie more than one year apart; print at most one year at a time.");
    if (parser.isSet(QStringLiteral("days")) && !WholeOption(parser, "days", 1, 7))
        return QStringLiteral("--days takes a whole number from 1 to 7.");
    if (parser.isSet(QStringLiteral("step")) && StepPosition(parser) < 0)
        return QStringLiteral("--step takes 5, 6, 10, 15, 20, 30 or 60 (minutes).");
    // The upper bound is that of int, so the plain toInt() in ReportSchedule cannot fail on a
    // value that passed here.
    if (parser.isSet(QStringLiteral("specialist")) && !WholeOption(parser, "specialist", 1, INT_MAX))
        return QStringLiteral("--specialist takes a specialist's id (a whole number above 0).");
    return {};
}

// The pages the Appointments page's preview shows for the same choice.
int ReportSchedule(const QString &path, const QCommandLineParser &parser)
{
    TSalon salon;
    if (const int code = OpenSalon(path, LanguageOption(parser), salon); code != ExitOk)
        return code;
    TDataModule1 &data = *salon.data;
    const auto setting = [&data](const QString &key) { return data.GetSetting(key); };
    // -1 stands for all specialists and cannot clash with a given id, because CheckSchedule takes
    // only ids from 1 up.
    const int specialist = parser.isSet(QStringLiteral("specialist"))
                               ? parser.value(QStringLiteral("specialist")).toInt() : -1;
    QString specialistName;
    if (specialist != -1) {
        // An unknown id ends the command here; otherwise the result would be a schedule without
        // appointments that looks like a quiet week.
        const std::optional<QString> name = SpecialistName(data.Hairdressers, specialist);
        if (!name)
            return Fail(ExitNotFound, QStringLiteral("no specialist has the id %1.").arg(specialist));
        specialistName = *name;
    }

    // Declared before link, which is given a pointer to it, so that link is destroyed first.
    TVpFlexDataStore store;
    BindPlannerDataStore(store, data);
    if (specialist != -1) {
        // The condition is narrowed for the Appointments set alone; for any other set the handler
        // leaves condition and values as they came. The id is captured by value, so the handler
        // does not depend on the local variable.
        store.OnSetFilterCriteria = [specialist](TDataSet &dataSet, bool, int, const QDateTime &, const QDateTime &,
                                                 QString &condition, QVariantList &values) {
            if (dataSet.Name() == QLatin1String("Appointments"))
                NarrowToSpecialist(condition, values, specialist);
        };
    }
    store.SetResourceID(1);
    TVpControlLink link;
    link.SetDataStore(&store);
    TVpPrinter &engine = *link.Printer();
    // There may be no primary screen; the engine is then set up with a height of 0.
    const QScreen *screen = QGuiApplication::primaryScreen();
    SchedulePrint::SetUpEngine(engine, screen ? screen->geometry().height() : 0);
    SchedulePrint::ApplySalonSettings(engine, setting);
    const QDate from = DateOption(parser, "from");
    const QDate to = DateOption(parser, "to");
    // Answers the one variable Description and leaves the others alone, with change as it was. The
    // captures are references to locals, which works because WriteDocument draws the pages before
    // this function returns.
    engine.SetOnGetVariable([&](const QString &name, QString &value, bool &change) {
        if (name != QLatin1String("Description"))
            return;
        // Worked out when the engine asks, not here, so PrintedEnd sees the engine with the format
        // and days set further down.
        value = SchedulePrint::Description(from, SchedulePrint::PrintedEnd(engine, from, to), specialistName);
        change = true;
    });
    // Anything but weekly counts as daily; CheckSchedule has let only these two through.
    const int format = parser.value(QStringLiteral("format")) == QLatin1String("weekly") ? SchedulePrint::Weekly
                                                                                          : SchedulePrint::Daily;
    engine.SetCurrentFormat(format);

    const QString dayStart = setting(QStringLiteral("DAY_START"));
    const QString dayEnd = setting(QStringLiteral("DAY_END"));
    // The salon's day start and end, as a pair of hours for the day view. The two strings
    // themselves go to PrepareEngine as well.
    const TWorkingRange range = WorkingRange(dayStart, dayEnd);
    engine.DayViewStyle.ActiveStartHour = range.startHour;
    engine.DayViewStyle.ActiveEndHour = range.endHour;
    SchedulePrint::ApplyPrintScales(engine.DayViewStyle, setting(QStringLiteral("HEAD_SCALR")),
                                    setting(QStringLiteral("DESC_SCALR")));
    // An option wins over the stored setting. StepPosition cannot be -1 here, since CheckSchedule
    // refuses a --step without a position.
    const int position = parser.isSet(QStringLiteral("step")) ? StepPosition(parser)
                                                              : StoredGranularity(setting(QStringLiteral("GRANUL")));
    // Days a page first, then minutes a row; the position found above is turned back into minutes
    // for it.
    const SchedulePrint::TPlannerView planner{
        parser.isSet(QStringLiteral("days")) ? parser.value(QStringLiteral("days")).toInt()
                                             : StoredDayCount(setting(QStringLiteral("APPDAYS"))),
        VpTime::GranularityMinutes(position)};
    QString error;
    // Comes after the format, hours, scales and planner view are settled, as it works from them.
    // It gives no date when it fails, with the reason in error.
    const std::optional<QDate> last =
        SchedulePrint::PrepareEngine(engine, format, from, to, planner, dayStart, dayEnd, error);
    if (!last)
        return Fail(ExitFailed, error);
    // The pages run to the date PrepareEngine returned, not to the --to date as typed.
    const TSchedulePages pages(engine, from, *last, Paper(parser));
    return WriteDocument(pages, parser.value(QStringLiteral("pdf")));
}

// One entry in the table of reports. CheckArguments finds it by name, wants every option in
// required to be given and then calls check; run comes last, so it may count on all of that.
struct TReportKind
{
    const char *name;
    // Tested before check is called, so check only has to judge values, not whether a required
    // option is there.
    QStringList required;
    // What is wrong with the report's options; empty when nothing.
    QString (*check)(const QCommandLineParser &parser);
    // Gets the path of the database file and returns the exit code of the program.
    int (*run)(const QString &path, const QCommandLineParser &parser);
};

const QList<TReportKind> &Reports()
{
    // Static, because CheckArguments hands out a pointer to an entry and RunReportCommand uses it
    // after that call. A new report needs an entry here, and its options in RunReportCommand.
    static const QList<TReportKind> reports = {
        {"history", {QStringLiteral("clients"), QStringLiteral("pdf")}, CheckHistory, ReportHistory},
        {"schedule",
         {QStringLiteral("format"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("pdf")},
         CheckSchedule, ReportSchedule},
    };
    return reports;
}

// Everything the arguments alone can tell, before any window system is asked for.
int CheckArguments(const QCommandLineParser &parser, const TReportKind **chosen)
{
    // Three words: report, the kind at index 1 and the database file at index 2.
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 3)
        return Fail(ExitUsage, QStringLiteral("expected: report KIND DBFILE (see report --help)."));
    for (const TReportKind &kind : Reports()) {
        if (arguments.at(1) != QLatin1String(kind.name))
            continue;
        // The order matters: presence first, then the report's own values, then paper and
        // language, which both reports share. The first problem found is the one told.
        for (const QString &option : kind.required) {
            if (!parser.isSet(option))
                return Fail(ExitUsage, QStringLiteral("report %1 needs --%2.").arg(arguments.at(1), option));
        }
        if (const QString problem = kind.check(parser); !problem.isEmpty())
            return Fail(ExitUsage, problem);
        if (const QString problem = CheckPaper(parser); !problem.isEmpty())
            return Fail(ExitUsage, problem);
        if (const QString problem = LanguageOptionProblem(parser); !problem.isEmpty())
            return Fail(ExitUsage, problem);
        // Only tells whether there is a file; whether it is a usable database is left to OpenSalon
        // in the run function.
        if (!QFileInfo::exists(arguments.at(2)))
            return Fail(ExitNotFound, QStringLiteral("%1 does not exist.").arg(arguments.at(2)));
        *chosen = &kind;
        return ExitOk;
    }
    // Reached only when no entry had the name, since a match returns from inside the loop.
    return Fail(ExitUsage, QStringLiteral("unknown report %1 (see report --help).").arg(arguments.at(1)));
}

} // namespace

int RunReportCommand(int argc, char *argv[])
{
    // Built by hand from argv because there is no application object yet to ask for the arguments.
    // The program's name stays first, as parse() expects.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("report"), QStringLiteral("the word report"));
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("the report: history or schedule"));
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("the database file"));
    parser.addOptions({
        {QStringLiteral("clients"), QStringLiteral("history: the client ids, joined by \",\"."), QStringLiteral("ids")},
        {QStringLiteral("format"), QStringLiteral("schedule: daily or weekly."), QStringLiteral("format")},
        {QStringLiteral("from"), QStringLiteral("schedule: the first day (yyyy-mm-dd)."), QStringLiteral("date")},
        {QStringLiteral("to"), QStringLiteral("schedule: the last day (yyyy-mm-dd)."), QStringLiteral("date")},
        {QStringLiteral("days"), QStringLiteral("schedule, daily: days a page, 1 to 7."), QStringLiteral("n")},
        {QStringLiteral("step"), QStringLiteral("schedule, daily: minutes a row."), QStringLiteral("minutes")},
        {QStringLiteral("specialist"), QStringLiteral("schedule: only this specialist's appointments."),
         QStringLiteral("id")},
        {QStringLiteral("pdf"), QStringLiteral("the PDF file to write."), QStringLiteral("file")},
        {QStringLiteral("paper"), QStringLiteral("A3, A4, A5, Letter or Legal (the locale's unless given)."),
         QStringLiteral("size")},
        {QStringLiteral("orientation"), QStringLiteral("portrait (unless given) or landscape."),
         QStringLiteral("orientation")},
        {QStringLiteral("language"), QStringLiteral("E (English) or N (Dutch)."), QStringLiteral("code")},
    });
    // parse() reports an error and returns, where process() would end the program itself and needs
    // an application object.
    if (!parser.parse(arguments))
        return Fail(ExitUsage, parser.errorText() + QStringLiteral(" (see report --help)"));
    // Stays null only when help is asked for; that skips the checks, so --help works without a
    // database or any required option.
    const TReportKind *kind = nullptr;
    if (!parser.isSet(QStringLiteral("help"))) {
        if (const int code = CheckArguments(parser, &kind); code != ExitOk)
            return code;
    }

    // The pages are drawn as on screen, with no screen needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform when this object is made, so the variable has to be set before. A
    // platform already chosen in the environment is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltrano-db"));
    // The help waits until now because Qt takes the program's name in the usage line from the
    // application object.
    if (!kind) {
        Say(parser.helpText());
        return ExitOk;
    }
    // Must outlive its use as the current user interface. The guard below is declared later and so
    // runs first, taking the pointer back before console is destroyed, whichever way the report
    // ends.
    TConsoleUiServices console;
    SetUi(&console);
    const auto restoreUi = qScopeGuard([] { SetUi(nullptr); });
    return kind->run(parser.positionalArguments().at(2), parser);
}
