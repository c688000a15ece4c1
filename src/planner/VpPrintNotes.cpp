// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpPrintNotes.h"

#include "planner/VpBlockText.h"
#include "planner/VpEvent.h"

#include <QFontInfo>
#include <QLocale>
#include <QPainter>
#include <QRect>
#include <QTextLine>

#include <cmath>

namespace {

// Keeps a note's number, time and mark on one line.
const QChar Joiner(0x00A0);
// The colour mark: spaces on the block's colour.
const QString Mark = QStringLiteral("\u2002\u2002");

} // namespace

// Builds the whole text once, with formats that refer to it by start and length. Text may
// therefore only be appended, or the bold labels and colour marks would slip to other characters.
// Each note's event must not be null.
TVpPrintNotes::TVpPrintNotes(const QList<TVpBlockNote> &notes, bool dayLabels)
{
    QDate day;
    for (const TVpBlockNote &note : notes) {
        if (!m_text.isEmpty())
            m_text += QStringLiteral("   ");
        // The day starts out as a null date, so the first note gets a label too. The notes must
        // come grouped by date, or labels would repeat.
        if (dayLabels && note.date != day) {
            day = note.date;
            QTextLayout::FormatRange label;
            label.start = int(m_text.size());
            m_text += QLocale().toString(day, QStringLiteral("ddd d MMM")) + QLatin1Char(':');
            label.length = int(m_text.size()) - label.start;
            label.format.setFontWeight(QFont::Bold);
            m_formats.append(label);
            m_text += Joiner;
        }
        m_text += QString::number(note.number) + Joiner
                  + note.event->Start().Time().toString(QStringLiteral("HH:mm")) + Joiner;
        QTextLayout::FormatRange mark;
        mark.start = int(m_text.size());
        mark.length = int(Mark.size());
        mark.format.setBackground(note.colour);
        m_formats.append(mark);
        // Line breaks and runs of blanks in a name become single spaces, so a name adds no lines
        // of its own.
        m_text += Mark + Joiner + note.name.simplified();
    }
}

int TVpPrintNotes::LayOut(QTextLayout &layout, int width) const
{
    layout.setFormats(m_formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = 0;
    // The layout hands out lines until the text is used up, and each is placed under the one
    // before.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // Rounded up, so a fraction of a pixel does not cut the last line.
    return int(std::ceil(y));
}

int TVpPrintNotes::Height(const QFont &font, int width) const
{
    if (IsEmpty())
        return 0;
    QTextLayout layout(m_text, font);
    return LayOut(layout, width);
}

QFont TVpPrintNotes::FitFont(const QFont &font, int width, int height) const
{
    QFont fitted = font;
    // A font set in points has no pixel size of its own, so the resolved one is the start.
    const int largest = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    for (int pixels = largest; pixels >= MinPaperTextPixels; --pixels) {
        fitted.setPixelSize(pixels);
        if (Height(fitted, width) <= height)
            break;
    }
    return fitted;
}

void TVpPrintNotes::Paint(QPainter &painter, const QRect &area, const QFont &font) const
{
    if (IsEmpty())
        return;
    QTextLayout layout(m_text, font);
    // The same layout as in Height, so the painted notes take the height that was measured for the
    // same font and width.
    LayOut(layout, area.width());
    painter.save();
    painter.setPen(Qt::black);
    layout.draw(&painter, area.topLeft());
    painter.restore();
}
