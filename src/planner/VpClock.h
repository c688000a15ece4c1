// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTime>
#include <QWidget>

class QTimer;

// An analog clock face showing the current time, hour marks drawn, updated
// every second. Hand lengths are percentages of the face's radius.
class TVpClock : public QWidget
{
    Q_OBJECT

public:
    struct Hand {
        int lengthPercent;
        int width;
        QColor color;
    };

    explicit TVpClock(QWidget *parent = nullptr);

    QTime DisplayedTime() const { return m_time; }
    // Stops following the system clock and shows this time (for tests and printing).
    void SetTime(const QTime &time);

    // Angles in degrees, clockwise from twelve o'clock.
    static double HourAngle(const QTime &time);
    static double MinuteAngle(const QTime &time);
    static double SecondAngle(const QTime &time);

    static const Hand HourHand;
    static const Hand MinuteHand;
    static const Hand SecondHand;

    QSize sizeHint() const override { return QSize(89, 89); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Tick();

    QTimer *m_timer;
    QTime m_time;
};
