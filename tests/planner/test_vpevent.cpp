// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpEvent.h"

#include <QTest>

namespace {

// Gives "row N" and category N for row N, counting what it is asked.
class TCountingSource : public TVpEventSource
{
public:
    QString Description(int row) const override
    {
        ++descriptions;
        return QStringLiteral("row %1").arg(row);
    }
    int Category(int row) const override
    {
        ++categories;
        return row;
    }
    // Row N gives N * 10 + index for user field index.
    QVariant UserValue(int row, int index) const override
    {
        // Each field of each row gets its own number, so a mix-up of row or index shows: row 3,
        // field 1 gives 31 and row 4, field 2 gives 42.
        ++userValues;
        return row * 10 + index;
    }
    // Mutable because the overrides are const. The tests read these counts to see when the event
    // asked and how often.
    mutable int descriptions = 0;
    mutable int categories = 0;
    mutable int userValues = 0;
};

} // namespace

// An event's user fields keep the value a column gave and show it as text;
// its derived fields are made by its source when first asked.
class TestVpEvent : public QObject
{
    Q_OBJECT

private slots:
    void derivedFieldsAreMadeOnceWhenFirstAsked()
    {
        const auto source = std::make_shared<TCountingSource>();
        TVpEvent event(7);
        event.SetDescription(QStringLiteral("before"));
        event.SetCategory(1);
        // The flags name the fields the source takes over. From here "before" and category 1 no
        // longer show, yet nothing has been asked.
        event.SetDerivedFrom(source, 3, {.description = true, .category = true});
        QCOMPARE(source->descriptions, 0);
        QCOMPARE(source->categories, 0);
        // Copied before the first question, so the copy holds no made values and must still be
        // able to ask the source itself.
        const TVpEvent copy = event;
        QCOMPARE(event.Description(), QStringLiteral("row 3"));
        QCOMPARE(event.Description(), QStringLiteral("row 3"));
        QCOMPARE(source->descriptions, 1);
        // Fields are made one by one: reading the description does not make the category.
        QCOMPARE(source->categories, 0);
        QCOMPARE(copy.Category(), 3);
        QCOMPARE(copy.Description(), QStringLiteral("row 3"));
        // What the event made is not shared with the copy taken earlier. Two reads of the event
        // cost one request and the copy's read costs another, so 1 + 1 = 2.
        QCOMPARE(source->descriptions, 2);
    }

    void derivedFieldsNotSaidAreKept()
    {
        const auto source = std::make_shared<TCountingSource>();
        TVpEvent event(7);
        event.SetCategory(6);
        event.SetDerivedFrom(source, 2, {.description = true});
        // The category flag was left false, so the 6 set by hand stays, although the source would
        // give 2 for this row.
        QCOMPARE(event.Category(), 6);
        QCOMPARE(event.Description(), QStringLiteral("row 2"));
        QCOMPARE(source->categories, 0);
    }

    // Setting a field the source would make changes the event only when the
    // value differs from what it would make.
    void settingADerivedField_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("changed");
        QTest::newRow("what it would make") << "row 4" << 4 << false;
        QTest::newRow("another description") << "Anna" << 4 << true;
        QTest::newRow("another colour") << "row 4" << 9 << true;
    }
    void settingADerivedField()
    {
        QFETCH(QString, description);
        QFETCH(int, category);
        QFETCH(bool, changed);
        const auto source = std::make_shared<TCountingSource>();
        TVpEvent event(7);
        event.SetDerivedFrom(source, 4, {.description = true, .category = true});
        // Clears whatever the setup left in the flag, so that only the two setters below can raise
        // it.
        event.SetChanged(false);
        event.SetDescription(description);
        event.SetCategory(category);
        QCOMPARE(event.Changed(), changed);
        QCOMPARE(event.Description(), description);
        QCOMPARE(event.Category(), category);
        // One request per field covers both the setter and the read after it. The setter needs the
        // source's value to compare with, even when another value such as "Anna" then replaces it.
        QCOMPARE(source->descriptions, 1);
        QCOMPARE(source->categories, 1);
    }

    void userFieldsFromTheSourceAreTakenOnceWhenFirstAsked()
    {
        const auto source = std::make_shared<TCountingSource>();
        TVpEvent event(7);
        event.SetUserValue(0, QStringLiteral("before"));
        event.SetUserValue(4, QStringLiteral("kept"));
        // Bit N stands for user field N, so fields 0, 1 and 2 come from the source. Field 0 loses
        // "before", while field 4 is outside the mask and stays "kept".
        event.SetDerivedFrom(source, 3, {.userFields = 0b000111});
        QCOMPARE(source->userValues, 0);
        const TVpEvent copy = event;
        QCOMPARE(event.UserValue(1), QVariant(31));
        QCOMPARE(event.UserField(1), QStringLiteral("31"));
        // The value and its text come from one request: the number 31 is kept, and the text is
        // made from that.
        QCOMPARE(source->userValues, 1);
        QCOMPARE(event.UserField0(), QStringLiteral("30"));
        QCOMPARE(event.UserField4(), QStringLiteral("kept"));
        QCOMPARE(copy.UserField2(), QStringLiteral("32"));
        QCOMPARE(copy.UserField1(), QStringLiteral("31"));
        // The event asked for fields 1 and 0, the copy for fields 2 and 1, which makes four. Field
        // 4 never reaches the source.
        QCOMPARE(source->userValues, 4);
    }

    // Setting a user field the source would give changes the event only
    // when the value differs from what it would give.
    void settingAUserFieldFromTheSource_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("changed");
        QTest::newRow("what it would give") << QVariant(42) << false;
        // The comparison goes by text, so the string "42" counts as equal to the number 42.
        QTest::newRow("the same as text") << QVariant(QStringLiteral("42")) << false;
        QTest::newRow("another value") << QVariant(43) << true;
        QTest::newRow("empty") << QVariant() << true;
    }
    void settingAUserFieldFromTheSource()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, changed);
        const auto source = std::make_shared<TCountingSource>();
        TVpEvent event(7);
        // Bit 2 alone is set, so field 2 of row 4 gives 4 * 10 + 2 = 42.
        event.SetDerivedFrom(source, 4, {.userFields = 0b000100});
        event.SetChanged(false);
        event.SetUserValue(2, value);
        QCOMPARE(event.Changed(), changed);
        // An equal value is not stored: given the string "42", the field still holds the source's
        // number 42 with its own type.
        QCOMPARE(event.UserValue(2), changed ? value : QVariant(42));
        QCOMPARE(source->userValues, 1);
    }

    void userFieldShowsTheValueAsText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << QString();
        QTest::newRow("whole number") << QVariant(45) << QStringLiteral("45");
        // This is 2^53 + 1, which a double cannot hold. Going through one would change the last
        // digit.
        QTest::newRow("long number") << QVariant(qlonglong(9007199254740993)) << QStringLiteral("9007199254740993");
        QTest::newRow("price") << QVariant(27.5) << QStringLiteral("27.5");
        // As a double this sum is 0.30000000000000004, so the text must be rounded short of full
        // precision.
        QTest::newRow("sum with a binary tail") << QVariant(0.1 + 0.2) << QStringLiteral("0.3");
        QTest::newRow("whole price") << QVariant(30.0) << QStringLiteral("30");
        QTest::newRow("text") << QVariant(QStringLiteral("Rossi")) << QStringLiteral("Rossi");
        // In zones that go to summer time that night, 02:30 does not exist. A wall clock has no
        // zone, so the time must come out as given, not moved by an hour.
        QTest::newRow("wall clock")
            << QVariant::fromValue(TWallClock(QDate(2026, 3, 29), QTime(2, 30, 1, 250)))
            << QStringLiteral("2026-03-29T02:30:01.250");
        QTest::newRow("invalid wall clock") << QVariant::fromValue(TWallClock()) << QString();
        // Milliseconds are written even when zero, and no zone or offset follows.
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 12, 15), QTime(9, 15)))
                                   << QStringLiteral("2026-12-15T09:15:00.000");
    }
    void userFieldShowsTheValueAsText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        TVpEvent event;
        // Puts something in the field first, so that the null row has to clear it rather than find
        // it empty.
        event.SetUserValue(2, QStringLiteral("before"));
        event.SetUserValue(2, value);
        QCOMPARE(event.UserField(2), text);
        QCOMPARE(event.UserValue(2), value);
    }

    void changedOnlyWhenTheTextDiffers_data()
    {
        QTest::addColumn<QVariant>("kept");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<bool>("changed");
        QTest::newRow("digits for the number read") << QVariant(30) << QVariant(QStringLiteral("30")) << false;
        QTest::newRow("other digits") << QVariant(30) << QVariant(QStringLiteral("31")) << true;
        QTest::newRow("same number") << QVariant(30) << QVariant(30) << false;
        QTest::newRow("price as typed") << QVariant(25.5) << QVariant(QStringLiteral("25.5")) << false;
        // Text decides, not the number: 25.5 shows as "25.5", which differs from "25.50" although
        // both are the same price.
        QTest::newRow("price with a trailing zero") << QVariant(25.5) << QVariant(QStringLiteral("25.50")) << true;
        QTest::newRow("empty text for null") << QVariant() << QVariant(QString()) << false;
        QTest::newRow("number cleared") << QVariant(30) << QVariant(QString()) << true;
        // A moment equals its own stored text, so writing back what was read does not mark the
        // event as changed.
        QTest::newRow("stored form of the moment read")
            << QVariant::fromValue(TWallClock(QDate(2026, 1, 2), QTime(8, 0)))
            << QVariant(QStringLiteral("2026-01-02T08:00:00.000")) << false;
    }
    void changedOnlyWhenTheTextDiffers()
    {
        QFETCH(QVariant, kept);
        QFETCH(QVariant, given);
        QFETCH(bool, changed);
        TVpEvent event;
        event.SetUserValue(0, kept);
        event.SetChanged(false);
        event.SetUserValue(0, given);
        QCOMPARE(event.Changed(), changed);
        // The field shows the new text only if the change was accepted. In the other rows the kept
        // text must remain.
        QCOMPARE(event.UserField(0), changed ? TVpEvent::UserText(given) : TVpEvent::UserText(kept));
    }
};

// Supplies main. The .moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TestVpEvent)
#include "test_vpevent.moc"
