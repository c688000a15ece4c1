#include "mainwindow/formMain.h"

#include "extras/aboutbox1.h"
#include "extras/winslhlp.h"
#include "startup/Catalogue.h"
#include "startup/UiServices.h"

// Each command opens a new help window beside the main window; it stays
// until the main window goes.
void TMain::o1Click()
{
    auto *help = new TWinSlHelp(this);
    help->ShowBeside(*this);
}

void TMain::N01Click()
{
    Ui().OpenUrl(QUrl(GetText(MakerText::WebSite)));
}

void TMain::actAboutExecute()
{
    Taboutbox aboutbox(this);
    aboutbox.exec();
}
