// SPDX-License-Identifier: GPL-3.0-or-later
#include "StressCommand.h"

#include "ToolOutput.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>

namespace
{
// Shown by --help. The exit codes stand here as plain digits, so a change to the Exit constants
// must be repeated in this text.
const char *Description =
    "Changes a Veltrano database as the program does, as fast as it can, and\n"
    "checks a database against what such a run was told is stored.\n"
    "\n"
    "  stress DBFILE --seconds N [--seed S] [--log FILE]\n"
    "        books, moves, changes and deletes appointments, now and then adds or\n"
    "        drops a client or changes card points, with the record rules on\n"
    "        (AUTO_BONUS is switched on). Each change is written to the log before\n"
    "        it starts and settled there (ok or fail) before the next one. Several\n"
    "        runs may share one database and one log. Exit 0 when every change was\n"
    "        stored, 6 when any was refused.\n"
    "  stress DBFILE --check --log FILE\n"
    "        every acknowledged change present, nothing stored twice, card points\n"
    "        as the rules give, file intact. A change under way when a run was\n"
    "        stopped may be stored or not, but never half.\n"
    "\n"
    "Exit codes of --check: 0 all well, 4 damaged, 7 a change missing or\n"
    "different, 8 a row stored twice, 9 card points wrong.";
} // namespace

// Serves both modes. Options are checked here, so RunStress gets a positive number of seconds and
// CheckStress a log path that is not empty.
int RunStressCommand(int argc, char *argv[])
{
    // Must exist before QCoreApplication::arguments() is called below.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltrano-db"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("seconds"), QStringLiteral("how long to run."), QStringLiteral("N")},
        {QStringLiteral("seed"), QStringLiteral("seed of the choice of changes (a random one)."), QStringLiteral("S")},
        {QStringLiteral("log"), QStringLiteral("the log of changes."), QStringLiteral("FILE")},
        {QStringLiteral("check"), QStringLiteral("check the database against the log.")},
    });
    QStringList arguments = QCoreApplication::arguments();
    // Drops the word "stress", which the parser would otherwise count as a positional argument:
    // "veltrano-db stress a.db --check" becomes "veltrano-db a.db --check". The caller must have
    // made sure that the word is there.
    arguments.removeAt(1);
    // A value here is an exit code and ends the command; without one, parsing goes on.
    if (const auto answered = ParseOrAnswer(parser, arguments, QStringLiteral("stress --help")))
        return *answered;
    if (parser.positionalArguments().size() != 1)
        return Fail(ExitUsage, QStringLiteral("expected: stress DBFILE (see stress --help)."));
    const QString path = parser.positionalArguments().first();
    const QString log = parser.value(QStringLiteral("log"));
    // Comes before the test of --seconds, which a check does not need. With --check, --seconds and
    // --seed are ignored.
    if (parser.isSet(QStringLiteral("check"))) {
        if (log.isEmpty())
            return Fail(ExitUsage, QStringLiteral("--check needs --log FILE."));
        return CheckStress(path, log);
    }
    bool ok = false;
    // A missing --seconds gives empty text, which fails the conversion and is refused along with 0
    // and negative numbers.
    const int seconds = parser.value(QStringLiteral("seconds")).toInt(&ok);
    if (!ok || seconds <= 0)
        return Fail(ExitUsage, QStringLiteral("--seconds needs a whole number above 0."));
    // The random seed stands unless --seed replaces it. Given values must fit 32 bits without a
    // sign, 0 to 4294967295.
    quint32 seed = QRandomGenerator::system()->generate();
    if (parser.isSet(QStringLiteral("seed"))) {
        seed = parser.value(QStringLiteral("seed")).toUInt(&ok);
        if (!ok)
            return Fail(ExitUsage, QStringLiteral("--seed needs a whole number of 0 or more."));
    }
    // Unlike with --check, the log path may be empty here.
    return RunStress(path, seconds, seed, log);
}
