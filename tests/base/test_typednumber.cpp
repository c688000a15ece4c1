// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/TypedNumber.h"

#include <QTest>

// Feeds ReadTypedDecimal the text a person may type and checks both whether it is readable and
// which number comes out. Comma and point are each accepted as decimal separator in either locale;
// the locale decides only where a text could be read both ways. Text that does not form one whole
// number gives no value instead of a partly read one.
class TestTypedNumber : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("value");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
        const QLocale fr(QLocale::French, QLocale::France);
        QTest::newRow("point, point locale") << "25.50" << us << true << 25.5;
        QTest::newRow("comma, point locale") << "25,50" << us << true << 25.5;
        QTest::newRow("point, comma locale") << "25.50" << nl << true << 25.5;
        QTest::newRow("comma, comma locale") << "25,50" << nl << true << 25.5;
        QTest::newRow("one decimal") << "12,5" << us << true << 12.5;
        QTest::newRow("whole") << "60" << nl << true << 60.0;
        QTest::newRow("cents kept") << "1234.56" << us << true << 1234.56;
        QTest::newRow("grouped, point locale") << "1,234.56" << us << true << 1234.56;
        QTest::newRow("grouped, comma locale") << "1.234,56" << nl << true << 1234.56;
        // With both separators present the last one marks the decimals, even against the locale.
        QTest::newRow("Dutch grouping in a point locale") << "1.234,56" << us << true << 1234.56;
        // One comma with three digits after it can be read two ways. The American locale groups
        // with commas, so this is 1234; the Dutch one in the next row makes it 1.234.
        QTest::newRow("three decimals, point locale groups") << "1,234" << us << true << 1234.0;
        QTest::newRow("three decimals, comma locale") << "1,234" << nl << true << 1.234;
        // A first group has at most three digits, so the comma after four must be the decimal one.
        QTest::newRow("four digits before cannot group") << "1234,567" << us << true << 1234.567;
        QTest::newRow("several groups") << "1.234.567" << nl << true << 1234567.0;
        // U+202F is a narrow no-break space, used in French to group digits.
        QTest::newRow("blank group separator") << QString::fromUtf8("1\u202f234,5") << fr << true << 1234.5;
        QTest::newRow("blanks around") << " 7,5 " << us << true << 7.5;
        QTest::newRow("negative") << "-3,25" << us << true << -3.25;
        QTest::newRow("letters") << "abc" << us << false << 0.0;
        QTest::newRow("trailing letter") << "12x" << us << false << 0.0;
        QTest::newRow("two decimal commas") << "1,2,3" << us << false << 0.0;
        // A group needs three digits and "34" has two, so the text is refused rather than read as
        // 1234.5.
        QTest::newRow("bad group") << "12,34.5" << us << false << 0.0;
        QTest::newRow("two decimal separators") << "1.2,3.4" << nl << false << 0.0;
        QTest::newRow("empty") << "" << us << false << 0.0;
        QTest::newRow("sign alone") << "-" << us << false << 0.0;
    }

    void reads()
    {
        QFETCH(QString, typed);
        QFETCH(QLocale, locale);
        QFETCH(bool, readable);
        QFETCH(double, value);
        const std::optional<double> read = ReadTypedDecimal(typed, locale);
        QCOMPARE(read.has_value(), readable);
        // The 0.0 in unreadable rows is only a filler, and an empty result must not be
        // dereferenced.
        if (readable)
            QCOMPARE(*read, value);
    }
};

QTEST_GUILESS_MAIN(TestTypedNumber)
#include "test_typednumber.moc"
