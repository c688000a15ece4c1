#include "mainwindow/formMain.h"

#include "extras/aboutbox1.h"
#include "extras/winslhlp.h"
#include "startup/Catalogue.h"
#include "startup/UiServices.h"

#include <algorithm>

// Each command opens a new help window beside the main window; it stays
// until the main window goes.
void TMain::o1Click()
{
    auto *help = new TWinSlHelp(this);
    const QRect frame = frameGeometry();
    // Its frame is known only once it is shown: placed before, corrected after.
    const auto place = [help, frame] {
        help->move(std::max(0, frame.left() - help->frameGeometry().width()), std::max(0, frame.top()));
    };
    place();
    help->show();
    place();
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
