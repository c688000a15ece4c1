#include "ReportCommand.h"

#include "ToolOutput.h"
#include "ToolSalon.h"

#include "data/DataModule.h"
#include "extras/reportClientHistory.h"
#include "mainwindow/formMain.h"
#include "startup/Catalogue.h"
#include "startup/UiServices.h"
#include "widgets/PagePrinting.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScopeGuard>

namespace {

const char *Description =
    "Writes a printout of a Veltrano database as a PDF file.\n"
    "\n"
    "Reports:\n"
    "  history DBFILE --clients 3,9,17 --pdf OUT.pdf [--language E|N]\n"
    "                          the client history of the given clients\n"
    "\n"
    "The language is the workstation's unless --language is given; the salon's\n"
    "name and terms come from the database.";

// --language when given, else empty: the workstation's language.
QString LanguageOption(const QCommandLineParser &parser)
{
    return parser.isSet(QStringLiteral("language")) ? parser.value(QStringLiteral("language")) : QString();
}

int WriteDocument(const TPageSource &document, const QString &out)
{
    QString error;
    if (!WritePdf(document, out, &error))
        return Fail(ExitFailed, error);
    Say(QStringLiteral("%1: %2 page(s).").arg(out).arg(document.PageCount()));
    return ExitOk;
}

// The ids of --clients: whole numbers above 0 joined by ","; empty when it holds anything else.
QList<int> ClientIds(const QCommandLineParser &parser)
{
    QList<int> ids;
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
    QVariantList values;
    for (int id : ids)
        values.append(id);
    TSalon salon;
    if (const int code = OpenSalon(path, LanguageOption(parser), salon); code != ExitOk)
        return code;
    TDataSet &history = salon.data->ClientHistory;
    if (!history.SetFilter(TMain::HistoryCondition(ids), values) || !history.Open())
        return ExitFailed;
    TrepClientHistory report(*salon.data);
    return WriteDocument(report.Prepare(), parser.value(QStringLiteral("pdf")));
}

struct TReportKind
{
    const char *name;
    QStringList required;
    // What is wrong with the report's options; empty when nothing.
    QString (*check)(const QCommandLineParser &parser);
    int (*run)(const QString &path, const QCommandLineParser &parser);
};

const QList<TReportKind> &Reports()
{
    static const QList<TReportKind> reports = {
        {"history", {QStringLiteral("clients"), QStringLiteral("pdf")}, CheckHistory, ReportHistory},
    };
    return reports;
}

// Everything the arguments alone can tell, before any window system is asked for.
int CheckArguments(const QCommandLineParser &parser, const TReportKind **chosen)
{
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 3)
        return Fail(ExitUsage, QStringLiteral("expected: report KIND DBFILE (see report --help)."));
    for (const TReportKind &kind : Reports()) {
        if (arguments.at(1) != QLatin1String(kind.name))
            continue;
        for (const QString &option : kind.required) {
            if (!parser.isSet(option))
                return Fail(ExitUsage, QStringLiteral("report %1 needs --%2.").arg(arguments.at(1), option));
        }
        if (const QString problem = kind.check(parser); !problem.isEmpty())
            return Fail(ExitUsage, problem);
        const QString language = parser.value(QStringLiteral("language"));
        if (parser.isSet(QStringLiteral("language")) && language != QLatin1String("E") && language != QLatin1String("N"))
            return Fail(ExitUsage, QStringLiteral("--language takes E or N."));
        if (!QFileInfo::exists(arguments.at(2)))
            return Fail(ExitNotFound, QStringLiteral("%1 does not exist.").arg(arguments.at(2)));
        *chosen = &kind;
        return ExitOk;
    }
    return Fail(ExitUsage, QStringLiteral("unknown report %1 (see report --help).").arg(arguments.at(1)));
}

} // namespace

int RunReportCommand(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("report"), QStringLiteral("the word report"));
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("the report: history"));
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("the database file"));
    parser.addOptions({
        {QStringLiteral("clients"), QStringLiteral("history: the client ids, joined by \",\"."), QStringLiteral("ids")},
        {QStringLiteral("pdf"), QStringLiteral("the PDF file to write."), QStringLiteral("file")},
        {QStringLiteral("language"), QStringLiteral("E (English) or N (Dutch)."), QStringLiteral("code")},
    });
    if (!parser.parse(arguments))
        return Fail(ExitUsage, parser.errorText() + QStringLiteral(" (see report --help)"));
    const TReportKind *kind = nullptr;
    if (!parser.isSet(QStringLiteral("help"))) {
        if (const int code = CheckArguments(parser, &kind); code != ExitOk)
            return code;
    }

    // The pages are drawn as on screen, with no screen needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltrano-db"));
    if (!kind) {
        Say(parser.helpText());
        return ExitOk;
    }
    TConsoleUiServices console;
    SetUi(&console);
    const auto restoreUi = qScopeGuard([] { SetUi(nullptr); });
    return kind->run(parser.positionalArguments().at(2), parser);
}
