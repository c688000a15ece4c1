// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeCommand.h"

#include "ToolOutput.h"
#include "ToolSalon.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "data/CalendarExport.h"
#include "data/ClientExchange.h"
#include "data/ImportReport.h"
#include "data/PeopleFile.h"
#include "dataadmin/DatabaseFile.h"
#include "dataadmin/DatabaseSchema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace
{
// Moves clients, specialists and appointments between a database and exchange files.
// RunExchangeCommand parses the options, picks a function by the first two words and gives it the
// database and the file or folder. That function refuses wrong option values first, opens the
// database through OpenChecked and leaves the reading and writing to the data functions; its exit
// code becomes that of the program. An import is planned in full before anything is stored, so a
// dry run and a real one share the same plan. The text below is the help's description.
const char *Description =
    "Clients and specialists in and out of a Veltrano database.\n"
    "\n"
    "  export clients PATH FILE [--specialists]\n"
    "                          every client (or specialist) into FILE: vCard when it\n"
    "                          ends in .vcf, else CSV (UTF-8, a header row; \";\" between\n"
    "                          fields where numbers have a decimal comma, else \",\")\n"
    "  import clients PATH FILE [--dry-run] [--columns FIELD,FIELD,...] [--language E|N]\n"
    "                          clients from a CSV or vCard file; a client already\n"
    "                          stored (same name, and a telephone number or e-mail\n"
    "                          address in common) only gets what it lacks. --dry-run\n"
    "                          tells what would be added, merged and refused, and why,\n"
    "                          and changes nothing. --columns names the field of each\n"
    "                          CSV column (- for none) instead of the header row.\n"
    "                          The report is in the workstation's language unless\n"
    "                          --language is given.\n"
    "  export calendar PATH FILE --from DATE --to DATE [--specialist ID] [--notes]\n"
    "                          the appointments of those days as an iCalendar file\n"
    "                          (.ics) in this computer's time zone; all specialists\n"
    "                          unless one is given; notes only with --notes (they may\n"
    "                          hold health details)\n"
    "  export calendars PATH FOLDER --from DATE --to DATE [--notes]\n"
    "                          one iCalendar file per specialist in FOLDER, named\n"
    "                          after the specialist; unchanged files are left alone\n"
    "\n"
    "Fields: lastname firstname initials prefix title birthday tel_private\n"
    "fax_private tel_work fax_work mobile email website address city zip state\n"
    "country note points.";

// The database, checked to be a Veltrano database of this version.
int OpenChecked(const QString &path, std::unique_ptr<TDatabaseFile> *file)
{
    // The structure is checked by path before the file is opened for use. When this check fails
    // *file stays untouched; when the opening below fails it holds a database that is not open.
    // Callers therefore return at once on any code but ExitOk.
    const TDatabaseCheck check = CheckDatabaseStructure(path);
    // Both a newer and an older version give ExitWrongVersion; whatever else the check rejects
    // gives ExitNotADatabase.
    if (!check.IsOk())
        return Fail(check.Status == TDatabaseCheck::TStatus::NewerVersion || check.Status == TDatabaseCheck::TStatus::OlderVersion
                        ? ExitWrongVersion
                        : ExitNotADatabase,
                    check.Message);
    *file = std::make_unique<TDatabaseFile>(path);
    if (!(*file)->IsOpen())
        return Fail(ExitFailed, (*file)->Error());
    return ExitOk;
}

int ExportClients(const QString &path, const QString &out, bool specialists)
{
    std::unique_ptr<TDatabaseFile> file;
    // Relies on ExitOk being 0: any other code is true here and ends the command, the message
    // having been given by OpenChecked.
    if (const int code = OpenChecked(path, &file))
        return code;
    int count = 0;
    QString error;
    if (!ExportPeople(file->Db(), specialists ? TPersonKind::Specialists : TPersonKind::Clients, out, &count, &error))
        return Fail(ExitFailed, error);
    Say(QStringLiteral("%1: %2 %3.").arg(out).arg(count).arg(specialists ? QStringLiteral("specialists") : QStringLiteral("clients")));
    return ExitOk;
}

// --columns as field numbers; false when a name is no field.
bool ReadColumns(const QString &option, QList<int> *columns)
{
    // "lastname,-,mobile" appends the number of lastname, -1 and the number of mobile, so the
    // position in the list is the position of the CSV column.
    for (const QString &name : option.split(QLatin1Char(','))) {
        const int field = name.trimmed() == QLatin1String("-") ? -1 : PersonFieldForHeader(name.trimmed());
        // -1 is legitimate for "-" alone; a negative number for any other name means an unknown
        // field. The names before it have been appended by then, so the list is of no use after
        // false.
        if (field < 0 && name.trimmed() != QLatin1String("-"))
            return false;
        columns->append(field);
    }
    return true;
}

int ImportClients(const QString &path, const QString &in, const QCommandLineParser &parser)
{
    if (const QString problem = LanguageOptionProblem(parser); !problem.isEmpty())
        return Fail(ExitUsage, problem);
    // Comes after the check of --language and before the first GetText, so that the report is in
    // the chosen language.
    UseToolLanguage(LanguageOption(parser));
    TPeopleSource source;
    QString error;
    if (!ReadPeopleFile(in, &source, &error))
        return Fail(QFileInfo::exists(in) ? ExitFailed : ExitNotFound, error);
    // ReadColumns appends, so the columns found by the reader are cleared first; otherwise the
    // given names would land behind them. Only CSV has columns, so the option is refused with a
    // vCard file.
    if (parser.isSet(QStringLiteral("columns"))) {
        source.Columns.clear();
        if (source.Format != TPeopleFormat::Csv || !ReadColumns(parser.value(QStringLiteral("columns")), &source.Columns))
            return Fail(ExitUsage, QStringLiteral("--columns needs field names or - for each CSV column (see --help)."));
    }
    std::unique_ptr<TDatabaseFile> file;
    if (const int code = OpenChecked(path, &file))
        return code;
    // Needs the open database and must come before the report texts are made.
    UseSalonTerms(file->Db());
    TImportPlan plan;
    // People() is asked here, after --columns may have replaced the field numbers, so the plan is
    // built with the replaced ones.
    if (!PlanImport(file->Db(), source.People(), &plan, &error))
        return Fail(ExitFailed, error);
    // The dry run leaves before ApplyImport and reports on the very plan a real import would
    // apply.
    if (parser.isSet(QStringLiteral("dry-run"))) {
        Say(GetText(Txt::DryRunNothingStored).arg(ImportReport(plan)));
        return ExitOk;
    }
    if (!ApplyImport(file->Db(), plan, &error))
        return Fail(ExitFailed, GetText(Txt::NothingImported).arg(error));
    // Reports the plan again, not a fresh count; it is reached only when ApplyImport succeeded.
    Say(GetText(Txt::Imported).arg(ImportReport(plan)));
    return ExitOk;
}
// --from and --to as dates, from on or before to.
bool ReadRange(const QCommandLineParser &parser, QDate *from, QDate *to)
{
    *from = QDate::fromString(parser.value(QStringLiteral("from")), Qt::ISODate);
    *to = QDate::fromString(parser.value(QStringLiteral("to")), Qt::ISODate);
    // A missing option reads as an empty string and so as an invalid date, which makes both
    // options required without a separate test. Equal dates pass: that is a range of one day.
    return from->isValid() && to->isValid() && *from <= *to;
}

int ExportCalendars(const QString &path, const QString &out, bool perSpecialist, const QCommandLineParser &parser)
{
    QDate from;
    QDate to;
    if (!ReadRange(parser, &from, &to))
        return Fail(ExitUsage, QStringLiteral("--from and --to need dates like 2026-03-01, --from not after --to."));
    // Starts true because toLongLong sets it only when the option is given. Without the option the
    // id is 0, which stands for all specialists.
    bool idOk = true;
    const qint64 specialist = parser.isSet(QStringLiteral("specialist"))
                                  ? parser.value(QStringLiteral("specialist")).toLongLong(&idOk)
                                  : 0;
    if (!idOk || specialist < 0)
        return Fail(ExitUsage, QStringLiteral("--specialist needs the id of a specialist."));
    const bool notes = parser.isSet(QStringLiteral("notes"));
    // The folder has to exist beforehand; it is not made here. For a single calendar the same
    // argument is a file name and is not tested.
    if (perSpecialist && !QFileInfo(out).isDir())
        return Fail(ExitNotFound, QStringLiteral("the folder %1 does not exist.").arg(out));
    std::unique_ptr<TDatabaseFile> file;
    if (const int code = OpenChecked(path, &file))
        return code;
    QString error;
    int count = 0;
    if (!perSpecialist) {
        if (!ExportCalendar(file->Db(), out, from, to, specialist, notes, &count, &error))
            return Fail(ExitFailed, error);
        Say(QStringLiteral("%1: %2 appointments.").arg(out).arg(count));
        return ExitOk;
    }
    QList<TSpecialistCalendar> calendars;
    if (!ReadSpecialistCalendars(file->Db(), &calendars, &error))
        return Fail(ExitFailed, error);
    // Each calendar brings its own id and file name. The first failure ends the loop, and the
    // files written before it stay in the folder.
    for (const TSpecialistCalendar &calendar : calendars) {
        const QString target = QDir(out).filePath(calendar.FileName);
        if (!ExportCalendar(file->Db(), target, from, to, calendar.SpecialistId, notes, &count, &error))
            return Fail(ExitFailed, error);
        Say(QStringLiteral("%1: %2 appointments.").arg(target).arg(count));
    }
    return ExitOk;
}
} // namespace

int RunExchangeCommand(int argc, char *argv[])
{
    // Must exist before QCoreApplication::arguments() is read below. The core application is
    // enough, as nothing here draws.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltrano-db"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("specialists"), QStringLiteral("export clients: the specialists instead.")},
        {QStringLiteral("dry-run"), QStringLiteral("import: tell what would happen, store nothing.")},
        {QStringLiteral("columns"), QStringLiteral("import: the field of each CSV column."), QStringLiteral("fields")},
        {QStringLiteral("from"), QStringLiteral("export calendar: the first day."), QStringLiteral("date")},
        {QStringLiteral("to"), QStringLiteral("export calendar: the last day."), QStringLiteral("date")},
        {QStringLiteral("specialist"), QStringLiteral("export calendar: one specialist's only."), QStringLiteral("id")},
        {QStringLiteral("notes"), QStringLiteral("export calendar: the appointments' notes too.")},
        {QStringLiteral("language"), QStringLiteral("import: the report in E (English) or N (Dutch)."),
         QStringLiteral("code")},
    });
    // A value means that the parser has settled the matter, and it is the exit code; an empty
    // result means go on.
    if (const auto answered = ParseOrAnswer(parser, QCoreApplication::arguments(), QStringLiteral("--help")))
        return *answered;
    const QStringList arguments = parser.positionalArguments();
    // The command words count too: "export clients PATH FILE" makes four, with the database at
    // index 2 and the file or folder at index 3.
    if (arguments.size() != 4)
        return Fail(ExitUsage, QStringLiteral("expected export|import, what, a database and a file (see --help)."));
    if (arguments[0] == QLatin1String("export") && arguments[1] == QLatin1String("clients"))
        return ExportClients(arguments[2], arguments[3], parser.isSet(QStringLiteral("specialists")));
    if (arguments[0] == QLatin1String("export") && arguments[1] == QLatin1String("calendar"))
        return ExportCalendars(arguments[2], arguments[3], false, parser);
    if (arguments[0] == QLatin1String("export") && arguments[1] == QLatin1String("calendars"))
        return ExportCalendars(arguments[2], arguments[3], true, parser);
    if (arguments[0] == QLatin1String("import") && arguments[1] == QLatin1String("clients"))
        return ImportClients(arguments[2], arguments[3], parser);
    return Fail(ExitUsage, QStringLiteral("unknown command %1 %2 (see --help).").arg(arguments[0], arguments[1]));
}
