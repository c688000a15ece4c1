#include "mainwindow/formMain.h"

#include "extras/winslhlp.h"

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
