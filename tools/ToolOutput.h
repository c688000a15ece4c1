// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QtGlobal>

#include <optional>

// Exit codes of veltrano-db, so scripts can tell the failures apart.
enum TExitCode {
    ExitOk = 0,
    ExitUsage = 1,
    ExitNotFound = 2,      // the folder to create in, or the file to read, is missing
    ExitFileExists = 3,    // create without --force on an existing file
    ExitNotADatabase = 4,  // not a (Veltrano) database, or a damaged one
    ExitWrongVersion = 5,  // a schema version this program does not read
    ExitFailed = 6,        // anything else: no permission, disk full, ...
    ExitCheckMissing = 7,  // stress --check: an acknowledged change is not stored as acknowledged
    ExitCheckDuplicate = 8, // stress --check: a row is stored twice
    ExitCheckPoints = 9,   // stress --check: card points differ from what the rules give
};

inline int Fail(int code, const QString &message)
{
    QTextStream(stderr) << "veltrano-db: " << message << Qt::endl;
    return code;
}

inline void Say(const QString &message)
{
    QTextStream(stdout) << message << Qt::endl;
}

// Qt's own notes ("QStandardPaths: XDG_RUNTIME_DIR not set", font and
// platform remarks) are not the tool's words: scripts read standard error.
// A critical failure of Qt still reaches it, in the tool's voice.
inline void KeepQtQuiet()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            QTextStream(stderr) << "veltrano-db: " << message << Qt::endl;
    });
}

// Parses a command's options; gives the exit code when the run ends here
// (its help shown, or a usage error named), nothing when there is work to do.
inline std::optional<int> ParseOrAnswer(QCommandLineParser &parser, const QStringList &arguments,
                                        const QString &helpCommand)
{
    if (!parser.parse(arguments))
        return Fail(ExitUsage, parser.errorText() + QStringLiteral(" (see %1)").arg(helpCommand));
    if (parser.isSet(QStringLiteral("help"))) {
        Say(parser.helpText());
        return ExitOk;
    }
    return std::nullopt;
}
