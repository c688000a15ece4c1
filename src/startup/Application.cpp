// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/Application.h"

#include "base/Catalogue.h"
#include "base/DatabaseAddress.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "data/DataModule.h"
#include "extras/Splash.h"
#include "mainwindow/SettingsPage.h"
#include "mainwindow/formMain.h"
#include "report/reportClientHistory.h"
#include "startup/AutoBackupService.h"
#include "startup/MemoryReuse.h"
#include "startup/SingleInstance.h"
#include "startup/StartupChecks.h"

#include <QApplication>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace
{
// One run of the window; *restartCommand is set when the program is to
// start again (on a restored database).
int RunSession(int argc, char **argv, QStringList *restartCommand)
{
    // Opened before the checks so that a second copy finds the same lock file.
    TSingleInstanceLock lock;

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(ProgramTitle());
    // Ties the windows to the installed desktop entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("nl.orvane.Veltrano"));

    if (!StartupChecks())
        return 0;

    if (!lock.TryAcquire()) {
        Ui().MessageBox(ProgramTitle(), GetText(Txt::AlreadyRunning), TUiServices::Icon::None,
                        TUiServices::Buttons::Ok);
        return 0;
    }

    // On the screen before the salon is read, however long that takes.
    TSplashScreen splash;
    splash.PaintNow();
    TDataModule1 dataModule;
    if (!dataModule.Open())
        return 0;
    // Stays hidden: the splash screen shows it.
    TMain mainWindow(dataModule, &splash);
    TrepClientHistory repClientHistory(dataModule);

    std::unique_ptr<TAutoBackupService> backups;
    if (!IsServerAddress(dataModule.DatabaseFile())) {
        backups = std::make_unique<TAutoBackupService>(dataModule.DatabaseFile());
        QObject::connect(backups.get(), &TAutoBackupService::BackupEnded, mainWindow.SettingsPage(),
                         &TSettingsPage::ShowLastBackup);
        // After the first screen: the splash screen shows the window, or has already.
        const auto startWhenShown = [&backups, &mainWindow] {
            if (mainWindow.isVisible())
                backups->StartDailyBackup();
        };
        QObject::connect(&splash, &TSplashScreen::MainWindowShown, backups.get(), startWhenShown);
        QTimer::singleShot(0, backups.get(), startWhenShown);
    }

    bool restart = false;
    QObject::connect(&mainWindow, &TMain::RestartRequested, &mainWindow, [&restart, &mainWindow] {
        restart = true;
        mainWindow.hide();
        QCoreApplication::quit();
    });

    QApplication::setQuitOnLastWindowClosed(true);
    const int exitCode = QApplication::exec();
    if (restart) {
        *restartCommand = QCoreApplication::arguments();
        (*restartCommand)[0] = QCoreApplication::applicationFilePath();
    } else if (backups) {
        // The window has gone; the close's backup is written before the process ends.
        backups->FinishOnClose();
    }
    return exitCode;
}
} // namespace

int RunVeltrano(int argc, char **argv)
{
    KeepFreedMemoryForReuse();
    QStringList restartCommand;
    const int exitCode = RunSession(argc, argv, &restartCommand);
    // Only now that this copy's lock is gone, or the new one would find it running.
    if (!restartCommand.isEmpty())
        QProcess::startDetached(restartCommand.first(), restartCommand.mid(1));
    return exitCode;
}
