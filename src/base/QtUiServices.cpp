// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/QtUiServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QScreen>

namespace {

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

TUiServices::Answer FromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes: return TUiServices::Answer::Yes;
    case QMessageBox::No: return TUiServices::Answer::No;
    case QMessageBox::Cancel: return TUiServices::Answer::Cancel;
    default: return TUiServices::Answer::Ok;
    }
}

} // namespace

TUiServices::Answer TQtUiServices::ShowMessage(const Message &message)
{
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
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, startPath, filter);
}

QString TQtUiServices::SaveFileName(const QString &caption, const QString &startPath,
                                    const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, startPath, filter);
}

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
    QScreen *screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect local = area.translated(-screen->geometry().topLeft());
    return screen->grabWindow(0, local.x(), local.y(), local.width(), local.height());
}
