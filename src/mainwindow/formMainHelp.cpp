// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formMain.h"

#include "extras/aboutbox1.h"
#include "extras/winslhlp.h"

namespace {

// A new help window beside the main window; it stays until the main window goes.
TWinSlHelp *OpenHelpBeside(QWidget &main)
{
    auto *help = new TWinSlHelp(&main);
    help->ShowBeside(main);
    return help;
}

} // namespace

void TMain::o1Click()
{
    OpenHelpBeside(*this);
}

// Veltrano has no web site to send the salon to: its support is the help
// window's Support topic, there without a connection.
void TMain::N01Click()
{
    OpenHelpBeside(*this)->ShowTopic(TWinSlHelp::SupportTopic);
}

void TMain::actAboutExecute()
{
    Taboutbox aboutbox(this);
    aboutbox.exec();
}
