// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QSize>
#include <QHash>
#include <QPair>
#include <QList>
#include <QString>
#include <QStringList>

// How an appointment's text fits its block, so a crowded day stays readable.

// The lines of text in width: broken between words only, at most maxLines
// (at least one); the last ends in "…" when text is left over, and a word
// wider than the block is cut with "…" rather than split over lines. None
// when not even "…" fits.
QStringList BlockTextLines(const QString &text, const QFont &font, int width, int maxLines);

// A line of BlockTextLines with its glyphs, placed from the line's top-left.
struct TBlockLine
{
    QString text;
    QList<QGlyphRun> glyphs;
};
// Shortened lines of one font kept for the next block: the same names and
// words end many blocks of a busy day.
class TBlockLineShapes
{
public:
    struct TShape
    {
        QList<QGlyphRun> glyphs;
        qreal width = 0;
    };
    // text alone on a line in font.
    const TShape &Shape(const QString &text, const QFont &font);
    // text with its end replaced by "…" as far as needed to fit width.
    QString Elided(const QString &text, const QFont &font, int width);

private:
    QHash<QString, TShape> m_shapes;
    QHash<QPair<QString, int>, QString> m_elided;
};

// The lines of BlockTextLines ready to draw: most come shaped from the one
// layout of the text, only a shortened line is shaped again (or taken from
// shapes, kept for font).
QList<TBlockLine> BlockTextLayout(const QString &text, const QFont &font, int width, int maxLines,
                                  TBlockLineShapes *shapes = nullptr);

// The smallest pixel size a block's text is shrunk to.
constexpr int MinBlockTextPixels = 8;

// font when one line of it fits in height; otherwise the same font made
// smaller until it does (never below MinBlockTextPixels), so a short block
// shows its first line inside its own time.
QFont BlockFont(const QFont &font, int height);

// The smallest text on paper, in pixels of the page (1/96 inch): small, yet
// still readable printed.
constexpr int MinPaperTextPixels = 6;

// Paper: the lines of text in room whose first nameLength characters (a
// client's name) show whole, in font or the largest smaller size down to
// MinPaperTextPixels that holds them; none when no size does. font takes the
// size used.
QList<TBlockLine> WholeNameLayout(const QString &text, qsizetype nameLength, QFont &font, const QSize &room);
