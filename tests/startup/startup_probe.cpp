// The real program entry with a scripted user: every message box is written
// to standard output (one line: caption, icon, text) and answered with OK,
// so the start-up tests can run the program as separate processes.
#include "startup/Application.h"
#include "support/ScriptedUiServices.h"

#include <cstdio>

namespace {

class TPrintingUiServices : public TScriptedUiServices
{
public:
    Answer MessageBox(const QString &caption, const QString &text, Icon icon,
                      Buttons buttons) override
    {
        QString shown = text;
        shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        std::printf("MESSAGE\t%s\t%d\t%s\n", qPrintable(caption), int(icon), qPrintable(shown));
        std::fflush(stdout);
        return TScriptedUiServices::MessageBox(caption, text, icon, buttons);
    }
};

} // namespace

int main(int argc, char **argv)
{
    TPrintingUiServices ui;
    return RunVeltrano(argc, argv);
}
