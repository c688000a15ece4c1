// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ColourContrast.h"
#include "planner/VpBlockColours.h"
#include "planner/VpDayPainter.h"
#include "planner/VpEvent.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTest>

#include <memory>

// Paints the day planner into images and looks at the pixels where things
// must be. VELTRANO_SHOT_DIR, when set, receives the images for a look.
class TestDayPainter : public QObject
{
    Q_OBJECT

    const QDate monday{2026, 12, 14};
    // Owns the events of the running test. The tests hold plain pointers to them, which stay valid
    // while the vector grows because only the unique_ptrs move.
    std::vector<std::unique_ptr<TVpEvent>> owned;

    // Makes an event that lives until cleanup(). The constructor argument counts up from 1, so no
    // two events of one test share it. The end is start plus minutes and may fall on the next day.
    TVpEvent *Event(const QDateTime &start, int minutes, int category, const QString &text)
    {
        owned.push_back(std::make_unique<TVpEvent>(int(owned.size()) + 1));
        TVpEvent *event = owned.back().get();
        event->SetStartTime(start);
        event->SetEndTime(start.addSecs(minutes * 60));
        event->SetCategory(category);
        event->SetDescription(text);
        return event;
    }

    // The common starting point: 15-minute slots (position 3) with 8:00 at the top, which is row
    // 480 / 15 = 32. TopRow counts in slots of the current granularity, so a test that changes
    // Granularity must set TopRow again.
    TVpDayPainter Painter(int days) const
    {
        TVpDayPainter painter;
        painter.FirstDate = monday;
        painter.NumDays = days;
        painter.Granularity = 3;
        painter.TopRow = VpTime::RowOfTime(QTime(8, 0), 3);
        return painter;
    }

    QImage Paint(const TVpDayPainter &painter, const QList<TVpEvent *> &events,
                 const TVpPaintState &state, const char *name)
    {
        // Geometry() has to be asked for this same rectangle, 900 by 900 at the origin, or the
        // looked-up pixels will not match what was painted.
        QImage image(900, 900, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.Paint(p, image.rect(), events, state);
        // The painter has to finish with the image before it is saved and returned.
        p.end();
        // Without the variable nothing is written. The folder must exist already, since save()
        // does not create it, and an image with the same name is replaced, so of a test with data
        // rows only the last picture under a fixed name remains.
        const QByteArray folder = qgetenv("VELTRANO_SHOT_DIR");
        if (!folder.isEmpty())
            image.save(QString::fromLocal8Bit(folder) + QStringLiteral("/%1.png").arg(QLatin1String(name)));
        return image;
    }

    // MinuteToY gives fractions of a pixel; the cast drops the fraction to name the pixel that
    // holds the point.
    static QColor At(const QImage &image, int x, double y)
    {
        return image.pixelColor(x, int(y));
    }

private slots:
    // QtTest calls this after each test function and each data row, so every run starts without
    // events and counts from 1 again.
    void cleanup() { owned.clear(); }

    void blockInCategoryColourAtItsTime()
    {
        const TVpDayPainter painter = Painter(1);
        TVpEvent *haircut = Event(QDateTime(monday, QTime(9, 0)), 60, 1, QStringLiteral("Haircut"));
        const QImage image = Paint(painter, {haircut}, {}, "block");
        const TVpDayGeometry g = painter.Geometry(image.rect());
        // Two pixels right of the gutter, in the strip at the block's left edge that shows the
        // pure category colour.
        const int stripeX = g.dayColumns.at(0).left() + painter.Style.Gutter + 2;
        QCOMPARE(At(image, stripeX, g.scale.MinuteToY(9 * 60 + 30)), QColor(255, 0, 0));
        // Before it starts and after it ends the slot shows the working-range colour.
        QCOMPARE(At(image, stripeX, g.scale.MinuteToY(8 * 60 + 50)), painter.Style.TimeSlotColors.Active);
        QCOMPARE(At(image, stripeX, g.scale.MinuteToY(10 * 60 + 10)), painter.Style.TimeSlotColors.Active);
    }

    void blockNotStoredIsHatched()
    {
        const TVpDayPainter painter = Painter(1);
        TVpEvent *event = Event(QDateTime(monday, QTime(9, 0)), 60, 3, QStringLiteral("Colour"));
        // The same event is painted twice and only the not-stored flag changes in between, so a
        // difference between the images comes from that flag.
        const QImage stored = Paint(painter, {event}, {}, "stored");
        event->SetNotStored(true);
        const QImage notStored = Paint(painter, {event}, {}, "not-stored");
        const TVpDayGeometry g = painter.Geometry(stored.rect());
        const QRect block = painter.Blocks(g, {event}).first().rect;
        int marked = 0;
        // Counts the pixels that have the mark's colour only in the second image; a pixel that had
        // this colour anyway does not count. The comparison adds 0 or 1.
        for (int y = block.top(); y <= block.bottom(); ++y) {
            for (int x = block.left(); x <= block.right(); ++x)
                marked += notStored.pixelColor(x, y) == painter.Style.NotStoredColor
                          && stored.pixelColor(x, y) != painter.Style.NotStoredColor;
        }
        // Hatching over the face, not a thin line somewhere.
        QVERIFY2(marked > block.width() * block.height() / 20, qPrintable(QString::number(marked)));
        // Everything else looks the same.
        QImage outside = notStored;
        // Lays the stored block over the hatched one. If the images still differ, the flag has
        // changed something outside the block's rectangle.
        QPainter cover(&outside);
        cover.drawImage(block.topLeft(), stored.copy(block));
        cover.end();
        QCOMPARE(outside, stored);
    }

    void overlappingBlocksSideBySide()
    {
        const TVpDayPainter painter = Painter(1);
        TVpEvent *first = Event(QDateTime(monday, QTime(9, 0)), 60, 0, QStringLiteral("First"));
        TVpEvent *second = Event(QDateTime(monday, QTime(9, 30)), 60, 3, QStringLiteral("Second"));
        const QImage image = Paint(painter, {first, second}, {}, "overlap");
        const TVpDayGeometry g = painter.Geometry(image.rect());
        const QRect column = g.dayColumns.at(0);
        // The width the blocks of a day share: the column without the gutter and 2 pixels more.
        // Two blocks get half each, so in a column where this comes to 200 the second block starts
        // 100 pixels after the first.
        const int inner = column.width() - painter.Style.Gutter - 2;
        const int leftStripe = column.left() + painter.Style.Gutter + 2;
        const int rightStripe = column.left() + painter.Style.Gutter + inner / 2 + 2;
        // At 9:45 both events are running, so one height shows both colours: the earlier event on
        // the left, the later one on the right.
        const double bothAt = g.scale.MinuteToY(9 * 60 + 45);
        QCOMPARE(At(image, leftStripe, bothAt), QColor(0, 0, 128));
        QCOMPARE(At(image, rightStripe, bothAt), QColor(0, 255, 0));
    }

    void slotColours_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("kind");
        QTest::newRow("weekday in range") << 0 << QTime(9, 0) << "active";
        // The end of the working range is exclusive: the slot at 15:45 is still active, the one at
        // 16:00 no longer is.
        QTest::newRow("weekday after closing") << 0 << QTime(16, 0) << "inactive";
        QTest::newRow("last hour of range") << 1 << QTime(15, 45) << "active";
        QTest::newRow("saturday") << 5 << QTime(9, 0) << "weekend";
        QTest::newRow("sunday") << 6 << QTime(12, 0) << "weekend";
        QTest::newRow("holiday") << 2 << QTime(9, 0) << "holiday";
    }
    void slotColours()
    {
        QFETCH(int, day);
        QFETCH(QTime, time);
        QFETCH(QString, kind);
        TVpDayPainter painter = Painter(7);
        // Wednesday is the holiday in every data row, so the other rows also show that it leaves
        // their days alone.
        painter.Style.Holidays.insert(monday.addDays(2));
        const QImage image = Paint(painter, {}, {}, "slots");
        const TVpDayGeometry g = painter.Geometry(image.rect());
        const TVpTimeSlotColors &c = painter.Style.TimeSlotColors;
        // A kind that is none of the first three is compared with the holiday colour, so a new
        // kind needs its own branch here.
        const QColor expected = kind == "active"     ? c.Active
                                : kind == "inactive" ? c.Inactive
                                : kind == "weekend"  ? c.Weekend
                                                     : c.Holiday;
        const int x = g.dayColumns.at(day).center().x();
        // Seven minutes into the slot is near its middle, away from the lines between slots.
        QCOMPARE(At(image, x, g.scale.MinuteToY(time.hour() * 60 + time.minute() + 7)), expected);
    }

    void currentTimeLineOnTodaysColumnOnly()
    {
        const TVpDayPainter painter = Painter(3);
        TVpPaintState state;
        // Now is on the middle one of three days, so a line that ran on to either side would be
        // noticed. 11:20 lies inside the 11:15 slot and not on its edge.
        state.now = QDateTime(monday.addDays(1), QTime(11, 20));
        const QImage image = Paint(painter, {}, state, "now");
        const TVpDayGeometry g = painter.Geometry(image.rect());
        const double y = g.scale.MinuteToY(11 * 60 + 20);
        QCOMPARE(At(image, g.dayColumns.at(1).center().x(), y), painter.Style.NowLineColor);
        QVERIFY(At(image, g.dayColumns.at(0).center().x(), y) != painter.Style.NowLineColor);
        QVERIFY(At(image, g.dayColumns.at(2).center().x(), y) != painter.Style.NowLineColor);
    }

    void selectedSlotAndHitTest()
    {
        const TVpDayPainter painter = Painter(2);
        TVpEvent *event = Event(QDateTime(monday.addDays(1), QTime(10, 0)), 30, 5, QStringLiteral("Colour"));
        TVpPaintState state;
        state.selectedDate = monday;
        // 9:15 is minute 555, row 37. The point below is taken at 9:22, about the middle of that
        // slot.
        state.selectedRow = VpTime::RowOfTime(QTime(9, 15), 3);
        const QImage image = Paint(painter, {event}, state, "selected");
        const TVpDayGeometry g = painter.Geometry(image.rect());
        const QPoint inSelected(g.dayColumns.at(0).center().x(),
                                int(g.scale.MinuteToY(9 * 60 + 22)));
        QCOMPARE(image.pixelColor(inSelected), painter.Style.SelectionColor);

        // HitTest looks a point up in these blocks, so they must come from the same geometry as
        // the point. The first point has no block under it and gives the slot with its date and
        // row.
        const QList<TVpDayPainter::TBlock> blocks = painter.Blocks(g, {event});
        TVpDayPainter::THit hit = painter.HitTest(g, blocks, inSelected);
        QCOMPARE(int(hit.kind), int(TVpDayPainter::HitKind::Slot));
        QCOMPARE(hit.date, monday);
        QCOMPARE(hit.row, state.selectedRow);

        // 10:15 is halfway through the event on the second day; a point on a block gives the event
        // and the day of its column, not just the slot.
        hit = painter.HitTest(g, blocks, QPoint(g.dayColumns.at(1).center().x(),
                                                int(g.scale.MinuteToY(10 * 60 + 15))));
        QCOMPARE(int(hit.kind), int(TVpDayPainter::HitKind::Event));
        QCOMPARE(hit.event, event);
        QCOMPARE(hit.date, monday.addDays(1));
    }

    void selectedSlotIsDrawnOverTheBlocks()
    {
        const TVpDayPainter painter = Painter(1);
        TVpEvent *event = Event(QDateTime(monday, QTime(9, 0)), 60, 2, QStringLiteral("Colour"));
        TVpPaintState state;
        state.selectedDate = monday;
        state.selectedRow = VpTime::RowOfTime(QTime(9, 15), 3);
        // The same block without a selection, as the reference for the pixels below.
        const QImage plain = Paint(painter, {event}, {}, "unselected-block");
        const QImage selected = Paint(painter, {event}, state, "selected-block");
        const TVpDayGeometry g = painter.Geometry(selected.rect());
        const int x = g.dayColumns.at(0).center().x();
        const int top = g.scale.RowToY(state.selectedRow);
        // The event covers rows 36 to 39 and the selection is row 37, so this point lies well
        // inside the block. Just under the slot's top edge the selection colour must show unmixed.
        QCOMPARE(selected.pixelColor(x, top + 1), painter.Style.SelectionColor);
        const int middle = top + g.scale.rowHeight / 2;
        // In the middle of the slot the colour only has to differ from the plain block; how
        // strongly it is tinted is left open.
        QVERIFY(selected.pixelColor(x, middle) != plain.pixelColor(x, middle));
        // The slots around it show the block as it is.
        const int below = top + g.scale.rowHeight * 3 / 2;
        // One and a half rows below the selected slot's top is the middle of row 38, still on the
        // block but no longer selected.
        QCOMPARE(selected.pixelColor(x, below), plain.pixelColor(x, below));
    }

    // The pixels a block's text changes: painted once with and once without it.
    QRegion TextPixels(const TVpDayPainter &painter, const QList<TVpEvent *> &events, TVpEvent *event,
                       const char *name)
    {
        // Only this event loses its text for the second image, so the text of the others is the
        // same in both and drops out. The region is empty when no text was drawn. QtTest does not
        // run this as a test, because it takes parameters.
        const QImage with = Paint(painter, events, {}, name);
        const QString text = event->Description();
        event->SetDescription(QString());
        const QImage without = Paint(painter, events, {}, "no-text");
        // Puts the text back, so the caller's event is unchanged afterwards.
        event->SetDescription(text);
        QRegion changed;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y))
                    changed += QRect(x, y, 1, 1);
            }
        }
        return changed;
    }

    // A long name in a narrow block of a full week, and a 15-minute block at
    // 30-minute slots right above the next one: the text shows, and stays
    // inside its own block.
    void blockTextStaysInItsBlock_data()
    {
        // This is the position in the list of slot lengths, not minutes: 3 stands for 15 minutes,
        // 5 for 30.
        QTest::addColumn<int>("granularity");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("besides"); // overlapping blocks next to it
        QTest::newRow("long name, narrow block") << 3 << 60 << 3;
        QTest::newRow("15 minutes at 30-minute slots") << 5 << 15 << 0;
    }
    void blockTextStaysInItsBlock()
    {
        QFETCH(int, granularity);
        QFETCH(int, minutes);
        QFETCH(int, besides);
        TVpDayPainter painter = Painter(7);
        painter.Granularity = granularity;
        // At 30-minute slots 8:00 is row 16. The row 32 left by Painter() would put 16:00 at the
        // top, and the block at 9:00 would be out of view.
        painter.TopRow = VpTime::RowOfTime(QTime(8, 0), granularity);
        const QDateTime nine(monday, QTime(9, 0));
        TVpEvent *event = Event(nine, minutes, 2, QStringLiteral("Maximiliaan Wrightson-Vandenberghe for Colour"));
        QList<TVpEvent *> events{event};
        // These have the same start and end as the event, so with three of them four blocks share
        // one day of the week.
        for (int i = 0; i < besides; ++i)
            events.append(Event(nine, minutes, 3 + i, QStringLiteral("Other")));
        // Starts the moment the event ends, 9:15 for the 15-minute one, so the space below the
        // text is taken.
        events.append(Event(nine.addSecs(minutes * 60), 30, 5, QStringLiteral("Next client")));
        const QRegion text = TextPixels(painter, events, event, QTest::currentDataTag());
        const TVpDayGeometry g = painter.Geometry(QRect(0, 0, 900, 900));
        QRect block;
        for (const TVpDayPainter::TBlock &b : painter.Blocks(g, events)) {
            if (b.event == event)
                block = b.rect;
        }
        // Text that was never drawn would pass the next check, so it must show first.
        QVERIFY(!text.isEmpty());
        // What remains after taking the block away is text outside it. If the event had no block,
        // the rectangle would be empty and all its text would remain.
        QCOMPARE(text.subtracted(QRegion(block)), QRegion());
    }

    // Every colour of the default palette, on every kind of slot: the
    // block's fill and its frame stand apart from the slot around it.
    void blockStandsApartFromEverySlot_data()
    {
        QTest::addColumn<int>("category");
        for (int category = 0; category < 10; ++category)
            QTest::addRow("category %d", category) << category;
    }
    void blockStandsApartFromEverySlot()
    {
        QFETCH(int, category);
        TVpDayPainter painter = Painter(7);
        painter.Style.Holidays.insert(monday.addDays(2));
        // One place for each kind of slot: Monday in the working range, Monday after it, Saturday,
        // and Wednesday as the holiday.
        const struct { int day; QTime time; } places[] = {
            {0, QTime(9, 0)}, {0, QTime(17, 0)}, {5, QTime(9, 0)}, {2, QTime(9, 0)}};
        QList<TVpEvent *> events;
        // The text stays empty because the fill is read at the block's centre, where letters could
        // be.
        for (const auto &place : places)
            events.append(Event(QDateTime(monday.addDays(place.day), place.time), 60, category, QString()));
        // The first round checks all four blocks with none active. The second makes the Monday
        // morning block active and checks only that one.
        for (const bool active : {false, true}) {
            TVpPaintState state;
            state.active = active ? events.first() : nullptr;
            const QImage image = Paint(painter, events, state, "palette");
            const TVpDayGeometry g = painter.Geometry(image.rect());
            for (const TVpDayPainter::TBlock &block : painter.Blocks(g, events)) {
                if (active && block.event != state.active)
                    continue;
                const QRect r = block.rect;
                // The slot's colour is read in the gutter beside the block, at the height of the
                // block's middle, so both colours come from the same time of day.
                const QColor slot = image.pixelColor(g.dayColumns.at(int(monday.daysTo(block.date))).left() + 2,
                                                     r.center().y());
                const QColor fill = image.pixelColor(r.center());
                QVERIFY2(ColourDistance(fill, slot) >= MinBlockContrast,
                         qPrintable(QStringLiteral("fill %1 on %2").arg(fill.name(), slot.name())));
                // For the active block only the fill is checked, not the frame.
                if (active)
                    continue;
                const QColor frame = image.pixelColor(r.center().x(), r.top());
                QVERIFY2(ColourDistance(frame, slot) >= MinBlockContrast,
                         qPrintable(QStringLiteral("frame %1 on %2").arg(frame.name(), slot.name())));
            }
        }
    }

    // A crowded week: however the appointments overlap, no block covers another.
    void busyWeekBlocksNeverCover()
    {
        TVpDayPainter painter = Painter(7);
        painter.Style.ActiveEndHour = 18;
        const QStringList names{QStringLiteral("Anna de Vries for Cut (by Marco)"),
                                QStringLiteral("Bram Jansen for Colour and cut (by Lisa)"),
                                QStringLiteral("Chloe Bakker for Manicure (by Sanne)"),
                                QStringLiteral("Daan Smit for Beard trim (by Marco)")};
        QList<TVpEvent *> events;
        for (int day = 0; day < 6; ++day) {
            for (int i = 0; i < 14; ++i) {
                // Fixed steps instead of random numbers, so a failure can be repeated. Starts run
                // from 8:00 to 16:59 and are rounded down to a quarter of an hour, lengths from 15
                // to 90 minutes. For day 0 and i = 3: 480 + 111 = 591 is 9:51, rounded to 9:45,
                // and the length is 15 + 3 * 15 = 60.
                const int start = 8 * 60 + ((i * 37 + day * 23) % 540);
                const int length = 15 + ((i * 13 + day * 7) % 6) * 15;
                events.append(Event(QDateTime(monday.addDays(day), QTime(start / 60, start % 60 / 15 * 15)),
                                    length, (i + day) % 10, names.at(i % names.size())));
            }
        }
        TVpPaintState state;
        state.active = events.at(3);
        state.now = QDateTime(monday.addDays(1), QTime(10, 40));
        // The image is only for a look; the checks below work on the rectangles from Blocks().
        Paint(painter, events, state, "busy-week");
        const TVpDayGeometry g = painter.Geometry(QRect(0, 0, 900, 900));
        const QList<TVpDayPainter::TBlock> blocks = painter.Blocks(g, events);
        // None of the 84 events runs past midnight, so each must give exactly one block, and none
        // may be dropped when it gets crowded.
        QCOMPARE(blocks.size(), events.size());
        // Starting b after a takes each pair once and never compares a block with itself. Blocks
        // that only touch share no pixel and do not count as intersecting.
        for (int a = 0; a < blocks.size(); ++a) {
            for (int b = a + 1; b < blocks.size(); ++b)
                QVERIFY2(!blocks.at(a).rect.intersects(blocks.at(b).rect),
                         qPrintable(QStringLiteral("blocks %1 and %2").arg(a).arg(b)));
        }
    }

    void eventOverMidnightShowsOnBothDays()
    {
        TVpDayPainter painter = Painter(2);
        // Row 0 at the top puts midnight at the top of the grid, where the second day's part must
        // begin.
        painter.TopRow = 0;
        // Runs from 23:00 to 1:00, so it has to be split into one block for each date, the earlier
        // date first.
        TVpEvent *late = Event(QDateTime(monday, QTime(23, 0)), 120, 9, QStringLiteral("Late"));
        const TVpDayGeometry g = painter.Geometry(QRect(0, 0, 900, 700));
        const QList<TVpDayPainter::TBlock> blocks = painter.Blocks(g, {late});
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks.at(0).date, monday);
        QCOMPARE(blocks.at(1).date, monday.addDays(1));
        QCOMPARE(blocks.at(1).rect.top(), int(g.scale.MinuteToY(0)));
        // QRect::bottom() is the last row of pixels inside the rectangle, so one more gives the
        // edge, which must be at 1:00.
        QCOMPARE(blocks.at(1).rect.bottom() + 1, int(g.scale.MinuteToY(60)));
    }
};

// Drawing text needs fonts and so an application object, which this macro creates before it runs
// the tests.
QTEST_MAIN(TestDayPainter)
#include "test_daypainter.moc"
