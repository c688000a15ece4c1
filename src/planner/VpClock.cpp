// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpClock.h"

#include <QPainter>
#include <QTimer>

// Paints a clock face from one stored time, which a one-second timer refreshes until SetTime fixes
// it. Each tick or SetTime only requests a repaint; paintEvent turns the time into angles and
// draws face, marks and hands around a centred origin.
const TVpClock::Hand TVpClock::HourHand{60, 4, Qt::black};
const TVpClock::Hand TVpClock::MinuteHand{80, 3, Qt::black};
const TVpClock::Hand TVpClock::SecondHand{90, 1, Qt::red};

TVpClock::TVpClock(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_time(QTime::currentTime())
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(p);
    connect(m_timer, &QTimer::timeout, this, &TVpClock::Tick);
    m_timer->start(1000);
}

void TVpClock::SetTime(const QTime &time)
{
    // A running timer would overwrite the given time within a second, and nothing here starts it
    // again.
    m_timer->stop();
    m_time = time;
    update();
}

void TVpClock::Tick()
{
    m_time = QTime::currentTime();
    update();
}

double TVpClock::HourAngle(const QTime &time)
{
    // The hand creeps half a degree a minute: 15:30 gives 3 * 30 + 15 = 105.
    return (time.hour() % 12) * 30.0 + time.minute() * 0.5;
}

double TVpClock::MinuteAngle(const QTime &time)
{
    return time.minute() * 6.0 + time.second() * 0.1;
}

double TVpClock::SecondAngle(const QTime &time)
{
    return time.second() * 6.0;
}

void TVpClock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    const double radius = side / 2.0 - 4;
    // Too small for marks and hands: a side of 16 pixels or less draws only the background.
    if (radius <= 4)
        return;
    painter.translate(width() / 2.0, height() / 2.0);

    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(QColor(212, 208, 200));
    painter.drawEllipse(QPointF(0, 0), radius, radius);

    // Hour marks: longer and heavier at 12, 3, 6 and 9.
    for (int h = 0; h < 12; ++h) {
        const bool quarter = h % 3 == 0;
        painter.save();
        painter.rotate(h * 30.0);
        painter.setPen(QPen(Qt::black, quarter ? 2.0 : 1.0, Qt::SolidLine, Qt::FlatCap));
        // Negative y points up, to twelve o'clock, and positive rotation runs clockwise, so the
        // angles need no conversion.
        painter.drawLine(QPointF(0, -radius + 2), QPointF(0, -radius + (quarter ? 9 : 6)));
        painter.restore();
    }

    const auto drawHand = [&](const Hand &hand, double angle) {
        painter.save();
        painter.rotate(angle);
        painter.setPen(QPen(hand.color, hand.width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, 0), QPointF(0, -radius * hand.lengthPercent / 100.0));
        painter.restore();
    };
    drawHand(HourHand, HourAngle(m_time));
    drawHand(MinuteHand, MinuteAngle(m_time));
    // Drawn last of the hands so the thin one stays visible over the others.
    drawHand(SecondHand, SecondAngle(m_time));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(0, 0), 2.5, 2.5);
}
