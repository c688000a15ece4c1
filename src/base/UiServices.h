// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QUrl>
#include <Qt>

class QPrinter;
class QWidget;

// Every conversation with the user that is not a window of our own: message
// boxes, the beep, file and printer dialogs, opening links, the screen copy.
// The program installs TQtUiServices; tests install a scripted one that
// records what was asked and answers it.
class TUiServices
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    // A message box as it is to be shown.
    struct Message {
        QString caption;
        QString text;
        Icon icon;
        Buttons buttons;
        // Names, addresses and file paths go into messages as typed: never
        // read as mark-up, so a name like "<b>" shows as those characters.
        Qt::TextFormat format = Qt::PlainText;
    };

    virtual ~TUiServices() = default;

    Answer MessageBox(const QString &caption, const QString &text, Icon icon, Buttons buttons);
    virtual void Beep() = 0;
    // The chosen file, or empty text when the user cancels.
    virtual QString OpenFileName(const QString &caption, const QString &startPath,
                                 const QString &filter) = 0;
    // The file to write, or empty text when the user cancels.
    virtual QString SaveFileName(const QString &caption, const QString &startPath,
                                 const QString &filter) = 0;
    // QPageSetupDialog / QPrintDialog on printer; false when cancelled.
    virtual bool PrinterSetup(QPrinter &printer) = 0;
    virtual bool PrintDialog(QPrinter &printer) = 0;
    // The print dialog offering the pages minPage to maxPage; false when cancelled.
    virtual bool PrintRangeDialog(QPrinter &printer, int minPage, int maxPage);
    virtual bool OpenUrl(const QUrl &url) = 0;
    virtual QPixmap GrabScreen(const QRect &area) = 0;

    // The platform's error box: error symbol, the program's title as caption, one OK button.
    void ShowError(const QString &text);
    // A question with Yes and No; true for Yes.
    bool AskYesNo(const QString &caption, const QString &text);

protected:
    virtual Answer ShowMessage(const Message &message) = 0;
};

// The program's title: the caption of its own message boxes.
QString ProgramTitle();

// The services in use; TQtUiServices unless something else was installed.
TUiServices &Ui();
// Installs services (not owned); nullptr goes back to the Qt implementation.
void SetUi(TUiServices *services);
