#include "planner/VpEvent.h"

#include <QTest>

// An event's user fields keep the value a column gave and show it as text.
class TestVpEvent : public QObject
{
    Q_OBJECT

private slots:
    void userFieldShowsTheValueAsText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << QString();
        QTest::newRow("whole number") << QVariant(45) << QStringLiteral("45");
        QTest::newRow("long number") << QVariant(qlonglong(9007199254740993)) << QStringLiteral("9007199254740993");
        QTest::newRow("price") << QVariant(27.5) << QStringLiteral("27.5");
        QTest::newRow("sum with a binary tail") << QVariant(0.1 + 0.2) << QStringLiteral("0.3");
        QTest::newRow("whole price") << QVariant(30.0) << QStringLiteral("30");
        QTest::newRow("text") << QVariant(QStringLiteral("Rossi")) << QStringLiteral("Rossi");
        QTest::newRow("wall clock")
            << QVariant::fromValue(TWallClock(QDate(2026, 3, 29), QTime(2, 30, 1, 250)))
            << QStringLiteral("2026-03-29T02:30:01.250");
        QTest::newRow("invalid wall clock") << QVariant::fromValue(TWallClock()) << QString();
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 12, 15), QTime(9, 15)))
                                   << QStringLiteral("2026-12-15T09:15:00.000");
    }
    void userFieldShowsTheValueAsText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        TVpEvent event;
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
        QTest::newRow("price with a trailing zero") << QVariant(25.5) << QVariant(QStringLiteral("25.50")) << true;
        QTest::newRow("empty text for null") << QVariant() << QVariant(QString()) << false;
        QTest::newRow("number cleared") << QVariant(30) << QVariant(QString()) << true;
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
        QCOMPARE(event.UserField(0), changed ? TVpEvent::UserText(given) : TVpEvent::UserText(kept));
    }
};

QTEST_MAIN(TestVpEvent)
#include "test_vpevent.moc"
