// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-db: creates and checks Veltrano database files and writes its printouts as PDF.

#include "BackupCommand.h"
#include "ExchangeCommand.h"
#include "ReportCommand.h"
#include "StressCommand.h"
#include "ToolOutput.h"

#include "base/DatabaseAddress.h"
#include "dataadmin/DatabaseCopy.h"
#include "dataadmin/DatabaseSchema.h"
#include "dataadmin/DatabaseUpgrade.h"
#include "dataadmin/DemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
// Runs the commands of veltrano-db and turns their outcome into exit codes that scripts can tell
// apart. main hands report, stress, export and import over with the raw arguments, and parses the
// rest itself before calling the function for the command. Those functions check their arguments
// before they write, do the work through the database helpers, and send results to standard output
// and failures to standard error. Report is the shared way from a database check to an exit code.
// This text is the help's description, so it has to follow changes to commands and codes.
const char *Description =
    "Creates and checks Veltrano database files and writes printouts as PDF.\n"
    "\n"
    "PATH is a database file or a postgresql://user@host:port/dbname address\n"
    "(passwords come from ~/.pgpass, never from the address).\n"
    "\n"
    "Commands:\n"
    "  create PATH             a new, empty database (resource 1, nothing else)\n"
    "  create PATH --demo      a new database holding a small demonstration salon\n"
    "  create PATH --busy      a new database holding a busy salon (10 years)\n"
    "  check PATH              integrity and schema version of a database\n"
    "  copy FROM TO            a salon moved to a new file or an empty server database\n"
    "  backup PATH FILE        a checked copy of the salon in a new file, taken while\n"
    "                          others may go on working (owner-only, 0600)\n"
    "  restore BACKUP FILE     the backup put in place of FILE; FILE as it was is\n"
    "                          kept beside it first; close Veltrano before\n"
    "  upgrade PATH            an older structure version brought up to this one, in\n"
    "                          one transaction (a file is first copied beside itself;\n"
    "                          back a server up with pg_dump first)\n"
    "  export clients|calendar|calendars PATH FILE ...\n"
    "                          clients or specialists as CSV or vCard, appointments\n"
    "                          as iCalendar (see export --help)\n"
    "  import clients PATH FILE [--dry-run]\n"
    "                          clients from CSV or vCard (see import --help)\n"
    "  report KIND PATH ...    a printout as a PDF file (see report --help)\n"
    "  stress PATH ...         changes as the program makes them, and their check\n"
    "                          (see stress --help)\n"
    "\n"
    "Exit codes: 0 done, 1 wrong use, 2 folder or file missing, 3 file exists,\n"
    "4 not a database or damaged, 5 other schema version, 6 other failure;\n"
    "stress --check adds 7, 8 and 9 (see stress --help).";

// Removes the file and whatever SQLite keeps beside it, so no old journal
// is ever played into the new database.
bool RemoveDatabaseFile(const QString &path, QString *error)
{
    // The empty suffix stands for the database file itself, which goes first. Names that do not
    // exist are skipped. The first file that cannot be removed ends the loop, so files before it
    // are already gone by then; error must not be null.
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile file(path + suffix);
        if (file.exists() && !file.remove()) {
            *error = QStringLiteral("%1 cannot be removed: %2").arg(file.fileName(), file.errorString());
            return false;
        }
    }
    return true;
}

// The busy salon's history ends today, as a salon opened ten years ago.
QDate BusyHistoryCentre()
{
    // The date is the middle of the ten years, so five years lie on either side of it. On 29
    // February the result is 28 February, as the year five years back has no leap day.
    return QDate::currentDate().addYears(-5);
}

// Check's answer as an exit code, its message on the way.
int Report(const TDatabaseCheck &check)
{
    // There is no default branch, so a compiler can point out a status added later and not handled
    // here.
    switch (check.Status) {
    case TDatabaseCheck::TStatus::Ok:
        Say(check.Message);
        return ExitOk;
    case TDatabaseCheck::TStatus::Missing:
        return Fail(ExitNotFound, check.Message);
    case TDatabaseCheck::TStatus::NotADatabase:
    case TDatabaseCheck::TStatus::Damaged:
        return Fail(ExitNotADatabase, check.Message);
    case TDatabaseCheck::TStatus::OlderVersion:
    case TDatabaseCheck::TStatus::NewerVersion:
        return Fail(ExitWrongVersion, check.Message);
    // A server that cannot be reached or refuses the login says nothing about the database itself,
    // so these two end as the general failure below and not as "not a database".
    case TDatabaseCheck::TStatus::Unreachable:
    case TDatabaseCheck::TStatus::LoginRefused:
        break;
    }
    return Fail(ExitFailed, check.Message);
}

// On a server the database itself exists already (the server's owner makes
// it); it must be empty, and is left as it was when filling fails.
int CreateOnServer(const QString &address, bool demo, bool busy, int appointments)
{
    QString error;
    if (!CreateDatabase(address, &error))
        return Fail(ExitFailed, error);
    // Without demo or busy neither fill runs and the database stays empty. The caller has ruled
    // out both at once.
    if ((demo && !FillDemoData(address, &error))
        || (busy && !FillBusySalon(address, &error, BusyHistoryCentre(), appointments))) {
        // Dropping the tables makes the server database empty again, so the command can be
        // repeated. If that fails too, its reason is added on a line of its own below the first
        // error, which stays in front.
        QString dropError;
        if (!DropSalonTables(address, &dropError))
            error += QLatin1Char('\n') + dropError;
        return Fail(ExitFailed, error);
    }
    Say(CheckDatabase(address).Message);
    return ExitOk;
}

// The options are checked first and then the target, so a wrong call ends before a file is removed
// or created.
int Create(const QString &path, const QCommandLineParser &parser)
{
    const bool demo = parser.isSet(QStringLiteral("demo"));
    const bool busy = parser.isSet(QStringLiteral("busy"));
    if (demo && busy)
        return Fail(ExitUsage, QStringLiteral("choose --demo or --busy, not both."));
    // Starts as true because toInt sets it only when the option is given. A text such as "12x" or
    // a number too large for int makes it false; 0 is accepted.
    bool countOk = true;
    const int appointments = parser.isSet(QStringLiteral("appointments"))
                                 ? parser.value(QStringLiteral("appointments")).toInt(&countOk)
                                 : 200000;
    if (!countOk || appointments < 0)
        return Fail(ExitUsage, QStringLiteral("--appointments needs a whole number of 0 or more."));

    // A server address has no folder or file to look at, so it leaves before the file checks, and
    // --force plays no part there.
    if (IsServerAddress(path))
        return CreateOnServer(path, demo, busy, appointments);
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return Fail(ExitNotFound, QStringLiteral("the folder %1 does not exist.").arg(info.absolutePath()));
    // Tested before --force is looked at, so that option cannot put a database in the place of a
    // folder.
    if (info.isDir())
        return Fail(ExitFileExists, QStringLiteral("%1 is a folder.").arg(path));
    if (info.exists() && !parser.isSet(QStringLiteral("force")))
        return Fail(ExitFileExists,
                    QStringLiteral("%1 already exists; add --force to replace it.").arg(path));
    QString error;
    // Reached with an existing file only when --force was given. The old file is removed before
    // the new one is made, so a later failure does not bring it back.
    if (info.exists() && !RemoveDatabaseFile(path, &error))
        return Fail(ExitFailed, error);
    if (!CreateDatabase(path, &error))
        return Fail(ExitFailed, error);
    if ((demo && !FillDemoData(path, &error))
        || (busy && !FillBusySalon(path, &error, BusyHistoryCentre(), appointments))) {
        // A half-filled database is not left behind, where it could pass for a finished one and
        // would block the next create without --force.
        QFile::remove(path);
        return Fail(ExitFailed, error);
    }
    Say(CheckDatabase(path).Message);
    return ExitOk;
}

int Check(const QString &path)
{
    return Report(CheckDatabase(path));
}

int Upgrade(const QString &path)
{
    const TDatabaseCheck check = CheckDatabaseStructure(path);
    // Only a sound database of this version or an older one goes on. Other answers, such as a
    // newer version or a damaged file, are reported with their own exit code and nothing is
    // touched.
    if (!check.IsOk() && check.Status != TDatabaseCheck::TStatus::OlderVersion)
        return Report(check);
    // A database that is up to date gets an empty result without a call to UpgradeDatabase, and
    // leaves by the "nothing to do" branch below.
    const TDatabaseUpgrade upgrade = check.IsOk() ? TDatabaseUpgrade() : UpgradeDatabase(path);
    // The error is looked at before Done, so a failed upgrade is not mistaken for one that had
    // nothing to do.
    if (!upgrade.Error.isEmpty())
        return Fail(ExitFailed, QStringLiteral("%1 could not be upgraded; nothing has been changed: %2")
                                    .arg(DatabaseDisplayName(path), upgrade.Error));
    if (!upgrade.Done) {
        Say(QStringLiteral("%1 has structure version %2 already; nothing to do.")
                .arg(DatabaseDisplayName(path))
                .arg(DatabaseSchemaVersion));
        return ExitOk;
    }
    QString message = QStringLiteral("%1 upgraded from structure version %2 to %3.")
                          .arg(DatabaseDisplayName(path))
                          .arg(upgrade.From)
                          .arg(DatabaseSchemaVersion);
    // The backup and the list of unlinked appointments are mentioned only when there are any.
    if (!upgrade.Backup.isEmpty())
        message += QStringLiteral(" The file as it was is kept as %1.").arg(upgrade.Backup);
    if (!upgrade.Unlinked.isEmpty())
        message += QStringLiteral("\nKept as they were, though the database now refuses such appointments:\n")
                   + DescribeUnlinked(upgrade.Unlinked);
    Say(message);
    // The database is checked once more after the upgrade, and that answer decides the exit code.
    return Report(CheckDatabase(path));
}

int Copy(const QString &from, const QString &to)
{
    // Only a file target is tested here, and there is no option to overwrite it. This also stops a
    // copy of a file onto itself. Whether a server database can take the copy is left to
    // CopySalon.
    if (!IsServerAddress(to) && QFileInfo::exists(to))
        return Fail(ExitFileExists, QStringLiteral("%1 already exists; copy makes a new file.").arg(to));
    QString report;
    QString error;
    if (!CopySalon(from, to, &report, &error))
        return Fail(ExitFailed, error);
    Say(QStringLiteral("%1 copied to %2:\n%3").arg(DatabaseDisplayName(from), DatabaseDisplayName(to), report));
    return ExitOk;
}
} // namespace

int main(int argc, char *argv[])
{
    // Installed before an application object exists, so that Qt's remarks during start-up are
    // silenced as well.
    KeepQtQuiet();
    // These commands are picked out by the first argument, before this function makes its
    // application object and parser: a process may hold one QCoreApplication, and the parser below
    // would reject options it does not know. The argc test keeps argv[1] from being read when no
    // command was given.
    if (argc > 1 && qstrcmp(argv[1], "report") == 0)
        return RunReportCommand(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "stress") == 0)
        return RunStressCommand(argc, argv);
    if (argc > 1 && (qstrcmp(argv[1], "export") == 0 || qstrcmp(argv[1], "import") == 0))
        return RunExchangeCommand(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltrano-db"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create or check"));
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("the database file"));
    parser.addOptions({
        {QStringLiteral("demo"), QStringLiteral("create: fill in a small demonstration salon.")},
        {QStringLiteral("busy"), QStringLiteral("create: fill in a busy salon, for measurements.")},
        {QStringLiteral("appointments"), QStringLiteral("create --busy: number of appointments (200000)."),
         QStringLiteral("count")},
        {QStringLiteral("force"), QStringLiteral("create: replace an existing file.")},
    });
    // The test asks whether there is a code, not whether it is zero. After --help the code is
    // ExitOk, which is 0, and the run still ends here.
    if (const auto answered = ParseOrAnswer(parser, QCoreApplication::arguments(), QStringLiteral("--help")))
        return *answered;
    const QStringList arguments = parser.positionalArguments();
    // The commands with two operands are matched before the count test below, which accepts
    // exactly one operand after the command.
    if (arguments.size() == 3 && arguments[0] == QLatin1String("copy"))
        return Copy(arguments[1], arguments[2]);
    if (arguments.size() == 3 && arguments[0] == QLatin1String("backup"))
        return RunBackup(arguments[1], arguments[2]);
    if (arguments.size() == 3 && arguments[0] == QLatin1String("restore"))
        return RunRestore(arguments[1], arguments[2]);
    if (arguments.size() != 2)
        return Fail(ExitUsage, QStringLiteral("expected a command and a file (see --help)."));
    // create is the one command here that gets the parser, as the options declared above are its
    // own.
    if (arguments[0] == QLatin1String("create"))
        return Create(arguments[1], parser);
    if (arguments[0] == QLatin1String("check"))
        return Check(arguments[1]);
    if (arguments[0] == QLatin1String("upgrade"))
        return Upgrade(arguments[1]);
    return Fail(ExitUsage, QStringLiteral("unknown command %1 (see --help).").arg(arguments[0]));
}
