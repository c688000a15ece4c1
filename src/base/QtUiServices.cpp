// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/QtUiServices.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace {

// Shows message boxes and file and printer dialogs modally over the active window, and turns their
// results into the plain values of TUiServices. A message passes through the two ToQt overloads on
// its way in and through FromQt on its way out. Both file name methods share AskFileName and
// differ only in the accept mode. The dialogs live on the stack for one call, so nothing is kept
// between calls.
QMessageBox::Icon ToQt(TUiServices::Icon icon)
{
    switch (icon) {
    case TUiServices::Icon::Information: return QMessageBox::Information;
    case TUiServices::Icon::Warning: return QMessageBox::Warning;
    case TUiServices::Icon::Error: return QMessageBox::Critical;
    case TUiServices::Icon::Question: return QMessageBox::Question;
    case TUiServices::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// There is no default label, so the compiler can warn about a new enumerator left out here; Ok
// leaves the switch for the final return.
QMessageBox::StandardButtons ToQt(TUiServices::Buttons buttons)
{
    switch (buttons) {
    case TUiServices::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case TUiServices::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case TUiServices::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case TUiServices::Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

// Closing the box with Escape yields the button Qt picks for it: Cancel where there is one, No for
// YesNo, Ok for a lone Ok.
TUiServices::Answer FromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes: return TUiServices::Answer::Yes;
    case QMessageBox::No: return TUiServices::Answer::No;
    case QMessageBox::Cancel: return TUiServices::Answer::Cancel;
    default: return TUiServices::Answer::Ok;
    }
}

// Qt's Dutch translation has no word for a folder's type.
class TFileTypeNames : public QFileIconProvider
{
public:
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? GetText(Txt::Folder) : QFileIconProvider::type(info);
    }
};

// startPath may be a folder, a file or empty: a folder is just opened, "/home/a/x.pdf" opens
// /home/a with x.pdf filled in unless that is itself a folder, and empty text leaves the choice of
// folder to Qt.
QString AskFileName(const QString &caption, const QString &startPath, const QString &filter,
                    QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), caption, QString(), filter);
    dialog.setAcceptMode(mode);
    // ExistingFile accepts only a file that is there; AnyFile lets the user type a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QFileInfo start(startPath);
    if (start.isDir()) {
        dialog.setDirectory(start.absoluteFilePath());
    } else if (!startPath.isEmpty()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    // The dialog does not take ownership of the provider, so it has to stay in scope until exec
    // has returned.
    TFileTypeNames names;
    dialog.setIconProvider(&names);
    // Room for the size, type and date columns beside the name, even on a small screen.
    if (const QScreen *screen = dialog.screen()) {
        const QRect room = screen->availableGeometry();
        // An available area of 800 by 600 gives 720 by 540; on a large screen the size stops at
        // 900 by 560.
        dialog.resize(std::min(900, room.width() * 9 / 10), std::min(560, room.height() * 9 / 10));
    }
    // Dates and sizes whole; the name takes what is left.
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        view->header()->setStretchLastSection(false);
        view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call for all columns, which would otherwise set the name column back to
        // its contents' width.
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives empty text for an empty list, where an index would be out of range.
    return dialog.selectedFiles().value(0);
}

} // namespace

TUiServices::Answer TQtUiServices::ShowMessage(const Message &message)
{
    // The text stays empty here, so that it is not handled under Qt's automatic format detection
    // before setTextFormat has run.
    QMessageBox box(ToQt(message.icon), message.caption, QString(), ToQt(message.buttons),
                    QApplication::activeWindow());
    box.setTextFormat(message.format);
    box.setText(message.text);
    return FromQt(box.exec());
}

void TQtUiServices::Beep()
{
    QApplication::beep();
}

QString TQtUiServices::OpenFileName(const QString &caption, const QString &startPath,
                                    const QString &filter)
{
    return AskFileName(caption, startPath, filter, QFileDialog::AcceptOpen);
}

QString TQtUiServices::SaveFileName(const QString &caption, const QString &startPath,
                                    const QString &filter)
{
    return AskFileName(caption, startPath, filter, QFileDialog::AcceptSave);
}

// An accepted dialog has put the user's choices into printer itself; the result only says whether
// to go on.
bool TQtUiServices::PrinterSetup(QPrinter &printer)
{
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool TQtUiServices::PrintDialog(QPrinter &printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool TQtUiServices::PrintRangeDialog(QPrinter &printer, int minPage, int maxPage)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // minPage may not exceed maxPage. The range picked comes back in printer, and the code that
    // prints has to keep to it, as Qt does not skip pages by itself.
    dialog.setMinMax(minPage, maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    return dialog.exec() == QDialog::Accepted;
}

bool TQtUiServices::OpenUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QPixmap TQtUiServices::GrabScreen(const QRect &area)
{
    // An area across two screens is taken from the one that holds its centre.
    QScreen *screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // grabWindow counts from the screen's own corner: with a screen starting at x 1920, an area at
    // x 2000 becomes local x 80.
    const QRect local = area.translated(-screen->geometry().topLeft());
    return screen->grabWindow(0, local.x(), local.y(), local.width(), local.height());
}
