#include "planner/VpBlockText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>

QStringList BlockTextLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList result;
    if (width <= 0 || text.trimmed().isEmpty())
        return result;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> lines; // start, length
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const int shown = std::min<int>(std::max(1, maxLines), int(lines.size()));
    const QString ellipsis(QChar(0x2026));
    for (int i = 0; i < shown; ++i) {
        QString part = text.mid(lines[i].first, lines[i].second).simplified();
        if (i == shown - 1 && shown < lines.size()) {
            // Text is left over: end on a whole word and "…".
            QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            while (words.size() > 1
                   && metrics.horizontalAdvance(words.join(QLatin1Char(' ')) + ellipsis) > width)
                words.removeLast();
            part = words.join(QLatin1Char(' ')) + ellipsis;
        }
        part = metrics.elidedText(part, Qt::ElideRight, width);
        // Nothing of the words shows (narrower than "…", or "…" after the
        // first line): the tip tells what the block holds.
        if (part.isEmpty() || (i > 0 && part == ellipsis))
            break;
        result.append(part);
    }
    return result;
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
