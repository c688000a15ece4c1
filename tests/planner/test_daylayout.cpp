// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpDayLayout.h"

#include <QMap>
#include <QTest>

// A picture of a day: one line per time unit, one character per sub-column.
// A letter is an item ('.' an empty place); each line is as wide as its group
// has sub-columns. The items are fed in alphabetical order with the lines
// they cover as their span; the picture shows where they must go. lanes
// gives the lane of each letter in alphabetical order ('-' none).
struct TPicture
{
    // The three lists run in parallel: index i is the same item in each of them.
    QList<QChar> letters;
    QList<TVpSpan> spans;
    QList<TVpPlacement> expected;
};

static TPicture ReadPicture(const QStringList &lines, const QString &lanes = {})
{
    // Both maps sort by letter, so keys() and values() come out in the same alphabetical order and
    // the lists need no matching up afterwards.
    QMap<QChar, TVpSpan> spans;
    QMap<QChar, TVpPlacement> places;
    for (int row = 0; row < lines.size(); ++row) {
        const QString line = lines.at(row);
        for (int column = 0; column < line.size(); ++column) {
            const QChar letter = line.at(column);
            if (!letter.isLetter())
                continue;
            // The first line with a letter fixes its start and its whole placement: first
            // sub-column, number of sub-columns taken, number in the group. In "ADD" the D gets
            // {1, 2, 3}. Later lines only move the end, so a letter must keep its column and width
            // all the way down.
            if (!spans.contains(letter)) {
                spans[letter] = {row, row + 1};
                places[letter] = {column, int(line.count(letter)), int(line.size())};
            }
            // The end is exclusive: an item last seen in row 3 ends at 4, and one starting in row
            // 4 touches it without overlapping.
            spans[letter].end = row + 1;
        }
    }
    TPicture picture;
    picture.letters = spans.keys();
    picture.spans = spans.values();
    picture.expected = places.values();
    for (int i = 0; i < picture.spans.size(); ++i) {
        // Ids follow the alphabet, so of two items with the same span the earlier letter has the
        // lower id.
        picture.spans[i].id = i;
        // A '-' or a lanes string shorter than the list leaves the lane at its default, which is
        // how pictures without lanes are read.
        if (i < lanes.size() && lanes.at(i).isDigit())
            picture.spans[i].lane = lanes.at(i).digitValue();
    }
    return picture;
}

class TestDayLayout : public QObject
{
    Q_OBJECT

private slots:
    void granularityMinutes_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("rows");
        // The rows are the 1440 minutes of a day divided by the slot length: 1440 / 5 = 288.
        QTest::newRow("5 min") << 0 << 5 << 288;
        QTest::newRow("6 min") << 1 << 6 << 240;
        QTest::newRow("10 min") << 2 << 10 << 144;
        QTest::newRow("15 min") << 3 << 15 << 96;
        QTest::newRow("20 min") << 4 << 20 << 72;
        QTest::newRow("30 min") << 5 << 30 << 48;
        QTest::newRow("1 hour") << 6 << 60 << 24;
        // A position outside 0 to 6 falls back to 15 minutes, the same as position 3.
        QTest::newRow("below range") << -1 << 15 << 96;
        QTest::newRow("above range") << 7 << 15 << 96;
    }
    void granularityMinutes()
    {
        QFETCH(int, position);
        QFETCH(int, minutes);
        QFETCH(int, rows);
        QCOMPARE(VpTime::GranularityMinutes(position), minutes);
        QCOMPARE(VpTime::RowsPerDay(position), rows);
    }

    void timeToRowAndBack_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("row");
        QTest::addColumn<QTime>("rowStart");
        QTest::newRow("midnight") << 3 << QTime(0, 0) << 0 << QTime(0, 0);
        // Times round down to their slot: 10:14:59 is minute 614, 614 / 15 gives row 40, and row
        // 40 starts at minute 600, which is 10:00.
        QTest::newRow("inside a 15 min slot") << 3 << QTime(10, 14, 59) << 40 << QTime(10, 0);
        QTest::newRow("6 min slots") << 1 << QTime(9, 13) << 92 << QTime(9, 12);
        QTest::newRow("20 min slots") << 4 << QTime(13, 40) << 41 << QTime(13, 40);
        QTest::newRow("5 min, last row") << 0 << QTime(23, 59) << 287 << QTime(23, 55);
        QTest::newRow("hour slots") << 6 << QTime(8, 30) << 8 << QTime(8, 0);
    }
    void timeToRowAndBack()
    {
        QFETCH(int, position);
        QFETCH(QTime, time);
        QFETCH(int, row);
        QFETCH(QTime, rowStart);
        QCOMPARE(VpTime::RowOfTime(time, position), row);
        QCOMPARE(VpTime::RowStartTime(row, position), rowStart);
    }

    void pixelMapping()
    {
        // One row is 15 minutes and 20 pixels, and row 32 starts at y 30. So 7:00, four rows above
        // the top, lies at 30 - 80 = -50.
        TVpRowScale scale;
        scale.granularity = 3;
        scale.rowHeight = 20;
        scale.topRow = 32; // 8:00
        scale.gridTop = 30;
        QCOMPARE(scale.MinuteToY(8 * 60), 30.0);
        QCOMPARE(scale.MinuteToY(8 * 60 + 7.5), 40.0);
        QCOMPARE(scale.MinuteToY(7 * 60), -50.0);
        QCOMPARE(scale.RowToY(34), 70);
        QCOMPARE(scale.YToRow(30), 32);
        QCOMPARE(scale.YToRow(49), 32);
        QCOMPARE(scale.YToRow(50), 33);
        // One pixel above the grid belongs to the row before. Division that rounds towards zero
        // would give row 32 here, so YToRow has to round down.
        QCOMPARE(scale.YToRow(29), 31);
    }

    void placeSideBySide_data()
    {
        QTest::addColumn<QStringList>("picture");
        QTest::newRow("one item") << QStringList{"A", "A"};
        QTest::newRow("end touches start: no overlap") << QStringList{"A", "A", "B", "B"};
        QTest::newRow("two at once, longer left") << QStringList{"BA", "BA", "B."};
        QTest::newRow("chain of three shares two columns") << QStringList{
            "A.",
            "AB",
            "CB",
            "C.",
        };
        // D starts in row 3, when B (until row 2) and C (until row 3) have both ended, so it takes
        // columns 1 and 2. B cannot widen, because C is beside it in row 1.
        QTest::newRow("free column is reused") << QStringList{
            "AB.",
            "ABC",
            "A.C",
            "ADD",
        };
        QTest::newRow("short item widens over free neighbour") << QStringList{
            "ABC",
            "A..",
            "ADD",
        };
        QTest::newRow("separate groups have their own width") << QStringList{
            "AB",
            "AB",
            "C",
            "C",
        };
    }
    void placeSideBySide()
    {
        QFETCH(QStringList, picture);
        const TPicture layout = ReadPicture(picture);
        QCOMPARE(PlaceSideBySide(layout.spans), layout.expected);
    }

    void lanesKeepTheirColumn_data()
    {
        QTest::addColumn<QStringList>("picture");
        QTest::addColumn<QString>("lanes");
        // C starts when A ends, but column 0 belongs to lane 0, so C goes to column 2 instead of
        // moving in there. D, of lane 0, returns to column 0 and widens over column 1, since B has
        // ended.
        QTest::newRow("a lane's column stays free while it is idle") << QStringList{
            "AB.",
            "AB.",
            ".BC",
            ".BC",
            "DDC",
            "DDC",
        } << QStringLiteral("0120");
        // A starts first but has lane 3, B has lane 0. Only lanes in use take a column: the group
        // is two wide, not four.
        QTest::newRow("lanes in lane order, not by start") << QStringList{
            ".A",
            "BA",
            "BA",
        } << QStringLiteral("30");
        // Both start in row 0; A stays left with the longer span and the lower id, and the lane
        // gets a second column for B.
        QTest::newRow("two of one lane at once: the later one goes right") << QStringList{
            "AB",
            "AB",
            "A.",
        } << QStringLiteral("00");
        // With equal spans the lower id would put A on the left; B goes first because it has a
        // lane.
        QTest::newRow("items without a lane follow the lanes") << QStringList{
            "BA",
            "BA",
        } << QStringLiteral("-1");
    }
    void lanesKeepTheirColumn()
    {
        QFETCH(QStringList, picture);
        QFETCH(QString, lanes);
        const TPicture layout = ReadPicture(picture, lanes);
        QCOMPARE(PlaceSideBySide(layout.spans), layout.expected);
    }

    // A drag seen as two pictures of the day: the moved item and the items it
    // overlaps before or after may change place, nothing else does.
    void dragMovesOnlyWhatItMust_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("lanes");
        QTest::addColumn<QChar>("moved");
        // Three chairs booked back to back: the middle chair's second client leaves.
        QTest::newRow("out of a busy chain") << QStringList{
            "ABC",
            "ABC",
            "DBC",
            "DEC",
            "DEF",
            "GEF",
            "GHF",
            "GHI",
        } << QStringList{
            "ABC",
            "ABC",
            "DBC",
            "D.C",
            "D.F",
            "G.F",
            "GHF",
            "GHI",
            "",
            "",
            "E",
            "E",
        } << QStringLiteral("012012012") << QChar('E');
        // D moves from rows 4-5 to rows 2-3 and keeps column 0, but loses its extra width because
        // B still fills column 1 there.
        QTest::newRow("into its lane's free time") << QStringList{
            "AB.",
            "AB.",
            ".BC",
            ".BC",
            "DDC",
            "DDC",
        } << QStringList{
            "AB.",
            "AB.",
            "DBC",
            "DBC",
            "..C",
            "..C",
        } << QStringLiteral("0120") << QChar('D');
    }
    void dragMovesOnlyWhatItMust()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, lanes);
        QFETCH(QChar, moved);
        const TPicture first = ReadPicture(before, lanes);
        const TPicture second = ReadPicture(after, lanes);
        // The same letters in both pictures make index i, and m below, mean the same item before
        // and after.
        QCOMPARE(second.letters, first.letters);
        QCOMPARE(PlaceSideBySide(first.spans), first.expected);
        QCOMPARE(PlaceSideBySide(second.spans), second.expected);
        const int m = int(first.letters.indexOf(moved));
        for (int i = 0; i < first.letters.size(); ++i) {
            const auto overlaps = [&](const TPicture &p) {
                return p.spans.at(i).start < p.spans.at(m).end && p.spans.at(m).start < p.spans.at(i).end;
            };
            if (i != m && !overlaps(first) && !overlaps(second))
                QVERIFY2(first.expected.at(i) == second.expected.at(i), qPrintable(QString(first.letters.at(i))));
        }
    }

    void sameSpanOrderedById()
    {
        // The values are start, end, id and lane. Id 3 must take the left column from either
        // position in the list.
        QList<TVpSpan> spans{{0, 10, 7, -1}, {0, 10, 3, -1}};
        QCOMPARE(PlaceSideBySide(spans).at(1).column, 0);
        std::swap(spans[0], spans[1]);
        QCOMPARE(PlaceSideBySide(spans).at(0).column, 0);
    }

    void emptySpanStillTakesAPlace()
    {
        // The span at 5 has no length but lies inside the first one, so it needs a column beside
        // it. The span at 10 starts where the first ends and forms a group of its own, one column
        // wide.
        const QList<TVpSpan> spans{{0, 10}, {5, 5}, {10, 10}};
        const QList<TVpPlacement> placed = PlaceSideBySide(spans);
        QCOMPARE(placed.at(0), (TVpPlacement{0, 1, 2}));
        QCOMPARE(placed.at(1), (TVpPlacement{1, 1, 2}));
        QCOMPARE(placed.at(2), (TVpPlacement{0, 1, 1}));
    }

    void inputOrderDoesNotMatter()
    {
        // Results come back in input order. The item from 0 to 40 goes left, the one from 0 to 20
        // beside it, and the one from 30 reuses that second column, free since 20.
        const QList<TVpSpan> spans{{30, 60}, {0, 40}, {0, 20}};
        const QList<TVpPlacement> placed = PlaceSideBySide(spans);
        QCOMPARE(placed.at(1), (TVpPlacement{0, 1, 2}));
        QCOMPARE(placed.at(2), (TVpPlacement{1, 1, 2}));
        QCOMPARE(placed.at(0), (TVpPlacement{1, 1, 2}));
    }
};

// The layout is plain arithmetic, so no application object is needed. The moc include has to
// follow because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestDayLayout)
#include "test_daylayout.moc"
