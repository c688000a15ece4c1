// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

// The start-up picture: a borderless window in the middle of the screen that
// shows the screen behind it with the logo burnt in as a shadow. It brings the
// main window up (maximised) when its one-shot timer fires.
class TSplashScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SplashWidth = 643;
    static constexpr int SplashHeight = 312;
    static constexpr int ShowMainDelayMs = 1400;
    static constexpr int ExposeWaitMs = 500;

    // Shows itself at once and starts the timer; mainWindow is shown when it
    // fires. Without one it is a window of its own until SetMainWindow.
    explicit TSplashScreen(QWidget *mainWindow = nullptr);

    // The window the timer shows; when the time is up already, it is shown
    // as soon as events are handled.
    void SetMainWindow(QWidget *mainWindow);
    // Puts the picture on the screen now, before work that handles no events
    // for a while: waits briefly for the window system to show the window.
    void PaintNow();

    QLabel *MyImage;
    QTimer *Timer1;
    // The logo mask (never shown) and the second picture, which the about box uses.
    QImage LogoMap;
    QPixmap Image2;

    // The two pictures as 24-bit images, for the about box's blend: the logo
    // mask at the given pixel size, and the second picture (370 x 32).
    static QImage LogoPicture(const QSize &pixels);
    static QImage SecondPicture();

signals:
    // The main window has been shown by the timer.
    void MainWindowShown();

private:
    void FormCreate();
    void Timer1Timer();
    QImage ScreenBehind(const QRect &area, qreal pixelRatio) const;

    QPointer<QWidget> m_mainWindow;
};
