// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/UiServices.h"

#include "base/QtUiServices.h"

namespace {
// Keeps the services object behind Ui(): the one given to SetUi or, while that is null, a
// TQtUiServices. ShowError and AskYesNo go through MessageBox, which hands a plain text message to
// the virtual ShowMessage.
TUiServices *installed = nullptr;
}

QString ProgramTitle()
{
    return QStringLiteral("Veltrano");
}

TUiServices::Answer TUiServices::MessageBox(const QString &caption, const QString &text, Icon icon,
                                            Buttons buttons)
{
    return ShowMessage({caption, text, icon, buttons, Qt::PlainText});
}

void TUiServices::ShowError(const QString &text)
{
    MessageBox(ProgramTitle(), text, Icon::Error, Buttons::Ok);
}

bool TUiServices::AskYesNo(const QString &caption, const QString &text)
{
    return MessageBox(caption, text, Icon::Question, Buttons::YesNo) == Answer::Yes;
}

TUiServices &Ui()
{
    static TQtUiServices qtServices;
    return installed ? *installed : qtServices;
}

void SetUi(TUiServices *services)
{
    // Only the pointer is kept, so services must stay alive until another is set.
    installed = services;
}

bool TUiServices::PrintRangeDialog(QPrinter &printer, int, int)
{
    // Fallback for services without a range dialog: the page limits are dropped.
    return PrintDialog(printer);
}
