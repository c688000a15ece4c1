// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedUiServices.h"

// Plays the user for code under test: construction installs the object as the UI services and
// destruction uninstalls it. Each request is recorded, and the reply comes from what the test has
// prepared, or from a fixed default, so nothing waits for input.
TScriptedUiServices::TScriptedUiServices()
{
    SetUi(this);
}

TScriptedUiServices::~TScriptedUiServices()
{
    SetUi(nullptr);
}

// Queued answers are used up first, one per message; after that Ok is given where the buttons are
// Ok or OkCancel, and Yes for other sets.
TUiServices::Answer TScriptedUiServices::ShowMessage(const Message &message)
{
    messages.append(message);
    if (!answers.isEmpty())
        return answers.dequeue();
    return message.buttons == Buttons::Ok || message.buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

void TScriptedUiServices::Beep()
{
    ++beeps;
}

// Open and save requests draw from the same queue in call order; an empty queue yields a null
// string, like a cancelled dialog.
QString TScriptedUiServices::OpenFileName(const QString &caption, const QString &startPath, const QString &)
{
    fileDialogCaptions.append(caption);
    fileDialogStartPaths.append(startPath);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString TScriptedUiServices::SaveFileName(const QString &caption, const QString &startPath, const QString &)
{
    fileDialogCaptions.append(caption);
    fileDialogStartPaths.append(startPath);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

bool TScriptedUiServices::PrinterSetup(QPrinter &)
{
    ++printerSetups;
    return printerDialogsAccept;
}

bool TScriptedUiServices::PrintDialog(QPrinter &)
{
    ++printDialogs;
    return printerDialogsAccept;
}

bool TScriptedUiServices::PrintRangeDialog(QPrinter &printer, int minPage, int maxPage)
{
    printRanges.append({minPage, maxPage});
    // A range request therefore counts in printDialogs as well as in printRanges.
    return PrintDialog(printer);
}

bool TScriptedUiServices::OpenUrl(const QUrl &url)
{
    openedUrls.append(url);
    return true;
}

QPixmap TScriptedUiServices::GrabScreen(const QRect &area)
{
    grabbedAreas.append(area);
    // With no prepared screen image, the result is plain white at the requested size.
    if (screen.isNull()) {
        QPixmap blank(area.size());
        blank.fill(Qt::white);
        return blank;
    }
    return QPixmap::fromImage(screen.copy(area));
}
