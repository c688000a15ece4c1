// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/MovieScroll.h"
#include "extras/MovieScrollMarkup.h"

#include <QFontMetrics>
#include <QTest>
#include <QTimer>

#include <functional>

// Checks a scrolling-text widget by stepping it by hand and reading the pixels of the frame it
// renders. The markup parser is tested apart from the widget, one source line against one expected
// TScrollLine. The widget cases fill a TMovieScroll through Plain, move it with Ticks and measure
// what stands out from the black background. Ticks calls TimerTick directly, so positions are
// exact and do not depend on timing; the window is shown only where the timer's own starting and
// stopping is at stake. The metatype lets TScrollLine values travel through the data table.
Q_DECLARE_METATYPE(TScrollLine)

namespace {

const QColor Black(Qt::black);

// Attributes that set does not touch keep their defaults, so a row also states which attributes
// must stay unset.
TScrollLine Line(const QString &text, const std::function<void(TScrollLine &)> &set = {})
{
    TScrollLine line;
    line.text = text;
    // Calling an empty std::function throws, so rows without attributes must skip it.
    if (set)
        set(line);
    return line;
}

// The smallest rectangle holding the pixels that match.
QRect Ink(const QImage &frame, const std::function<bool(QRgb)> &matches)
{
    // Starts null; uniting a null rectangle with another gives the other, so the first match sets
    // the box. Without a match it stays null, which callers test with isNull.
    QRect box;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            // Matches at (3,5) and (7,6) give left 3, top 5, width 5 and height 2.
            if (matches(frame.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// A shadow is ink here as much as the text is. A frame of nothing but background gives a null
// rectangle.
QRect InkNot(const QImage &frame, const QColor &background)
{
    // The mask drops the alpha byte, so only red, green and blue are compared.
    const QRgb ground = background.rgb() & 0xFFFFFF;
    return Ink(frame, [ground](QRgb pixel) { return (pixel & 0xFFFFFF) != ground; });
}

bool HasPixel(const QImage &frame, const QColor &color)
{
    // The match is exact: edge pixels that smoothing has blended with the background do not count,
    // so the glyphs need strokes thick enough for full colour.
    return !Ink(frame, [&color](QRgb pixel) { return (pixel & 0xFFFFFF) == (color.rgb() & 0xFFFFFF); })
                .isNull();
}

void Ticks(TMovieScroll &scroll, int count)
{
    for (int i = 0; i < count; ++i)
        scroll.TimerTick();
}

// A scroller without shadow that draws in a font every machine has.
void Plain(TMovieScroll &scroll, const QStringList &lines)
{
    QFont font(QStringLiteral("DejaVu Sans"), 10);
    scroll.SetDefaultFont(font);
    // The shadow is on by default and would stretch the measured ink to the right and downwards.
    scroll.SetShadow(false);
    scroll.SetScrollText(lines);
}

} // namespace

// Each slot builds its own widgets, so no state passes from one test to the next.
class TestMovieScroll : public QObject
{
    Q_OBJECT

private slots:
    void readsTheMarkUp_data()
    {
        // Column names and types must match the QFETCH calls in readsTheMarkUp.
        QTest::addColumn<QString>("source");
        QTest::addColumn<TScrollLine>("expected");
        QTest::newRow("plain") << "Thank you" << Line("Thank you");
        QTest::newRow("empty line") << "" << Line("");
        // A tag counts for the whole line wherever it stands, so this row and the next expect the
        // same result.
        QTest::newRow("bold before the word") << "[b]Word" << Line("Word", [](auto &l) { l.bold = true; });
        QTest::newRow("bold after the word") << "Word[b]" << Line("Word", [](auto &l) { l.bold = true; });
        QTest::newRow("italic") << "a[i]b" << Line("ab", [](auto &l) { l.italic = true; });
        QTest::newRow("underline") << "[u]x" << Line("x", [](auto &l) { l.underline = true; });
        QTest::newRow("centre and bold") << "[center][b]Word"
                                         << Line("Word", [](auto &l) { l.centred = l.bold = true; });
        QTest::newRow("size alone") << "[size=14]" << Line("", [](auto &l) { l.pointSize = 14; });
        QTest::newRow("last size wins") << "[size=10]x[size=12]" << Line("x", [](auto &l) { l.pointSize = 12; });
        // A size that is no positive number leaves the size unset, but the tag still vanishes from
        // the text.
        QTest::newRow("size not a number") << "[size=big]x" << Line("x");
        QTest::newRow("size zero") << "[size=0]x" << Line("x");
        QTest::newRow("size negative") << "[size=-3]x" << Line("x");
        QTest::newRow("font") << "[font=Times New Roman]x"
                              << Line("x", [](auto &l) { l.fontName = QStringLiteral("Times New Roman"); });
        QTest::newRow("font without name") << "[font=]x" << Line("x");
        // The number is decimal with red in the lowest byte: 255 is red 255, green 0, blue 0.
        QTest::newRow("colour red") << "[color=255]Red" << Line("Red", [](auto &l) { l.color = QColor(255, 0, 0); });
        // 12713983 is 193 * 65536 + 255 * 256 + 255, so blue is 193 and the other two are 255.
        QTest::newRow("colour light yellow") << "[color=12713983]x"
                                             << Line("x", [](auto &l) { l.color = QColor(255, 255, 193); });
        // 16444084 is 250 * 65536 + 234 * 256 + 180; three different bytes show up a swapped
        // order.
        QTest::newRow("colour light blue") << "[color=16444084]x"
                                           << Line("x", [](auto &l) { l.color = QColor(180, 234, 250); });
        // 16777216 is 2 to the power 24, the first value that no longer fits in three bytes; the
        // colour stays unset.
        QTest::newRow("colour beyond 24 bits") << "[color=16777216]x" << Line("x");
        QTest::newRow("colour by name") << "[color=red]x" << Line("x");
        QTest::newRow("tags are case-sensitive") << "[B][Center][SIZE=9]x" << Line("x");
        // There are no closing tags: [/b] is dropped like any unknown tag.
        QTest::newRow("unknown tag") << "[blink]x[/b]" << Line("x");
        QTest::newRow("empty tag") << "[]x" << Line("x");
        // The bold tag was closed before the break and still applies; the size tag never closes,
        // so neither its value nor the text after it survives.
        QTest::newRow("unclosed tag hides the rest") << "Hello [b]there [size=12 you"
                                                     << Line("Hello there ", [](auto &l) { l.bold = true; });
        QTest::newRow("unclosed bold never applies") << "Hello [b" << Line("Hello ");
        QTest::newRow("lone closing bracket") << "a]b" << Line("ab");
        // Surplus brackets on either side vanish and the tag between them still works.
        QTest::newRow("bracket inside a tag") << "[[b]]x" << Line("x", [](auto &l) { l.bold = true; });
        QTest::newRow("every tag") << "[b][i][u][center][size=10][font=Arial][color=65280]All"
                                   << Line("All", [](auto &l) {
                                          l.bold = l.italic = l.underline = l.centred = true;
                                          l.pointSize = 10;
                                          l.fontName = QStringLiteral("Arial");
                                          l.color = QColor(0, 255, 0);
                                      });
    }
    void readsTheMarkUp()
    {
        QFETCH(QString, source);
        QFETCH(TScrollLine, expected);
        // This relies on TScrollLine's equality operator; a field it left out would go unchecked.
        QCOMPARE(ParseScrollLine(source), expected);
    }

    void startsWithItsDefaults()
    {
        TMovieScroll scroll;
        QCOMPARE(scroll.size(), QSize(200, 100));
        QCOMPARE(scroll.BackColor(), QColor(Black));
        // QFont::family gives the family asked for, not the one found, so this holds where that
        // font is not installed.
        QCOMPARE(scroll.DefaultFont().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(scroll.DefaultFont().pointSize(), 8);
        QCOMPARE(scroll.DefaultFontColor(), QColor(Qt::white));
        QVERIFY(!scroll.Loop());
        QCOMPARE(scroll.CompleteText(), QStringLiteral("The End"));
        QCOMPARE(scroll.TimerInterval(), 75);
        QVERIFY(scroll.Shadow());
        QCOMPARE(scroll.ShadowColor(), QColor(Qt::gray));
        QCOMPARE(scroll.ShadowOffset(), 2);
        // The text starts one pixel below the bottom edge: height 100 plus 1.
        QCOMPARE(scroll.Top(), 101);
    }

    void movesUpOnePixelPerStep_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("10, first line in") << 10;
        QTest::newRow("40") << 40;
        QTest::newRow("101, at the top edge") << 101;
    }
    void movesUpOnePixelPerStep()
    {
        QFETCH(int, steps);
        TMovieScroll scroll;
        Plain(scroll, {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        // Nothing may show before the first step, as the text still lies below the frame.
        const QRect before = InkNot(scroll.Frame(), Black);
        QVERIFY(before.isNull());
        Ticks(scroll, steps);
        QCOMPARE(scroll.Top(), 101 - steps);
        const QRect ink = InkNot(scroll.Frame(), Black);
        // The first line's glyphs begin a little below its top.
        QVERIFY(!ink.isNull());
        // After 40 steps Top is 61, so the highest ink must lie between 61 and 67.
        QVERIFY2(ink.top() >= scroll.Top() && ink.top() <= scroll.Top() + 6, qPrintable(QString::number(ink.top())));
    }

    void theTimerDrivesItOnlyWhileShown()
    {
        TMovieScroll scroll;
        scroll.SetTimerInterval(5);
        QCOMPARE(scroll.Timer()->interval(), 5);
        QVERIFY(!scroll.Timer()->isActive());
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        QVERIFY(scroll.Timer()->isActive());
        // This runs the event loop until the timer has moved the text; from 101 it takes seven
        // ticks to get below 95.
        QTRY_VERIFY(scroll.Top() < 95);
        scroll.hide();
        QVERIFY(!scroll.Timer()->isActive());
        const int top = scroll.Top();
        // Six intervals of 5 ms: a timer still running would have moved Top by now.
        QTest::qWait(30);
        QCOMPARE(scroll.Top(), top);
        scroll.show();
        QVERIFY(scroll.Timer()->isActive());
    }

    void loopBringsTheTextInFromBelowOnceItHasLeft()
    {
        TMovieScroll scroll;
        Plain(scroll, {QStringLiteral("Only line")});
        scroll.SetLoop(true);
        int steps = 0;
        int lowest = scroll.Top();
        bool emptyBeforeReturn = false;
        // Top falls with each step, so a value above the lowest seen means the text has come back.
        // The limit of 1000 ends the loop if it never does.
        while (scroll.Top() <= lowest && steps < 1000) {
            // Taken before each tick, so after the loop it describes the last frame before the
            // return.
            emptyBeforeReturn = InkNot(scroll.Frame(), Black).isNull();
            lowest = scroll.Top();
            scroll.TimerTick();
            ++steps;
        }
        QVERIFY(steps < 1000);
        QCOMPARE(scroll.Top(), 101);
        QVERIFY(emptyBeforeReturn);
        QVERIFY(lowest < 0);
        QVERIFY(!scroll.Finished());
        // And it scrolls on from there.
        Ticks(scroll, 3);
        QCOMPARE(scroll.Top(), 98);
    }

    void withoutLoopTheEndStaysInTheMiddleAndScrollingStops()
    {
        TMovieScroll scroll;
        Plain(scroll, {QStringLiteral("Short")});
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        int steps = 0;
        while (!scroll.Finished() && steps < 1000) {
            scroll.TimerTick();
            ++steps;
        }
        QVERIFY(scroll.Finished());
        QVERIFY(!scroll.Timer()->isActive());
        const int top = scroll.Top();
        const QRect end = InkNot(scroll.Frame(), Black);
        QVERIFY(!end.isNull());
        // The middle of a 200 by 100 widget is 100,50; the slack is there because the ink of a
        // text need not be centred in its line box.
        QVERIFY2(qAbs(end.center().x() - 100) <= 2 && qAbs(end.center().y() - 50) <= 3,
                 qPrintable(QStringLiteral("%1,%2").arg(end.center().x()).arg(end.center().y())));
        // Ink wider than the text's advance in the default font means the end text is drawn larger
        // or heavier than that.
        QVERIFY(end.width() > QFontMetrics(scroll.DefaultFont()).horizontalAdvance(QStringLiteral("The End")));
        // Painting again keeps it there; showing again does not restart it.
        scroll.repaint();
        scroll.hide();
        scroll.show();
        QVERIFY(!scroll.Timer()->isActive());
        QCOMPARE(scroll.Top(), top);
        QCOMPARE(InkNot(scroll.Frame(), Black), end);
    }

    void resizingRestartsFromTheBottom()
    {
        TMovieScroll scroll;
        Plain(scroll, {QStringLiteral("Short")});
        Ticks(scroll, 30);
        // The widget is hidden, and Qt holds back the resize event of a hidden widget until it is
        // shown; the frame and Top must follow the new size all the same.
        scroll.resize(150, 60);
        QCOMPARE(scroll.Frame().size(), QSize(150, 60));
        QCOMPARE(scroll.Top(), 61);
        scroll.TimerTick();
        QCOMPARE(scroll.Top(), 60);
    }

    void centredBoldAndPlainLinesStandWhereTheyShould()
    {
        TMovieScroll plain;
        Plain(plain, {QStringLiteral("[b]Word")});
        // Sixty steps bring Top to 41, well inside the frame.
        Ticks(plain, 60);
        const QRect left = InkNot(plain.Frame(), Black);
        QVERIFY(left.left() >= 1 && left.left() <= 3);

        TMovieScroll centred;
        Plain(centred, {QStringLiteral("[center][b]Word")});
        Ticks(centred, 60);
        const QRect middle = InkNot(centred.Frame(), Black);
        QVERIFY2(qAbs(middle.center().x() - 100) <= 2, qPrintable(QString::number(middle.center().x())));
        // Bold either way, so both words are equally wide.
        QCOMPARE(middle.width(), left.width());

        TMovieScroll normal;
        Plain(normal, {QStringLiteral("[center]Word")});
        Ticks(normal, 60);
        QVERIFY(InkNot(normal.Frame(), Black).width() < middle.width());
    }

    void colourTagDrawsInThatColour()
    {
        TMovieScroll scroll;
        Plain(scroll, {QStringLiteral("[color=255][b][size=16]Red")});
        Ticks(scroll, 60);
        QVERIFY(HasPixel(scroll.Frame(), Qt::red));
        // White is the default font colour, so none of it may be left once the tag applies.
        QVERIFY(!HasPixel(scroll.Frame(), Qt::white));
    }

    void theShadowLiesOffsetRightAndDown()
    {
        TMovieScroll scroll;
        Plain(scroll, {QStringLiteral("[b][size=16]Shade")});
        // This must follow Plain, which turns the shadow off.
        scroll.SetShadow(true);
        scroll.SetShadowColor(QColor(0, 0, 255));
        scroll.SetShadowOffset(3);
        Ticks(scroll, 60);
        const QImage &frame = scroll.Frame();
        const QRect text = Ink(frame, [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200; });
        // White text is high in blue too, so only a low red tells the shadow apart.
        const QRect shadow = Ink(frame, [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 50; });
        // The right and bottom edges are compared because there the shadow sticks out from under
        // the text.
        QCOMPARE(shadow.right(), text.right() + 3);
        QCOMPARE(shadow.bottom(), text.bottom() + 3);
    }

    void aSizeOnlyLineAdvancesByTheHeightOfW()
    {
        TMovieScroll spaced;
        Plain(spaced, {QStringLiteral("[size=14]"), QStringLiteral("X")});
        TMovieScroll single;
        Plain(single, {QStringLiteral("X")});
        Ticks(spaced, 80);
        Ticks(single, 80);
        QFont big = spaced.DefaultFont();
        big.setPointSize(14);
        const int advance = QFontMetrics(big).height();
        const QRect below = InkNot(spaced.Frame(), Black);
        // Both scrollers have taken 80 steps and have the same Top, so the empty line's height is
        // the only difference between the two boxes.
        QCOMPARE(below, InkNot(single.Frame(), Black).translated(0, advance));
    }
};

QTEST_MAIN(TestMovieScroll)
#include "test_moviescroll.moc"
