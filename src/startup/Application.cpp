#include "startup/Application.h"

#include "data/DataModule.h"
#include "extras/Splash.h"
#include "extras/reportClientHistory.h"
#include "mainwindow/formMain.h"
#include "startup/Catalogue.h"
#include "startup/MemoryReuse.h"
#include "startup/SingleInstance.h"
#include "startup/StartupChecks.h"
#include "startup/UiServices.h"

#include <QApplication>

int RunVeltrano(int argc, char **argv)
{
    KeepFreedMemoryForReuse();
    // Opened before the checks so that a second copy finds the same lock file.
    TSingleInstanceLock lock;

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("Veltrano"));
    // Ties the windows to the installed desktop entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("nl.orvane.Veltrano"));

    if (!StartupChecks())
        return 0;

    if (!lock.TryAcquire()) {
        Ui().MessageBox(QStringLiteral("Veltrano"), GetText(-1), TUiServices::Icon::None,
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

    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}
