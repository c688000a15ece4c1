// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpBlockText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>

namespace {

const QChar Ellipsis(0x2026);

// The glyphs of line, placed from its top-left corner.
QList<QGlyphRun> GlyphsOf(const QTextLine &line)
{
    QList<QGlyphRun> runs = line.glyphRuns();
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position -= line.position();
        run.setPositions(positions);
    }
    return runs;
}

// Kept shapes are dropped all at once past this many, so a long session
// does not keep every text it ever showed.
constexpr qsizetype MaxKeptShapes = 4000;

// text alone on a line, and how wide it is.
TBlockLine Shaped(const QString &text, const QFont &font, qreal *width = nullptr)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true); // the glyphs are read after the layout ends
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    if (width)
        *width = line.naturalTextWidth();
    return {text, GlyphsOf(line)};
}

// The part of text on line, without spaces around it.
QString TextOf(const QString &text, const QTextLine &line)
{
    return text.mid(line.textStart(), line.textLength()).simplified();
}

// Lays out the first length characters of text (all of it, or up to the
// spaces after a word). False when a line shown reaches the end of a part:
// the whole text might break that line elsewhere.
bool LayOut(const QString &text, qsizetype length, const QFont &font, int width, int maxLines,
            QList<TBlockLine> &result, TBlockLineShapes &shapes)
{
    const QFontMetrics metrics(font);
    const QString ellipsis(Ellipsis);
    QTextLayout layout(text.left(length), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int i = 0; i < std::max(1, maxLines); ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        const qsizetype end = line.textStart() + line.textLength();
        if (length < text.size() && end >= length)
            return false;
        QString part = TextOf(text, line);
        const bool last = i == std::max(1, maxLines) - 1;
        if (last && !text.mid(end).trimmed().isEmpty()) {
            // Text is left over: the whole words that fit beside "…", at least one.
            line.setLineWidth(std::max(1, width - metrics.horizontalAdvance(Ellipsis)));
            part = TextOf(text, line) + ellipsis;
            const TBlockLineShapes::TShape *shape = &shapes.Shape(part, font);
            if (qRound(shape->width) > width) {
                part = shapes.Elided(part, font, width);
                shape = &shapes.Shape(part, font);
            }
            result.append({part, shape->glyphs});
        } else if (line.naturalTextWidth() > width) {
            // Only a word wider than the block overflows its line.
            part = shapes.Elided(part, font, width);
            result.append({part, shapes.Shape(part, font).glyphs});
        } else {
            result.append({part, GlyphsOf(line)});
        }
        // Nothing of the words shows (narrower than "…", or "…" after the
        // first line): the tip tells what the block holds.
        if (result.last().text.isEmpty() || (i > 0 && result.last().text == ellipsis)) {
            result.removeLast();
            break;
        }
    }
    layout.endLayout();
    return true;
}

// How much of text surely fills maxLines lines of width, ending after the
// spaces that follow a word: all of it for a wide block.
qsizetype ShownPart(const QString &text, const QFontMetrics &metrics, int width, int maxLines)
{
    const qsizetype guess = qsizetype(maxLines + 1) * (width / std::max(1, metrics.averageCharWidth() / 2) + 1);
    qsizetype end = std::min(guess, text.size());
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    while (end < text.size() && text.at(end).isSpace())
        ++end;
    return end;
}

// The shown lines begin with name, none of its words cut. A line that
// ends in a hyphen goes on in the next without a blank, as it is read.
bool ShowsWhole(const QList<TBlockLine> &lines, const QString &name)
{
    QString shown;
    for (const TBlockLine &line : lines) {
        if (!shown.isEmpty() && !shown.endsWith(QLatin1Char('-')))
            shown += QLatin1Char(' ');
        shown += line.text;
    }
    if (!shown.startsWith(name))
        return false;
    return shown.size() == name.size() || shown.at(name.size()).isSpace() || shown.at(name.size()) == Ellipsis;
}

} // namespace

const TBlockLineShapes::TShape &TBlockLineShapes::Shape(const QString &text, const QFont &font)
{
    auto found = m_shapes.constFind(text);
    if (found != m_shapes.cend())
        return *found;
    if (m_shapes.size() >= MaxKeptShapes)
        m_shapes.clear();
    TShape shape;
    shape.glyphs = Shaped(text, font, &shape.width).glyphs;
    return *m_shapes.insert(text, shape);
}

QString TBlockLineShapes::Elided(const QString &text, const QFont &font, int width)
{
    const QPair<QString, int> key(text, width);
    auto found = m_elided.constFind(key);
    if (found != m_elided.cend())
        return *found;
    if (m_elided.size() >= MaxKeptShapes)
        m_elided.clear();
    return *m_elided.insert(key, QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
}

QList<TBlockLine> BlockTextLayout(const QString &text, const QFont &font, int width, int maxLines,
                                  TBlockLineShapes *shapes)
{
    QList<TBlockLine> result;
    if (width <= 0 || text.trimmed().isEmpty())
        return result;
    TBlockLineShapes once;
    TBlockLineShapes &kept = shapes ? *shapes : once;
    // A narrow block shows the start of a long text: shaping the rest is wasted.
    const qsizetype part = ShownPart(text, QFontMetrics(font), width, std::max(1, maxLines));
    if (part < text.size() && LayOut(text, part, font, width, maxLines, result, kept))
        return result;
    result.clear();
    LayOut(text, text.size(), font, width, maxLines, result, kept);
    return result;
}

QStringList BlockTextLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    for (const TBlockLine &line : BlockTextLayout(text, font, width, maxLines))
        lines.append(line.text);
    return lines;
}

QFont BlockFont(const QFont &font, int height)
{
    if (QFontMetrics(font).height() <= height)
        return font;
    QFont smaller = font;
    int pixels = QFontInfo(font).pixelSize();
    while (pixels > MinBlockTextPixels) {
        smaller.setPixelSize(--pixels);
        if (QFontMetrics(smaller).height() <= height)
            break;
    }
    return smaller;
}

QList<TBlockLine> WholeNameLayout(const QString &text, qsizetype nameLength, QFont &font, const QSize &room)
{
    if (room.isEmpty() || text.trimmed().isEmpty())
        return {};
    const QString name = text.left(nameLength).simplified();
    QFont sized = font;
    const int largest = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    for (int pixels = largest; pixels >= MinPaperTextPixels; --pixels) {
        sized.setPixelSize(pixels);
        const int lines = room.height() / QFontMetrics(sized).height();
        if (lines < 1)
            continue;
        QList<TBlockLine> shown = BlockTextLayout(text, sized, room.width(), lines);
        if (!shown.isEmpty() && ShowsWhole(shown, name)) {
            font = sized;
            return shown;
        }
    }
    return {};
}
