// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpDayPainter.h"
#include "planner/VpEvent.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <ctime>
#include <memory>

// Whole planner scenes painted and compared pixel by pixel: with the
// pictures kept in tests/planner/pictures, so faster painting draws exactly
// what it drew before, and on the two days the clock changes with the same
// appointments on an ordinary day. Runs in a zone with summer time.
// VELTRANO_WRITE_PICTURES=1 writes the kept pictures anew instead.
class TestDayPainterPictures : public QObject
{
    Q_OBJECT

    std::vector<std::unique_ptr<TVpEvent>> owned;

    TVpEvent *Event(const QDate &day, const QTime &start, int minutes, int category, const QString &text)
    {
        owned.push_back(std::make_unique<TVpEvent>(int(owned.size()) + 1));
        TVpEvent *event = owned.back().get();
        event->SetStart(TWallClock(day, start));
        event->SetEnd(TWallClock(day, start).AddSecs(minutes * 60));
        event->SetCategory(category);
        event->SetDescription(text);
        return event;
    }

    // Specialists with a client every 30 to 75 minutes from 8 to 18, some
    // starting together, one text too long for its block, one word wider
    // than any block.
    QList<TVpEvent *> Crowded(const QDate &first, int days, int specialists)
    {
        QList<TVpEvent *> events;
        for (int day = 0; day < days; ++day) {
            for (int specialist = 0; specialist < specialists; ++specialist) {
                int minute = 8 * 60 + specialist % 3 * 10;
                for (int i = 0; minute < 18 * 60; ++i) {
                    const int length = 30 + (i + specialist + day) % 4 * 15;
                    const QString text = i % 5 == 4 ? QStringLiteral("Hairdressingappointmentwithoutblanks")
                                                    : QStringLiteral("Client %1 for Colour and cut (by Specialist %2)")
                                                          .arg(i + 1)
                                                          .arg(specialist + 1);
                    events.append(Event(first.addDays(day), QTime(minute / 60, minute % 60), length,
                                        (specialist + i) % 11, text));
                    minute += length;
                }
            }
            events.append(Event(first.addDays(day), QTime(23, 30), 60, 4, QStringLiteral("Over midnight")));
        }
        return events;
    }

    static TVpDayPainter Painter(const QDate &first, int days, int topHour, int granularity = 3)
    {
        TVpDayPainter painter;
        painter.FirstDate = first;
        painter.NumDays = days;
        painter.Granularity = granularity;
        painter.TopRow = VpTime::RowOfTime(QTime(topHour, 0), granularity);
        return painter;
    }

    static QImage Paint(const TVpDayPainter &painter, const QSize &size, const QList<TVpEvent *> &events,
                        const TVpPaintState &state = {})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.Paint(p, image.rect(), events, state);
        return image;
    }

    // Empty when equal, else where and how many pixels differ.
    static QString Difference(const QImage &actual, const QImage &expected)
    {
        if (actual.size() != expected.size())
            return QStringLiteral("size %1x%2, expected %3x%4")
                .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
        int count = 0;
        QPoint first;
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                if (actual.pixel(x, y) != expected.pixel(x, y) && count++ == 0)
                    first = QPoint(x, y);
            }
        }
        if (count == 0)
            return {};
        return QStringLiteral("%1 pixels differ, the first at (%2, %3)").arg(count).arg(first.x()).arg(first.y());
    }

    static QString Kept(const QString &name)
    {
        return QStringLiteral(VELTRANO_PICTURES_DIR "/%1.png").arg(name);
    }

    void CompareWithKept(const QImage &image, const QString &name)
    {
        if (qEnvironmentVariableIsSet("VELTRANO_WRITE_PICTURES")) {
            QVERIFY(image.save(Kept(name)));
            QSKIP("picture written");
        }
        const QImage kept = QImage(Kept(name)).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!kept.isNull(), qPrintable(Kept(name)));
        const QString difference = Difference(image, kept);
        if (!difference.isEmpty())
            image.save(QDir::temp().filePath(name + QStringLiteral("-painted.png")));
        QVERIFY2(difference.isEmpty(), qPrintable(name + QStringLiteral(": ") + difference));
    }

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Amsterdam");
        tzset();
    }

    void cleanup() { owned.clear(); }

    void sceneAsKept_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("specialists");
        QTest::addColumn<int>("topHour");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("granularity");
        QTest::newRow("crowded-day") << 1 << 8 << 8 << QSize(900, 700) << 3;
        QTest::newRow("week") << 7 << 8 << 8 << QSize(1400, 800) << 3;
        QTest::newRow("week-around-midnight") << 7 << 3 << 17 << QSize(1100, 600) << 3;
        // Hour rows: blocks shorter than a line of text, in a smaller font.
        QTest::newRow("day-in-hours") << 1 << 8 << 8 << QSize(900, 320) << 6;
        QTest::newRow("week-in-hours") << 7 << 8 << 8 << QSize(1400, 320) << 6;
    }

    void sceneAsKept()
    {
        QFETCH(int, days);
        QFETCH(int, specialists);
        QFETCH(int, topHour);
        QFETCH(QSize, size);
        QFETCH(int, granularity);
        const QDate monday(2025, 3, 3);
        const QList<TVpEvent *> events = Crowded(monday, days, specialists);
        TVpPaintState state;
        state.active = events.at(3);
        state.now = QDateTime(monday, QTime(11, 20));
        state.selectedDate = monday;
        state.selectedRow = VpTime::RowOfTime(QTime(topHour + 1, 30), granularity);
        const TVpDayPainter painter = Painter(monday, days, topHour, granularity);
        // Painted twice: the second time the texts come from the cache.
        const QImage first = Paint(painter, size, events, state);
        CompareWithKept(first, QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(Difference(Paint(painter, size, events, state), first), QString());
    }

    // The clock skips an hour in spring and repeats one in autumn; the
    // appointments of such a day are drawn where the clock says, as on any
    // other day.
    void clockChangeDayAsAnyDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("ordinary");
        QTest::newRow("spring") << QDate(2025, 3, 30) << QDate(2025, 3, 23);
        QTest::newRow("autumn") << QDate(2025, 10, 26) << QDate(2025, 10, 19);
    }

    void clockChangeDayAsAnyDay()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, ordinary);
        struct TScene {
            QImage image;
            QRect nine;
            int nineY = 0;
        };
        const auto scene = [&](const QDate &date) {
            owned.clear();
            QList<TVpEvent *> events = Crowded(date, 1, 4);
            events.append(Event(date, QTime(1, 30), 90, 2, QStringLiteral("Across the change")));
            TVpEvent *nine = Event(date, QTime(9, 0), 30, 1, QStringLiteral("Nine"));
            events.append(nine);
            const TVpDayPainter painter = Painter(date, 1, 0);
            TScene result;
            const QImage image = Paint(painter, QSize(700, 3000), events);
            // The heading names the date; everything below it must match.
            const TVpDayGeometry g = painter.Geometry(image.rect());
            result.image = image.copy(g.area.adjusted(0, g.heading.height(), 0, 0));
            result.nineY = int(std::lround(g.scale.MinuteToY(9 * 60)));
            for (const TVpDayPainter::TBlock &block : painter.Blocks(g, events)) {
                if (block.event == nine)
                    result.nine = block.rect;
            }
            return result;
        };
        const TScene changed = scene(day);
        const TScene plain = scene(ordinary);
        QCOMPARE(Difference(changed.image, plain.image), QString());
        QCOMPARE(changed.nine, plain.nine);
        QCOMPARE(changed.nine.top(), changed.nineY);
    }
};

QTEST_MAIN(TestDayPainterPictures)
#include "test_daypainter_pictures.moc"
