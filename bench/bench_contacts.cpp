// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the card file of a busy salon (twenty thousand clients): showing
// the Clients page (the person list switching to clients and the first
// paint of the grid), a letter-bar jump with its repaint, and painting a
// full grid. The window is 1280 x 900, as on a salon's screen.

#include "BusySalon.h"

#include "base/Catalogue.h"
#include "mainwindow/PersonsPage.h"
#include "mainwindow/formMain.h"
#include "planner/VpContactButtonBar.h"
#include "planner/VpContactGrid.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Opens the main window on the busy salon afresh for each benchmark and drives it with direct
// calls and mouse events made here. The image is created at the viewport's size before the loop,
// so its allocation is not timed. Salon is declared before Main because the window is built on its
// data module: members are destroyed in reverse order, so the window goes first.
struct TBusyWindow
{
    TBusySalon Salon;
    std::unique_ptr<TMain> Main;

    bool Open()
    {
        if (!Salon.Open())
            return false;
        // The language is state of the whole process, so it is set before the window is built and
        // fetches its texts.
        SetLanguageCode(QStringLiteral("E"));
        Main = std::make_unique<TMain>(Salon.DataModule);
        Main->resize(1280, 900);
        Main->show();
        Main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        // Handles the events queued by show() and the page switch now, before any timing starts.
        QCoreApplication::processEvents();
        return true;
    }

    // Usable only after Open() has returned true; until then Main is null.
    TVpContactGrid &Grid() const { return *Main->ClientsPage()->Grid(); }
};

// sendEvent() runs the widget's handler before it returns, so no event loop is needed between
// press and release. The release names the left button as its cause but no button as still held.
void Click(QWidget &widget, const QPoint &point)
{
    const QPointF global = widget.mapToGlobal(QPointF(point));
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&widget, &release);
}

// Into a prepared image, so the figure is the painting alone.
void PaintGrid(TVpContactGrid &grid, QImage &image)
{
    grid.viewport()->render(&image);
}

void ShowClientsPage(benchmark::State &state)
{
    TBusyWindow window;
    if (!window.Open()) {
        state.SkipWithError("the busy database does not open");
        return;
    }
    QImage image(window.Grid().viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Leaving the Clients page is not timed; only the way back to it and the paint are.
        state.PauseTiming();
        window.Main->ShowView(TMain::MainFolder, TMain::SpecialistsItem);
        state.ResumeTiming();
        window.Main->ShowView(TMain::MainFolder, TMain::ClientsItem);
        PaintGrid(window.Grid(), image);
    }
    state.counters["clients"] = double(window.Grid().ShownContacts().size());
}
BENCHMARK(ShowClientsPage)->Unit(benchmark::kMillisecond);

void LetterBarJump(benchmark::State &state)
{
    TBusyWindow window;
    if (!window.Open()) {
        state.SkipWithError("the busy database does not open");
        return;
    }
    TVpContactButtonBar &bar = *window.Main->findChild<TVpContactButtonBar *>(QStringLiteral("VpContactButtonBar1"));
    QImage image(window.Grid().viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const QString letters = TVpContactButtonBar::Letters();
    int next = 0;
    for (auto _ : state) {
        // Takes the buttons in turn and starts again after the last: with n letters, pass n clicks
        // button 0 again.
        const QRect button = bar.ButtonRect(int(next++ % letters.size()));
        Click(bar, button.center());
        // The loop never runs the event queue, where a widget's update() would wait, so the grid
        // is painted directly.
        PaintGrid(window.Grid(), image);
    }
    state.counters["columns"] = double(window.Grid().Cards().ColumnCount());
}
BENCHMARK(LetterBarJump)->Unit(benchmark::kMillisecond);

void PaintFullGrid(benchmark::State &state)
{
    TBusyWindow window;
    if (!window.Open()) {
        state.SkipWithError("the busy database does not open");
        return;
    }
    // One jump before the loop, so each pass paints from the same position.
    window.Grid().JumpToLetter(QLatin1Char('M'));
    QImage image(window.Grid().viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        PaintGrid(window.Grid(), image);
    state.counters["width"] = image.width();
}
BENCHMARK(PaintFullGrid)->Unit(benchmark::kMillisecond);

} // namespace
