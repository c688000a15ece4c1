// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

class QTimer;

// Text that scrolls up one pixel per timer step, each line with its own
// mark-up (see MovieScrollMarkup.h) and a shadow copy. When the text has left
// the top it comes in from below again (Loop) or the scrolling stops and
// CompleteText stays in the middle. The timer runs only while the control is
// shown.
class TMovieScroll : public QWidget
{
    Q_OBJECT

public:
    explicit TMovieScroll(QWidget *parent = nullptr);

    const QStringList &ScrollText() const { return m_scrollText; }
    void SetScrollText(const QStringList &lines);
    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor &color);
    // The font every line starts with, and its colour.
    QFont DefaultFont() const { return m_defaultFont; }
    void SetDefaultFont(const QFont &font);
    QColor DefaultFontColor() const { return m_defaultFontColor; }
    void SetDefaultFontColor(const QColor &color);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    QString CompleteText() const { return m_completeText; }
    void SetCompleteText(const QString &text);
    int TimerInterval() const;
    void SetTimerInterval(int milliseconds);
    bool Shadow() const { return m_shadow; }
    void SetShadow(bool shadow);
    QColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(const QColor &color);
    int ShadowOffset() const { return m_shadowOffset; }
    void SetShadowOffset(int pixels);

    // Where the text's first line stands, in pixels from the top edge.
    int Top() const { return m_top; }
    // The picture as it is drawn now.
    const QImage &Frame();
    // True once the text has passed with Loop off.
    bool Finished() const { return m_finished; }
    QTimer *Timer() const { return m_timer; }

    // One timer step: the text moves up a pixel and is drawn.
    void TimerTick();

    QSize sizeHint() const override { return {200, 100}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Draws the frame and decides about looping and the end.
    void Paint();
    // Back to the start below the bottom edge, with a frame of the new size.
    void Restart();
    void Changed();

    QStringList m_scrollText;
    QColor m_backColor = Qt::black;
    QFont m_defaultFont;
    QColor m_defaultFontColor = Qt::white;
    bool m_loop = false;
    QString m_completeText = QStringLiteral("The End");
    bool m_shadow = true;
    QColor m_shadowColor = Qt::gray;
    int m_shadowOffset = 2;

    QTimer *m_timer;
    QImage m_frame;
    int m_top = 0;
    bool m_finished = false;
    bool m_dirty = true;
};
