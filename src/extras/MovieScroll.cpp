// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/MovieScroll.h"

#include "extras/MovieScrollMarkup.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

// Scrolls marked-up lines upwards by drawing them into an off-screen frame that paintEvent copies
// to the widget. Each timer step lowers m_top by one and calls Paint, which draws the lines and
// then decides whether to go on, loop or finish. The setters only mark the frame dirty, and Frame
// repaints it when it is next asked for. A new size goes through Restart, which begins the scroll
// again.
TMovieScroll::TMovieScroll(QWidget *parent)
    : QWidget(parent)
    , m_defaultFont(QStringLiteral("MS Sans Serif"), 8)
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer->setInterval(75);
    connect(m_timer, &QTimer::timeout, this, &TMovieScroll::TimerTick);
    resize(sizeHint());
    Restart();
}

void TMovieScroll::SetScrollText(const QStringList &lines)
{
    m_scrollText = lines;
    Changed();
}

void TMovieScroll::SetBackColor(const QColor &color)
{
    m_backColor = color;
    Changed();
}

void TMovieScroll::SetDefaultFont(const QFont &font)
{
    m_defaultFont = font;
    Changed();
}

void TMovieScroll::SetDefaultFontColor(const QColor &color)
{
    m_defaultFontColor = color;
    Changed();
}

void TMovieScroll::SetLoop(bool loop)
{
    m_loop = loop;
    Changed();
}

void TMovieScroll::SetCompleteText(const QString &text)
{
    m_completeText = text;
    Changed();
}

int TMovieScroll::TimerInterval() const
{
    return m_timer->interval();
}

void TMovieScroll::SetTimerInterval(int milliseconds)
{
    m_timer->setInterval(milliseconds);
}

void TMovieScroll::SetShadow(bool shadow)
{
    m_shadow = shadow;
    Changed();
}

void TMovieScroll::SetShadowColor(const QColor &color)
{
    m_shadowColor = color;
    Changed();
}

void TMovieScroll::SetShadowOffset(int pixels)
{
    m_shadowOffset = pixels;
    Changed();
}

// A frame that TimerTick has just painted is clean, so the paint event that follows copies it
// without drawing the text again.
const QImage &TMovieScroll::Frame()
{
    if (m_dirty || m_frame.size() != size())
        Paint();
    return m_frame;
}

// Calls Paint directly, so the test for the end runs at each step even when Qt merges several
// update() requests into one paint event.
void TMovieScroll::TimerTick()
{
    --m_top;
    Paint();
    update();
}

// Leaves m_top alone: a new colour or text appears at the current scroll position.
void TMovieScroll::Changed()
{
    m_dirty = true;
    update();
}

void TMovieScroll::Paint()
{
    m_dirty = false;
    // Restart replaces the image, so this has to happen before a painter opens on it.
    if (m_frame.size() != size())
        Restart();
    m_frame.fill(m_backColor);
    QPainter painter(&m_frame);
    const int width = m_frame.width();
    const int height = m_frame.height();

    int y = 0;
    int lineHeight = 0;
    for (const QString &source : std::as_const(m_scrollText)) {
        const TScrollLine line = ParseScrollLine(source);
        // Each line starts from the default font again, so tags do not carry over to the next
        // line.
        QFont font = m_defaultFont;
        font.setBold(line.bold);
        font.setItalic(line.italic);
        font.setUnderline(line.underline);
        if (line.pointSize)
            font.setPointSize(*line.pointSize);
        if (line.fontName)
            font.setFamily(*line.fontName);
        const QFontMetrics metrics(font);
        // An empty line takes the height of "W", which is the font's height too.
        lineHeight = metrics.height();
        const int lineTop = m_top + y;
        // Lines outside the frame are not drawn, but their height still counts in y. The shadow
        // can reach below its line, hence the offset in the test.
        if (lineTop + lineHeight + m_shadowOffset >= 0 && lineTop < height && !line.text.isEmpty()) {
            const int x = line.centred ? (width - metrics.horizontalAdvance(line.text)) / 2 : 1;
            const int baseline = lineTop + metrics.ascent();
            painter.setFont(font);
            if (m_shadow) {
                // The shadow goes first so that the text lies on top of it.
                painter.setPen(m_shadowColor);
                painter.drawText(x + m_shadowOffset, baseline + m_shadowOffset, line.text);
            }
            painter.setPen(line.color.value_or(m_defaultFontColor));
            painter.drawText(x, baseline, line.text);
        }
        y += lineHeight;
    }

    // lineHeight is now that of the last line and adds a gap of one line. Three lines of 13 pixels
    // give 39 + 13, so the scroll goes on until m_top is -53.
    if (m_top + y + lineHeight >= 0)
        return;
    if (m_loop) {
        m_top = height + 1;
        return;
    }
    m_timer->stop();
    m_finished = true;
    QFont font = m_defaultFont;
    font.setBold(true);
    font.setPointSize(20);
    painter.setFont(font);
    painter.setPen(m_defaultFontColor);
    painter.drawText(m_frame.rect(), Qt::AlignCenter, m_completeText);
}

// The new image has no defined content until Paint fills it, so the frame is marked dirty. A
// hidden widget leaves the timer to showEvent.
void TMovieScroll::Restart()
{
    m_frame = QImage(size(), QImage::Format_RGB32);
    m_top = height() + 1;
    m_finished = false;
    m_dirty = true;
    if (isVisible())
        m_timer->start();
}

void TMovieScroll::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, Frame());
}

void TMovieScroll::resizeEvent(QResizeEvent *)
{
    Restart();
}

void TMovieScroll::showEvent(QShowEvent *)
{
    if (!m_finished)
        m_timer->start();
}

// m_top is kept, so showing the widget again at the same size resumes the scroll where it stopped.
void TMovieScroll::hideEvent(QHideEvent *)
{
    m_timer->stop();
}
