// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpBlockText.h"

#include <QCache>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>

class QPainter;
class QRect;

// Appointment texts laid out once and drawn many times: repaints draw the
// same blocks again and again, so only a new or resized block is laid out
// anew. Everything kept belongs to one font; another font starts afresh.
class TVpBlockTexts
{
public:
    // The font of the paint about to start (as the painter holds it, so its
    // measures suit the device).
    void UseFont(const QFont &font);

    // text wrapped into rect, in a smaller font when rect is shorter than a
    // line (see BlockFont and BlockTextLines). UseFont comes first.
    void Draw(QPainter &painter, const QRect &rect, const QString &text);
    // Paper: text in rect with its first nameLength characters whole, in
    // the largest size that lets them (see WholeNameLayout); false, and
    // nothing drawn, when none does. Without a painter it only answers.
    bool DrawWhole(QPainter *painter, const QRect &rect, const QString &text, qsizetype nameLength);

private:
    struct TFont
    {
        QFont font;
        int lineHeight = 0; // 0: not worked out yet
        TBlockLineShapes shapes;
    };
    // The font for text this many pixels high.
    TFont &FontFor(int height);

    struct TKey
    {
        QString text;
        int width = 0;
        int fontHeight = 0; // the height the font was chosen for, at most a full line
        int maxLines = 0;

        bool operator==(const TKey &other) const = default;
    };
    friend size_t qHash(const TKey &key, size_t seed) noexcept;

    // Whole-name lines of one block: empty when the name cannot be whole.
    struct TWhole
    {
        int lineHeight = 0;
        QList<QList<QGlyphRun>> lines;
    };

    TFont m_font;
    QList<TFont> m_smaller; // by height, below a full line
    QCache<TKey, QList<QList<QGlyphRun>>> m_lines{4000};
    QCache<TKey, TWhole> m_whole{4000}; // maxLines holds the name's length
};
