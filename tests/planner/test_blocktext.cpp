// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/PixelFont.h"
#include "planner/VpBlockText.h"

#include <QFontMetrics>
#include <QTest>

// Where the lines split text apart in the middle of a word, the word as
// shown; empty when every word is whole, or cut once and marked with "…".
static QString BrokenWord(const QStringList &lines, const QString &text)
{
    // Blanks are reduced to single ones first, so the split yields no empty words.
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    const QChar ellipsis(0x2026);
    // This index runs on over all lines, so words must come in the order of the text with none
    // skipped between them. Words missing at the end are not reported here.
    qsizetype next = 0;
    for (const QString &line : lines) {
        const bool cut = line.endsWith(ellipsis);
        // A line of "…" alone has no parts left once the mark is chopped off, and so passes.
        const QStringList parts = (cut ? line.chopped(1) : line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // Only the last word before the mark may be a mere beginning. For "George Wright" the
            // lines "Geo…" and "Wri…" pass, while "Geor" and "ge" return "Geor", since the first
            // line has no mark.
            const bool lastOfCutLine = cut && i == parts.size() - 1;
            if (next < words.size()
                && (parts.at(i) == words.at(next) || (lastOfCutLine && words.at(next).startsWith(parts.at(i))))) {
                ++next;
                continue;
            }
            return parts.at(i);
        }
    }
    return {};
}

// Widths are measured from sample texts in the same font the layout gets, so the rows do not hang
// on pixel numbers of one installed typeface.
class TestBlockText : public QObject
{
    Q_OBJECT

    const QFont font = PixelFont(QStringLiteral("Tahoma"), 13);

private slots:
    void wholeWordsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widthOf"); // the block is as wide as this text
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<bool>("complete");
        const QString booking = QStringLiteral("Ruben Bakker for Colour and cut (by Anna de Vries)");
        QTest::newRow("room for all") << booking << QStringLiteral("Colour and cut") << 10 << true;
        QTest::newRow("two lines") << booking << QStringLiteral("Colour and cut") << 2 << false;
        QTest::newRow("one line") << booking << QStringLiteral("Ruben Bakker f") << 1 << false;
        // Neither name fits on a line here, so both can appear at best as a marked beginning,
        // although four lines would be allowed.
        QTest::newRow("names wider than the block") << QStringLiteral("George Wright") << QStringLiteral("Geor") << 4
                                                    << false;
        QTest::newRow("narrow column of a busy week") << booking << QStringLiteral("Ruben") << 3 << false;
    }
    void wholeWordsOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(int, maxLines);
        QFETCH(bool, complete);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(widthOf);
        const QStringList lines = BlockTextLines(text, font, width, maxLines);
        QVERIFY(!lines.isEmpty());
        QVERIFY(lines.size() <= maxLines);
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
        // A line of "…" alone says nothing after the first.
        QVERIFY(!lines.mid(1).contains(QString(QChar(0x2026))));
        // The comparison with an empty string, rather than a plain check, makes a failure print
        // the broken word.
        QCOMPARE(BrokenWord(lines, text), QString());
        // Lines break at blanks, so joining them with single blanks gives back the simplified text
        // exactly when nothing was cut or dropped.
        QCOMPARE(lines.join(QLatin1Char(' ')) == text.simplified(), complete);
        // The mark on the last line has to agree with that: present when text is missing, absent
        // when all of it is shown.
        QCOMPARE(lines.last().endsWith(QChar(0x2026)), !complete);
    }

    void noLinesForNothing()
    {
        QVERIFY(BlockTextLines(QStringLiteral("  "), font, 100, 2).isEmpty());
        QVERIFY(BlockTextLines(QStringLiteral("Cut"), font, 0, 2).isEmpty());
        // One pixel less than the mark needs: when not even "…" fits, the block stays empty
        // instead of showing something too wide.
        const int sliver = QFontMetrics(font).horizontalAdvance(QChar(0x2026)) - 1;
        QVERIFY(BlockTextLines(QStringLiteral("Ruben Bakker"), font, sliver, 5).isEmpty());
    }

    // Blocks of many widths share kept shapes, as the painter's do: each
    // still gets the lines and glyphs it gets on its own.
    void keptShapesServeEveryWidth()
    {
        // One store serves all widths, texts and line limits below, so a shape kept for one width
        // is on offer for the next. The font stays the same throughout.
        TBlockLineShapes shapes;
        const QStringList texts{QStringLiteral("Ruben Bakker for Colour and cut (by Anna de Vries)"),
                                QStringLiteral("Ruben Bakker for Cut"), QStringLiteral("Hairdressingappointmentwithoutblanks")};
        // The widths run from 4 to 116 in steps of 7: 17 widths, with 3 texts and 3 line limits,
        // make 153 pairs of layouts. The narrowest leave hardly room for a glyph.
        for (int width = 4; width <= 120; width += 7) {
            for (const QString &text : texts) {
                for (int maxLines = 1; maxLines <= 3; ++maxLines) {
                    const QList<TBlockLine> alone = BlockTextLayout(text, font, width, maxLines);
                    const QList<TBlockLine> shared = BlockTextLayout(text, font, width, maxLines, &shapes);
                    // Sizes are compared before the elements, so that the loops never index past
                    // the end of the shared list.
                    QCOMPARE(alone.size(), shared.size());
                    for (qsizetype i = 0; i < alone.size(); ++i) {
                        QCOMPARE(shared.at(i).text, alone.at(i).text);
                        QCOMPARE(shared.at(i).glyphs.size(), alone.at(i).glyphs.size());
                        for (qsizetype run = 0; run < alone.at(i).glyphs.size(); ++run) {
                            QCOMPARE(shared.at(i).glyphs.at(run).glyphIndexes(), alone.at(i).glyphs.at(run).glyphIndexes());
                            // Equal glyph indexes alone would miss a kept shape whose glyphs stand
                            // in other places, so the positions are compared too.
                            QCOMPARE(shared.at(i).glyphs.at(run).positions(), alone.at(i).glyphs.at(run).positions());
                        }
                    }
                }
            }
        }
    }

    void fontShrinksToTheBlockHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("half a slot") << 11;
        QTest::newRow("a third of a slot") << 9;
        QTest::newRow("taller than a line") << 40;
    }
    void fontShrinksToTheBlockHeight()
    {
        QFETCH(int, height);
        const QFont fitted = BlockFont(font, height);
        // A font that already fits must come back unchanged. Otherwise it shrinks until its line
        // fits or the smallest size is reached, and at that size it may still be taller than the
        // block.
        if (QFontMetrics(font).height() <= height)
            QCOMPARE(fitted, font);
        else
            QVERIFY(QFontMetrics(fitted).height() <= height || fitted.pixelSize() == MinBlockTextPixels);
        // Qt reports a pixel size of -1 for a font whose size was set in points.
        QVERIFY(fitted.pixelSize() >= MinBlockTextPixels || fitted.pixelSize() == -1);
        QCOMPARE(fitted.family(), font.family());
    }

    // Paper keeps a client's name whole: wrapped over the lines, smaller
    // where needed, or not at all.
    void wholeNameOnPaper_data()
    {
        QTest::addColumn<QString>("widthOf"); // the block is as wide as this text
        QTest::addColumn<int>("height");     // in lines of the full font
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("wide") << QStringLiteral("Margaretha van Leeuwenhoek for") << 1 << true << false;
        QTest::newRow("wrapped over the lines") << QStringLiteral("Leeuwenhoek") << 4 << true << false;
        // The width holds just the first two words, so the name needs two lines in the height of
        // one, which only a smaller font allows.
        QTest::newRow("one line, name wraps smaller") << QStringLiteral("Margaretha van") << 1 << true << true;
        QTest::newRow("narrower than a word, smaller") << QStringLiteral("Leeuwenhoe") << 4 << true << true;
        QTest::newRow("far narrower than a word") << QStringLiteral("Ma") << 6 << false << false;
        // Zero lines becomes a height of MinPaperTextPixels - 1 in the test: a real room, but one
        // pixel short of the smallest font size.
        QTest::newRow("too short for any line") << QStringLiteral("Margaretha van Leeuwenhoek") << 0 << false << false;
    }
    void wholeNameOnPaper()
    {
        QFETCH(QString, widthOf);
        QFETCH(int, height);
        QFETCH(bool, fits);
        QFETCH(bool, smaller);
        const QString name = QStringLiteral("Margaretha van Leeuwenhoek");
        const QString text = name + QStringLiteral(" for Colour and cut (by Anna de Vries)");
        const QSize room(QFontMetrics(font).horizontalAdvance(widthOf),
                         std::max(MinPaperTextPixels - 1, height * QFontMetrics(font).height()));
        // The layout takes this font by reference and puts the size it settled on in it, so the
        // checks below measure with it and not with the full font.
        QFont used = font;
        // The name's length, 26 characters here, tells how much of the beginning must stay whole;
        // the words after it may be cut.
        const QList<TBlockLine> lines = WholeNameLayout(text, name.size(), used, room);
        QCOMPARE(!lines.isEmpty(), fits);
        if (!fits) {
            // When the name cannot be kept whole the caller's font is left as it was.
            QCOMPARE(used, font);
            return;
        }
        QStringList shown;
        for (const TBlockLine &line : lines) {
            QVERIFY2(QFontMetrics(used).horizontalAdvance(line.text) <= room.width(), qPrintable(line.text));
            shown.append(line.text);
        }
        // Joining with blanks restores a name wrapped between words; a break or a mark inside it
        // would fail. The message puts "|" at the line ends to show where they fell.
        QVERIFY2(shown.join(QLatin1Char(' ')).startsWith(name), qPrintable(shown.join(QLatin1Char('|'))));
        QVERIFY(lines.size() * QFontMetrics(used).height() <= room.height());
        QCOMPARE(used.pixelSize() < font.pixelSize(), smaller);
        QVERIFY(used.pixelSize() >= MinPaperTextPixels);
    }
};

QTEST_MAIN(TestBlockText)
#include "test_blocktext.moc"
