// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpBlockTexts.h"

#include <QFontMetrics>
#include <QHashFunctions>
#include <QPainter>
#include <QRect>

#include <algorithm>

// Keeps laid-out glyphs in two caches, one for wrapped text and one for whole-name text, and
// paints from them. UseFont must come first, since it sets the line height the drawing divides by
// and empties both caches when the font changes. Draw picks a font by the block's height, while
// DrawWhole lets the layout choose the size.
size_t qHash(const TVpBlockTexts::TKey &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.text, key.width, key.fontHeight, key.maxLines);
}

void TVpBlockTexts::UseFont(const QFont &font)
{
    if (m_font.lineHeight > 0 && font == m_font.font)
        return;
    m_font = {font, QFontMetrics(font).height(), {}};
    // One slot for each height from 0 to lineHeight - 1, filled by FontFor when first needed.
    m_smaller = QList<TFont>(m_font.lineHeight);
    m_lines.clear();
    m_whole.clear();
}

TVpBlockTexts::TFont &TVpBlockTexts::FontFor(int height)
{
    if (height >= m_font.lineHeight)
        return m_font;
    TFont &smaller = m_smaller[height];
    if (smaller.lineHeight == 0) {
        smaller.font = BlockFont(m_font.font, height);
        smaller.lineHeight = QFontMetrics(smaller.font).height();
    }
    return smaller;
}

void TVpBlockTexts::Draw(QPainter &painter, const QRect &rect, const QString &text)
{
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty())
        return;
    TFont &font = FontFor(rect.height());
    const int maxLines = std::max(1, rect.height() / font.lineHeight);
    // Height is capped because taller blocks share the full font: with 16-pixel lines, heights 33
    // and 40 both give 16 and two lines, so one entry serves both.
    const TKey key{text, rect.width(), std::min(rect.height(), m_font.lineHeight), maxLines};
    QList<QList<QGlyphRun>> *lines = m_lines.object(key);
    if (!lines) {
        lines = new QList<QList<QGlyphRun>>;
        for (const TBlockLine &line : BlockTextLayout(text, font.font, rect.width(), maxLines, &font.shapes))
            lines->append(line.glyphs);
        // The cache owns the list from here on and deletes it on eviction or clear.
        m_lines.insert(key, lines);
    }
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const QPointF topLeft(rect.left(), rect.top() + int(i) * font.lineHeight);
        for (const QGlyphRun &run : lines->at(i))
            painter.drawGlyphRun(topLeft, run);
    }
}

bool TVpBlockTexts::DrawWhole(QPainter *painter, const QRect &rect, const QString &text, qsizetype nameLength)
{
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty())
        return false;
    const TKey key{text, rect.width(), rect.height(), int(nameLength)};
    TWhole *whole = m_whole.object(key);
    if (!whole) {
        whole = new TWhole;
        // A copy, because WholeNameLayout overwrites its font with the size it used.
        QFont font = m_font.font;
        for (const TBlockLine &line : WholeNameLayout(text, nameLength, font, rect.size()))
            whole->lines.append(line.glyphs);
        whole->lineHeight = QFontMetrics(font).height();
        // An empty result is kept too, so a name that does not fit is not tried again at every
        // repaint.
        m_whole.insert(key, whole);
    }
    if (whole->lines.isEmpty())
        return false;
    for (qsizetype i = 0; painter && i < whole->lines.size(); ++i) {
        const QPointF topLeft(rect.left(), rect.top() + int(i) * whole->lineHeight);
        for (const QGlyphRun &run : whole->lines.at(i))
            painter->drawGlyphRun(topLeft, run);
    }
    return true;
}
