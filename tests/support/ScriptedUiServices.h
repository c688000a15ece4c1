// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/UiServices.h"

#include <QImage>
#include <QList>
#include <QQueue>
#include <QStringList>

// Records every request (messages as they are to be shown) and answers from a script. Message boxes without a
// scripted answer get Ok/Yes (the first button) unless a default is set.
class TScriptedUiServices : public TUiServices
{
public:
    // Installs itself on construction and uninstalls on destruction.
    TScriptedUiServices();
    ~TScriptedUiServices() override;

    void Beep() override;
    QString OpenFileName(const QString &caption, const QString &startPath,
                         const QString &filter) override;
    QString SaveFileName(const QString &caption, const QString &startPath,
                         const QString &filter) override;
    bool PrinterSetup(QPrinter &printer) override;
    bool PrintDialog(QPrinter &printer) override;
    bool PrintRangeDialog(QPrinter &printer, int minPage, int maxPage) override;
    bool OpenUrl(const QUrl &url) override;
    QPixmap GrabScreen(const QRect &area) override;

    // Script
    QQueue<Answer> answers;        // next message box answers, in order
    QQueue<QString> fileNames;     // next file dialog results, open and save (empty = cancel)
    bool printerDialogsAccept = true;
    QImage screen;                 // what GrabScreen returns (cropped to the area)

    // Record
    QList<Message> messages;
    int beeps = 0;
    QStringList fileDialogCaptions;
    QStringList fileDialogStartPaths;
    int printerSetups = 0;
    int printDialogs = 0;
    QList<std::pair<int, int>> printRanges;  // pages offered by each range print dialog
    QList<QUrl> openedUrls;
    QList<QRect> grabbedAreas;

protected:
    Answer ShowMessage(const Message &message) override;
};
