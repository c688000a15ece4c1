// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolSalon.h"

#include "ToolOutput.h"

#include "base/Catalogue.h"
#include "base/DatabaseAddress.h"
#include "base/LanguageChoice.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "dataadmin/DatabaseSchema.h"

#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>

// Opens a salon database for the command-line tool and lets the program's messages, language and
// terms work without a window. OpenSalon sets the language, checks the database, moves the machine
// settings into a temporary folder and then opens the data module, with the outcome as an exit
// code. That order matters, since the workstation's settings can be read only before the move.
// Messages raised on the way are printed and kept until they are taken.
TUiServices::Answer TConsoleUiServices::ShowMessage(const Message &message)
{
    // A question with just an OK button leaves nothing to choose, so it is printed and kept like a
    // message.
    if (message.icon == Icon::Question && message.buttons != Buttons::Ok)
        return m_answer;
    m_messages.append(message.text);
    // Called for its printing; the exit code it returns is dropped here.
    Fail(ExitFailed, message.text);
    return Answer::Cancel;
}

QString LanguageOption(const QCommandLineParser &parser)
{
    return parser.isSet(QStringLiteral("language")) ? parser.value(QStringLiteral("language")) : QString();
}

QString LanguageOptionProblem(const QCommandLineParser &parser)
{
    const QString language = LanguageOption(parser);
    return parser.isSet(QStringLiteral("language")) && language != QLatin1String("E") && language != QLatin1String("N")
               ? QStringLiteral("--language takes E or N.")
               : QString();
}

void UseToolLanguage(const QString &language)
{
    // A code other than E or N, including an empty one, falls back to the system's regional
    // language.
    const QString code = language.isEmpty() ? ReadRegistryValue(QStringLiteral("Language")) : language;
    SetLanguageCode(code == QLatin1String("E") || code == QLatin1String("N") ? code
                                                                              : RegionalLanguageCode(QLocale::system()));
}

void UseSalonTerms(QSqlDatabase &db)
{
    // The number of a term is its place in TermKeys and also its distance from
    // Txt::DefaultTreatment, so both lists must keep the same order. A failed query, a missing row
    // and a blank value all lead to the default text.
    for (int term = 0; term < TermKeys().size(); ++term) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT Value FROM Settings WHERE Setting = ?"));
        query.addBindValue(TermKeys().at(term));
        const QString stored = query.exec() && query.next() ? query.value(0).toString().trimmed() : QString();
        SetTerm(Term(term), stored.isEmpty() ? GetText(Txt::DefaultTreatment + term) : stored);
    }
}

int OpenSalon(const QString &path, const QString &language, TSalon &salon)
{
    UseToolLanguage(language);

    const TDatabaseCheck check = CheckDatabaseForReading(path);
    switch (check.Status) {
    case TDatabaseCheck::TStatus::Ok:
        break;
    case TDatabaseCheck::TStatus::Missing:
        return Fail(ExitNotFound, check.Message);
    case TDatabaseCheck::TStatus::OlderVersion:
    case TDatabaseCheck::TStatus::NewerVersion:
        return Fail(ExitWrongVersion, check.Message);
    default:
        return Fail(ExitNotADatabase, check.Message);
    }
    if (!salon.store.isValid())
        return Fail(ExitFailed, QStringLiteral("no temporary folder: %1").arg(salon.store.errorString()));
    // This computer's print and planner preferences, as the window reads
    // them, so the tool's pages are the preview's.
    static const char *const preferences[] = {"LMARGIN", "RMARGIN", "TMARGIN", "BMARGIN", "HEAD_SCALR",
                                              "DESC_SCALR", "APPDAYS", "GRANUL"};
    // Read only where there is a store: the tool makes none on this computer.
    QList<QPair<QString, QString>> kept;
    // Read before the environment variable below is set, while the workstation's own store is
    // still the one in use.
    for (const char *key : preferences) {
        if (QFileInfo::exists(MachineStorePath()))
            kept.append({QString::fromLatin1(key), ReadRegistryValue(QString::fromLatin1(key))});
    }
    qputenv("VELTRANO_MACHINE_SETTINGS", QFile::encodeName(salon.store.filePath(QStringLiteral("machine.ini"))));
    // Empty values are not written, so those preferences stay unset in the temporary store.
    for (const auto &[key, value] : std::as_const(kept)) {
        if (!value.isEmpty())
            WriteRegistryValue(key, value);
    }
    // A server address is kept as it is; absoluteFilePath would turn it into a path below the
    // current folder.
    WriteRegistryValue(QStringLiteral("DBFILE"), IsServerAddress(path) ? path : QFileInfo(path).absoluteFilePath());
    salon.data = std::make_unique<TDataModule1>();
    if (!salon.data->Open())
        return ExitFailed;
    for (int term = 0; term < TermKeys().size(); ++term)
        SetTerm(Term(term), salon.data->GetSetting(TermKeys().at(term)));
    return ExitOk;
}
