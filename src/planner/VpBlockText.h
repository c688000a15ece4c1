#pragma once

#include <QFont>
#include <QGlyphRun>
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
// The lines of BlockTextLines ready to draw: most come shaped from the one
// layout of the text, only a shortened line is shaped again.
QList<TBlockLine> BlockTextLayout(const QString &text, const QFont &font, int width, int maxLines);

// The smallest pixel size a block's text is shrunk to.
constexpr int MinBlockTextPixels = 8;

// font when one line of it fits in height; otherwise the same font made
// smaller until it does (never below MinBlockTextPixels), so a short block
// shows its first line inside its own time.
QFont BlockFont(const QFont &font, int height);
