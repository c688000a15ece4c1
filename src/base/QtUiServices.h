// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/UiServices.h"

// The real dialogs, parented to the active window.
class TQtUiServices : public TUiServices
{
public:
    void Beep() override;
    QString OpenFileName(const QString &caption, const QString &startPath,
                         const QString &filter) override;
    QString SaveFileName(const QString &caption, const QString &startPath,
                         const QString &filter) override;
    bool PrinterSetup(QPrinter &printer) override;
    bool PrintDialog(QPrinter &printer) override;
    // Replaces the base version, which drops the page limits and shows the plain print dialog.
    bool PrintRangeDialog(QPrinter &printer, int minPage, int maxPage) override;
    bool OpenUrl(const QUrl &url) override;
    QPixmap GrabScreen(const QRect &area) override;

protected:
    // Reached through MessageBox, ShowError and AskYesNo of the base class, which build the
    // Message; protected, so that callers use those.
    Answer ShowMessage(const Message &message) override;
};
