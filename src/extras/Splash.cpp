// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/Splash.h"

#include "base/UiServices.h"
#include "extras/PictureBlend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {

// Shows a splash window that looks see-through, then brings up the main window. FormCreate copies
// the screen area the splash will cover, blends the logo mask into the copy, shows the result and
// starts a one-shot timer. When that fires, Timer1Timer maximises the main window if it is known
// by then; otherwise SetMainWindow triggers the same step later.
QImage RenderSvg(const QString &path, const QSize &pixels)
{
    QImage image(pixels, QImage::Format_RGB888);
    image.fill(Qt::black);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

// Constructing the object already puts the splash on screen, as FormCreate ends with show().
TSplashScreen::TSplashScreen(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::SplashScreen | Qt::FramelessWindowHint)
    , MyImage(new QLabel(this))
    , Timer1(new QTimer(this))
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("SplashScreen"));
    MyImage->setObjectName(QStringLiteral("MyImage"));
    FormCreate();
}

void TSplashScreen::FormCreate()
{
    setFixedSize(SplashWidth, SplashHeight);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, SplashWidth, SplashHeight);
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QRect area(screenRect.center() - QPoint(SplashWidth / 2, SplashHeight / 2),
                     QSize(SplashWidth, SplashHeight));
    move(area.topLeft());

    // The copy is taken before the window appears, so it holds what lies behind it.
    QImage picture = ScreenBehind(area, ratio);
    // The mask is rendered at the size of the copy in device pixels, because PictureBlend leaves
    // whatever lies beyond the smaller picture unblended.
    LogoMap = LogoPicture(picture.size());
    PictureBlend(picture, LogoMap, picture.width(), picture.height());
    QPixmap shown = QPixmap::fromImage(picture);
    // Without the ratio, a copy taken at 1.5 device pixels per unit would be drawn half as large
    // again as the label.
    shown.setDevicePixelRatio(ratio);
    MyImage->setGeometry(0, 0, SplashWidth, SplashHeight);
    MyImage->setPixmap(shown);

    Image2 = QPixmap(QStringLiteral(":/resources/pictures/splashband.svg"));

    Timer1->setSingleShot(true);
    Timer1->setInterval(ShowMainDelayMs);
    connect(Timer1, &QTimer::timeout, this, &TSplashScreen::Timer1Timer);
    show();
    Timer1->start();
}

// RenderSvg starts from black, so wherever the drawing is transparent the blend leaves the screen
// copy as it is.
QImage TSplashScreen::LogoPicture(const QSize &pixels)
{
    return RenderSvg(QStringLiteral(":/resources/pictures/logomask.svg"), pixels);
}

QImage TSplashScreen::SecondPicture()
{
    return RenderSvg(QStringLiteral(":/resources/pictures/splashband.svg"), QSize(370, 32));
}

QImage TSplashScreen::ScreenBehind(const QRect &area, qreal pixelRatio) const
{
    // The area is in logical units: 400 x 300 at a ratio of 1.5 needs 600 x 450 pixels.
    const QSize pixels = (QSizeF(area.size()) * pixelRatio).toSize();
    QImage copy = Ui().GrabScreen(area).toImage();
    if (copy.size() != pixels) {
        // No screen to copy (a headless display): a plain grey ground instead.
        QImage ground(pixels, QImage::Format_RGB888);
        ground.fill(QColor(160, 160, 160));
        // A copy of another size is stretched over the ground; with no copy the grey stays.
        if (!copy.isNull()) {
            QPainter painter(&ground);
            painter.drawImage(QRect(QPoint(0, 0), pixels), copy);
        }
        return ground;
    }
    return copy.convertToFormat(QImage::Format_RGB888);
}

void TSplashScreen::SetMainWindow(QWidget *mainWindow)
{
    m_mainWindow = mainWindow;
    // While the timer runs, its timeout will find the new window. Once it has stopped, the step is
    // queued for the event loop and so runs after this call has returned.
    if (!Timer1->isActive())
        QTimer::singleShot(0, this, &TSplashScreen::Timer1Timer);
}

// Waits until the window system has exposed the splash, or ExposeWaitMs has passed, and then
// paints at once instead of queueing an update. The wait processes events, so other slots,
// Timer1Timer among them, can run inside this call.
void TSplashScreen::PaintNow()
{
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < ExposeWaitMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    repaint();
}

void TSplashScreen::Timer1Timer()
{
    Timer1->stop();
    // Without a main window nothing is shown or signalled.
    if (!m_mainWindow)
        return;
    m_mainWindow->showMaximized();
    m_mainWindow->activateWindow();
    emit MainWindowShown();
}
