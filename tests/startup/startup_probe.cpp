// SPDX-License-Identifier: GPL-3.0-or-later
// The real program entry with a scripted user: every message box is written
// to standard output (one line: caption, icon, text) and answered with OK,
// so the start-up tests can run the program as separate processes.
#include "startup/Application.h"
#include "support/ScriptedUiServices.h"

#include <cstdio>

namespace {

class TPrintingUiServices : public TScriptedUiServices
{
protected:
    Answer ShowMessage(const Message &message) override
    {
        QString shown = message.text;
        shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        std::printf("MESSAGE\t%s\t%d\t%s\n", qPrintable(message.caption), int(message.icon), qPrintable(shown));
        std::fflush(stdout);
        return TScriptedUiServices::ShowMessage(message);
    }
};

} // namespace

int main(int argc, char **argv)
{
    TPrintingUiServices ui;
    return RunVeltrano(argc, argv);
}
