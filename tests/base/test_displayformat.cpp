// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DisplayFormat.h"

#include <QTest>

#include <limits>

// Feeds FormatDisplay a number, a pattern and a locale per row and compares the resulting text
// exactly. The rows pin down the pattern rules: 0 forces a digit, # shows one only when needed, a
// comma asks for grouping, and text after the digits is copied. The locale supplies the
// separators, so the same pattern gives "1,234.50" or "1.234,50".
class TestDisplayFormat : public QObject
{
    Q_OBJECT

private slots:
    void formats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
        QTest::newRow("price") << 27.5 << "#,##0.00" << us << "27.50";
        QTest::newRow("price zero") << 0.0 << "#,##0.00" << us << "0.00";
        QTest::newRow("price grouped") << 1234567.891 << "#,##0.00" << us << "1,234,567.89";
        QTest::newRow("price Dutch") << 1234.5 << "#,##0.00" << nl << "1.234,50";
        // The last half is rounded away from zero, also below zero: -12.345 becomes -12.35.
        QTest::newRow("price negative") << -12.345 << "#,##0.00" << us << "-12.35";
        // The sign has to be decided after rounding, or this would read "-0.00".
        QTest::newRow("rounds to zero, no sign") << -0.001 << "#,##0.00" << us << "0.00";
        // Without a 0 before the point, a whole part of zero leaves no digit at all.
        QTest::newRow("total zero") << 0.0 << "#,###.00" << us << ".00";
        QTest::newRow("total below one") << 0.5 << "#,###.00" << us << ".50";
        QTest::newRow("total grouped") << 1500.0 << "#,###.00" << us << "1,500.00";
        QTest::newRow("total Dutch zero") << 0.0 << "#,###.00" << nl << ",00";
        QTest::newRow("minutes") << 45.0 << "##0 min." << us << "45 min.";
        QTest::newRow("minutes zero") << 0.0 << "##0 min." << us << "0 min.";
        // No comma in the pattern, so no grouping even from a thousand up.
        QTest::newRow("minutes large") << 1440.0 << "##0 min." << us << "1440 min.";
        // A lone # shows nothing for zero, but the text after it stays, with its blank.
        QTest::newRow("hash minutes zero") << 0.0 << "# min." << us << " min.";
        QTest::newRow("hash minutes") << 90.0 << "# min." << us << "90 min.";
        QTest::newRow("plain decimals") << 3.14159 << "##.00" << us << "3.14";
        QTest::newRow("plain decimals zero") << 0.0 << "##.00" << us << ".00";
        QTest::newRow("plain no grouping") << 12345.0 << "##.00" << us << "12345.00";
        // Rounding the decimals may carry into the whole part and add a digit.
        QTest::newRow("carry into whole") << 9.999 << "#,##0.00" << us << "10.00";
        // Amounts a database from before the range checks may hold.
        QTest::newRow("beyond a 64-bit integer") << 1e20 << "#,##0.00" << us << "100,000,000,000,000,000,000.00";
        // A signed 64-bit integer ends near -9.22e18, so -1e19 cannot pass through one.
        QTest::newRow("beyond a 64-bit integer, negative") << -1e19 << "# min." << us << "-10000000000000000000 min.";
        // At this size the number is written with an exponent, and the pattern's grouping and
        // decimals are not applied.
        QTest::newRow("largest double") << 1e308 << "#,##0.00" << us << "1E+308";
        // The word takes the place of the digits, while the pattern's text still follows.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "##0 min." << us << "inf min.";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "#,###.00" << us << "nan";
    }
    void formats()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(FormatDisplay(value, pattern, locale), expected);
    }
};

QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "test_displayformat.moc"
