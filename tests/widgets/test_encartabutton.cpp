// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ButtonComps.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QtTest>

namespace {

// Drives TEncartaButton with simulated mouse and key input, and checks its looks both through
// Look() and by reading pixels from a grab of the widget. The mouse tests share TButtonWindow, a
// shown dialog with a button and a focused line edit. The modal tests build their own dialogs,
// because they check the result and whether the dialog stays open. A slot ending in _data supplies
// the rows for the test it is named after.
const QColor EdgeLight(248, 244, 237);
// The two edge colours trade places on a press: light is at the top left while the mouse hovers,
// and at the bottom right while the button is down.
const QColor EdgeDark(79, 79, 79);

QColor PixelAt(QWidget &widget, int x, int y)
{
    // The widget is painted into a pixmap, so windows lying over it do not matter. The coordinates
    // are image pixels, which match widget coordinates at a device pixel ratio of 1.
    return widget.grab().toImage().pixelColor(x, y);
}

// A shown window with one button at (20, 20), so the mouse can come and go.
struct TButtonWindow
{
    // Declared before the edit and the button because their initialisers pass it as parent; as
    // parent it also deletes them.
    QDialog window;
    QLineEdit *edit = new QLineEdit(&window);
    TEncartaButton *button = new TEncartaButton(&window);
    int clicks = 0;

    TButtonWindow()
    {
        window.resize(200, 120);
        edit->setGeometry(20, 60, 100, 22);
        button->move(20, 20);
        button->SetCaption(QStringLiteral("Select"));
        QObject::connect(button, &TEncartaButton::Clicked, [this] { ++clicks; });
        window.show();
        // The edit holds the focus so a test can tell that clicking the button does not take it
        // away.
        edit->setFocus();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
    }
    QPoint Inside() const { return {10, 5}; }
    // In button coordinates, past both far edges: an 86 by 22 button gives (116, 52), which is
    // (136, 72) in the window and clear of the edit.
    QPoint Outside() const { return {button->width() + 30, button->height() + 30}; }
};

} // namespace

class TestEncartaButton : public QObject
{
    Q_OBJECT

private slots:
    void DefaultsMatchTheFlatLook()
    {
        TEncartaButton button;
        QCOMPARE(button.size(), QSize(86, 22));
        QCOMPARE(button.Color(), QColor(210, 210, 210));
        QCOMPARE(button.ColorBorder(), QColor(153, 143, 130));
        QCOMPARE(button.ColorOver(), QColor(228, 228, 228));
        QCOMPARE(button.ColorDown(), QColor(242, 242, 242));
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);
        QVERIFY(button.ShowCaption());
        QVERIFY(button.ShowHint());
        // Pixel (0, 0) lies on the border, and (2, 2) is the first one on the diagonal past the
        // border and the edge line.
        QCOMPARE(PixelAt(button, 0, 0), QColor(153, 143, 130));
        QCOMPARE(PixelAt(button, 2, 2), QColor(210, 210, 210));
    }

    // A caption longer than the designed width (a Dutch one, say) widens the
    // button instead of being cut; a short one keeps the designed size.
    void CaptionFitsInEveryLanguage_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("short") << "OK";
        QTest::newRow("English") << "Setup Printer...";
        QTest::newRow("Dutch") << "Printer instellen...";
        QTest::newRow("long") << "Afdrukken met een andere printer dan de standaardprinter...";
    }
    void CaptionFitsInEveryLanguage()
    {
        QFETCH(QString, caption);
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *button = new TEncartaButton(&window);
        layout->addWidget(button);
        // The stretch takes the spare width, so the button shows the width it asks for and not
        // that of the whole row.
        layout->addStretch(1);
        button->SetCaption(caption);
        // Narrower than the longest caption needs, so that row also proves the button is not
        // squeezed by a small window.
        window.resize(120, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int needed = button->fontMetrics().horizontalAdvance(caption);
        QVERIFY2(button->width() >= needed + 8, qPrintable(QStringLiteral("%1 < %2").arg(button->width()).arg(needed)));
        // The text gets 12 pixels of room, with 86 as the floor: a text 60 wide gives 86, one 100
        // wide gives 112.
        QCOMPARE(button->width(), std::max(86, needed + 12));
    }

    void HoverPressAndReleaseShowTheirLooksAndClickOnce()
    {
        TButtonWindow fixture;
        TEncartaButton &button = *fixture.button;
        QTest::mouseMove(&button, fixture.Inside());
        // Retried, because the hover may reach the button only once the event loop has run.
        QTRY_COMPARE(button.Look(), TEncartaButton::TLook::Over);
        QCOMPARE(PixelAt(button, 2, 2), button.ColorOver());
        QCOMPARE(PixelAt(button, 1, 1), EdgeLight);
        QCOMPARE(PixelAt(button, button.width() - 2, button.height() - 2), EdgeDark);

        QTest::mousePress(&button, Qt::LeftButton, {}, fixture.Inside());
        QCOMPARE(button.Look(), TEncartaButton::TLook::Down);
        QCOMPARE(PixelAt(button, 2, 2), button.ColorDown());
        QCOMPARE(PixelAt(button, 1, 1), EdgeDark);
        QCOMPARE(PixelAt(button, button.width() - 2, button.height() - 2), EdgeLight);
        // The press alone must not count as a click; the release below makes it one.
        QCOMPARE(fixture.clicks, 0);

        QTest::mouseRelease(&button, Qt::LeftButton, {}, fixture.Inside());
        QCOMPARE(fixture.clicks, 1);
        QCOMPARE(button.Look(), TEncartaButton::TLook::Over);
        QVERIFY(fixture.edit->hasFocus());
    }

    // A title bar hands its buttons white text (as a dark desktop theme
    // does); on the light face the caption still comes out dark.
    void CaptionReadsOnItsFace_data()
    {
        QTest::addColumn<QColor>("inherited");
        QTest::newRow("white inherited") << QColor(Qt::white);
        QTest::newRow("light grey inherited") << QColor(200, 200, 200);
        QTest::newRow("dark blue kept") << QColor(0, 0, 160);
    }
    void CaptionReadsOnItsFace()
    {
        QFETCH(QColor, inherited);
        QWidget bar;
        QPalette palette = bar.palette();
        // Set on the parent only, so the button gets the colour by inheritance, as it would in a
        // title bar.
        palette.setColor(QPalette::WindowText, inherited);
        bar.setPalette(palette);
        auto *button = new TEncartaButton(&bar);
        button->resize(120, 30);
        button->SetCaption(QStringLiteral("Select specialist"));
        const QImage image = button->grab().toImage();
        // Starts at the lightest value and sinks to the darkest pixel found. The scan leaves out
        // two pixels on each side, so the dark border cannot pass for caption text.
        int darkest = 255;
        for (int y = 2; y < image.height() - 2; ++y) {
            for (int x = 2; x < image.width() - 2; ++x)
                darkest = std::min(darkest, image.pixelColor(x, y).lightness());
        }
        // The grey face has lightness 210, so a value below 100 has to come from the caption. The
        // dark blue row passes with its own colour: (0 + 160) / 2 is 80.
        QVERIFY2(darkest < 100, qPrintable(QString::number(darkest)));
    }

    void PressLeaveReleaseGivesNoClick()
    {
        TButtonWindow fixture;
        TEncartaButton &button = *fixture.button;
        QTest::mouseMove(&button, fixture.Inside());
        QTest::mousePress(&button, Qt::LeftButton, {}, fixture.Inside());
        QTest::mouseMove(&button, fixture.Outside());
        QTRY_COMPARE(button.Look(), TEncartaButton::TLook::Normal);
        // Sent to the button although the position is outside it, as happens when a widget keeps
        // the mouse from press to release.
        QTest::mouseRelease(&button, Qt::LeftButton, {}, fixture.Outside());
        QCOMPARE(fixture.clicks, 0);
        QCOMPARE(button.Look(), TEncartaButton::TLook::Normal);
        QCOMPARE(PixelAt(button, 2, 2), button.Color());
    }

    void DisabledButtonKeepsItsLookAndDoesNotClick()
    {
        TButtonWindow fixture;
        TEncartaButton &button = *fixture.button;
        // With a modal result set, a click that got through would also show in the dialog's result
        // and visibility, checked at the end.
        button.SetModalResult(1);
        button.setEnabled(false);
        QTest::mouseMove(&button, fixture.Inside());
        QTest::mousePress(&button, Qt::LeftButton, {}, fixture.Inside());
        QCOMPARE(button.Look(), TEncartaButton::TLook::Normal);
        QCOMPARE(PixelAt(button, 2, 2), button.Color());
        // While hovering this pixel would be EdgeLight; the plain face colour shows that no edge
        // is drawn.
        QCOMPARE(PixelAt(button, 1, 1), button.Color());
        QTest::mouseRelease(&button, Qt::LeftButton, {}, fixture.Inside());
        // A click made by the program has to be refused as well, not just one by mouse.
        button.Click();
        QCOMPARE(fixture.clicks, 0);
        QVERIFY(fixture.window.isVisible());
        QCOMPARE(fixture.window.result(), 0);
    }

    void ModalResultIsSetBeforeTheHandlerAndClosesTheDialog()
    {
        QDialog dialog;
        auto *button = new TEncartaButton(&dialog);
        button->SetModalResult(2);
        // Differs from both 0 and 2, so a handler that never ran cannot be mistaken for one that
        // saw a result.
        int resultSeenByHandler = -1;
        connect(button, &TEncartaButton::Clicked, &dialog,
                [&] { resultSeenByHandler = dialog.result(); });
        // exec() blocks until the dialog closes, so the click is queued beforehand and runs inside
        // its event loop.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 5));
        });
        QCOMPARE(dialog.exec(), 2);
        QCOMPARE(resultSeenByHandler, 2);
        QVERIFY(!dialog.isVisible());
    }

    void HandlerCanKeepTheDialogOpen()
    {
        QDialog dialog;
        auto *button = new TEncartaButton(&dialog);
        button->SetModalResult(1);
        // Putting the result back to 0 is how a handler vetoes the closing, so the button has to
        // consult the result after Clicked has returned.
        connect(button, &TEncartaButton::Clicked, &dialog, [&] { dialog.setResult(0); });
        dialog.show();
        button->Click();
        QVERIFY(dialog.isVisible());
    }

    void ClickFormButton_data()
    {
        QTest::addColumn<int>("key");
        // Serves twice: as the dialog's result, and as 0 for a key that no button answers, which
        // must leave the dialog open.
        QTest::addColumn<int>("expected");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 2;
        QTest::newRow("other key") << int(Qt::Key_A) << 0;
    }

    void ClickFormButton()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        QDialog dialog;
        auto *ok = new TEncartaButton(&dialog);
        ok->SetModalResult(1);
        ok->SetDefault(true);
        auto *cancel = new TEncartaButton(&dialog);
        cancel->SetModalResult(2);
        cancel->SetCancel(true);
        dialog.show();
        QCOMPARE(TEncartaButton::ClickFormButton(&dialog, key), expected != 0);
        QCOMPARE(dialog.result(), expected);
        QCOMPARE(dialog.isVisible(), expected == 0);
    }

    void GlyphTopLeftColourIsTransparent()
    {
        QPixmap glyph(6, 6);
        // Magenta fills the corner and so becomes the transparent colour; the blue square in the
        // middle has to survive.
        glyph.fill(Qt::magenta);
        {
            QPainter painter(&glyph);
            painter.fillRect(2, 2, 2, 2, Qt::blue);
        }
        TEncartaButton button;
        button.SetShowCaption(false);
        button.SetGlyph(glyph);
        const QImage image = button.grab().toImage();
        // With the caption off the glyph is centred: an 86 by 22 button puts its corner at (40, 8)
        // and the first blue pixel at (42, 10).
        const int left = (button.width() - 6) / 2;
        const int top = (button.height() - 6) / 2;
        QCOMPARE(image.pixelColor(left, top), button.Color());
        QCOMPARE(image.pixelColor(left + 2, top + 2), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestEncartaButton)
#include "test_encartabutton.moc"
