// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DataModule.h"
#include "base/UiServices.h"

#include <QCommandLineParser>
#include <QTemporaryDir>

#include <memory>

// The program's questions and messages, answered on the console: every
// message is printed to standard error; questions get the answer chosen at
// construction.
class TConsoleUiServices : public TUiServices
{
public:
    explicit TConsoleUiServices(Answer answerToQuestions = Answer::Cancel) : m_answer(answerToQuestions) {}

    void Beep() override {}
    QString OpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString SaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    bool PrinterSetup(QPrinter &) override { return false; }
    bool PrintDialog(QPrinter &) override { return false; }
    bool OpenUrl(const QUrl &) override { return false; }
    QPixmap GrabScreen(const QRect &) override { return {}; }

    // The messages (not questions) shown since the last call, and forgets them.
    QStringList TakeMessages() { return std::exchange(m_messages, {}); }

protected:
    Answer ShowMessage(const Message &message) override;

private:
    Answer m_answer;
    QStringList m_messages;
};

// A salon database opened through the data module, as the program opens it.
struct TSalon
{
    std::unique_ptr<TDataModule1> data;
    QTemporaryDir store;
};

// --language as given: "E", "N", or empty when not given.
QString LanguageOption(const QCommandLineParser &parser);
// The usage error of a --language other than E or N; empty when none.
QString LanguageOptionProblem(const QCommandLineParser &parser);

// Texts in language: "E", "N", or empty for the workstation's.
void UseToolLanguage(const QString &language);

// The salon's own terms (or the language's defaults) for the texts.
void UseSalonTerms(QSqlDatabase &db);

// Checks and opens the database at path with this tool's own machine store,
// so the workstation's settings are not changed and its database file is
// not the one opened; its print margins, print scales and planner days and
// step are taken over.
// language is "E", "N" or empty for the workstation's. Returns the tool's
// exit code; on failure the reason has been printed.
int OpenSalon(const QString &path, const QString &language, TSalon &salon);
