// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/Splash.h"
#include "support/ScriptedUiServices.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Records whether the splash timer had already fired when the window was shown.
class TShowWatcher : public QObject
{
public:
    TShowWatcher(QWidget *window, const QTimer *timer)
        : m_timer(timer)
    {
        // The filter sees an event before the window handles it, so the timer is read at the
        // moment the show arrives. A watcher must be attached before the splash can show the
        // window, or that show goes uncounted.
        window->installEventFilter(this);
    }
    int shows = 0;
    bool shownWhileTimerPending = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++shows;
            // The flag sticks: one show during a running timer keeps it true, even if the window
            // is shown again after the timer has stopped.
            shownWhileTimerPending = shownWhileTimerPending || m_timer->isActive();
        }
        // Returning false passes the event on; true would keep the show from the window itself.
        return false;
    }

private:
    const QTimer *m_timer;
};

// The splash shows the main window once, maximised, and only after its time.
void VerifyShownOnceMaximisedAfterTheTimer(QSignalSpy &shown, const QWidget &mainWindow, const TShowWatcher &watcher)
{
    // The wait ends at the next signal, so one that had already come before this call would not
    // count and the wait would run out. The limit leaves ample room beyond the splash's 1400 ms.
    QVERIFY(shown.wait(10000));
    QVERIFY(mainWindow.isVisible());
    // The state is a set of flags, so the maximised bit is tested alone; an active window carries
    // another bit beside it.
    QVERIFY(mainWindow.windowState() & Qt::WindowMaximized);
    QCOMPARE(watcher.shows, 1);
    QVERIFY(!watcher.shownWhileTimerPending);
}

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

private slots:
    void showsTheMainWindowMaximisedOnlyWhenTheTimerFires()
    {
        TScriptedUiServices ui;
        QWidget mainWindow;
        TSplashScreen splash(&mainWindow);
        TShowWatcher watcher(&mainWindow, splash.Timer1);
        // The spy is connected before the event loop runs, so the timer's signal cannot slip past
        // it.
        QSignalSpy shown(&splash, &TSplashScreen::MainWindowShown);

        QVERIFY(splash.isVisible());
        QVERIFY(!mainWindow.isVisible());
        QVERIFY(splash.Timer1->isSingleShot());
        QCOMPARE(splash.Timer1->interval(), 1400);
        QVERIFY(splash.Timer1->isActive());

        QCoreApplication::processEvents();
        QVERIFY(!mainWindow.isVisible());

        VerifyShownOnceMaximisedAfterTheTimer(shown, mainWindow, watcher);
        // A failed QVERIFY returns from the helper alone; without this check the test would carry
        // on after it.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!splash.Timer1->isActive());
    }

    // The program puts the splash on the screen before it reads the salon and
    // builds the main window, which the splash takes over afterwards: before
    // its time is up, or after it when the start took longer.
    void takesOverTheMainWindowBuiltLater_data()
    {
        QTest::addColumn<bool>("timeUpFirst");
        QTest::newRow("built within the time") << false;
        QTest::newRow("built after the time") << true;
    }
    void takesOverTheMainWindowBuiltLater()
    {
        QFETCH(bool, timeUpFirst);
        TScriptedUiServices ui;
        TSplashScreen splash;
        splash.PaintNow();
        QVERIFY(splash.windowHandle()->isExposed());
        QVERIFY(splash.isVisible());
        QSignalSpy shown(&splash, &TSplashScreen::MainWindowShown);
        if (timeUpFirst) {
            // The polling runs the event loop, which lets the timer fire while there is still no
            // main window. The splash must then hold its signal back.
            QTRY_VERIFY_WITH_TIMEOUT(!splash.Timer1->isActive(), 10000);
            QCOMPARE(shown.count(), 0);
        }

        QWidget mainWindow;
        TShowWatcher watcher(&mainWindow, splash.Timer1);
        splash.SetMainWindow(&mainWindow);
        // Handing over the window must not show it at once, even when the time is already up. The
        // show and its signal come later from the event loop, which the wait in the helper relies
        // on.
        QVERIFY(!mainWindow.isVisible());
        VerifyShownOnceMaximisedAfterTheTimer(shown, mainWindow, watcher);
    }

    void borderlessCentredWithTheScreenBehindAndTheLogoBurntIn()
    {
        TScriptedUiServices ui;
        QScreen *screen = QGuiApplication::primaryScreen();
        ui.screen = QImage(screen->geometry().size(), QImage::Format_RGB888);
        // One flat colour makes the expected background the same wherever the splash lies. It has
        // to be set before the splash is built, because the constructor already grabs the screen.
        ui.screen.fill(QColor(200, 150, 100));

        QWidget mainWindow;
        TSplashScreen splash(&mainWindow);
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.size(), QSize(643, 312));
        const QPoint offCentre = splash.geometry().center() - screen->geometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2, "the splash is not centred");
        QCOMPARE(ui.grabbedAreas.size(), 1);
        QCOMPARE(ui.grabbedAreas.first(), splash.geometry());

        const QImage shown = splash.MyImage->pixmap().toImage().convertToFormat(
            QImage::Format_RGB888);
        QCOMPARE(shown.size(), splash.LogoMap.size());
        int black = 0;
        int white = 0;
        for (int y = 0; y < shown.height(); y += 3)
            for (int x = 0; x < shown.width(); x += 3) {
                const QColor mask = splash.LogoMap.pixelColor(x, y);
                if (mask == Qt::black) {
                    QCOMPARE(shown.pixelColor(x, y), QColor(200, 150, 100));
                    ++black;
                } else if (mask == Qt::white) {
                    // (1 * 200 + 255) div 256, and likewise for 150 and 100
                    QCOMPARE(shown.pixelColor(x, y), QColor(1, 1, 1));
                    ++white;
                }
            }
        // The counters prove that the loop compared something: a mask without pure black or white
        // would otherwise pass unchecked. Pixels of other colours are skipped.
        QVERIFY(black > 0);
        QVERIFY(white > 100);
    }
};

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
