// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/BirthdayFormat.h"

#include <QLocale>
#include <QTest>

// Checks that a locale's short date format becomes a birthday format with two-digit day and month
// and a four-digit year in the same order, and that this format becomes an input mask. One test
// feeds fixed formats with their expected results, the other takes the formats of real locales
// from QLocale. Both work on strings and dates alone, so the program runs without a GUI
// application.
class TestBirthdayFormat : public QObject
{
    Q_OBJECT

private slots:
    void followsTheLocalesOrder_data()
    {
        QTest::addColumn<QString>("shortFormat");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("mask");
        // In the mask each letter of the format becomes a 9, an optional digit, and the separators
        // stay. The part after the semicolon makes the space the blank character.
        QTest::newRow("American") << "M/d/yy" << "MM/dd/yyyy" << "99/99/9999; ";
        QTest::newRow("Dutch") << "dd-MM-yyyy" << "dd-MM-yyyy" << "99-99-9999; ";
        QTest::newRow("German") << "dd.MM.yy" << "dd.MM.yyyy" << "99.99.9999; ";
        QTest::newRow("ISO") << "yyyy-MM-dd" << "yyyy-MM-dd" << "9999-99-99; ";
        // Year first with one "y": read as month first before.
        QTest::newRow("Hungarian") << "y. MM. dd." << "yyyy.MM.dd" << "9999.99.99; ";
        QTest::newRow("Japanese") << "y/MM/dd" << "yyyy/MM/dd" << "9999/99/99; ";
        // A separator that a format or a mask would read as a field or a sign.
        QTest::newRow("quote") << "dd'MM'yyyy" << "dd-MM-yyyy" << "99-99-9999; ";
        QTest::newRow("letter") << "ddhMMhyyyy" << "dd-MM-yyyy" << "99-99-9999; ";
        QTest::newRow("mask sign") << "dd>MM>yyyy" << "dd-MM-yyyy" << "99-99-9999; ";
        QTest::newRow("no separator") << "ddMMyyyy" << "dd-MM-yyyy" << "99-99-9999; ";
    }
    void followsTheLocalesOrder()
    {
        QFETCH(QString, shortFormat);
        QFETCH(QString, format);
        QFETCH(QString, mask);
        QCOMPARE(BirthdayDateFormat(shortFormat), format);
        QCOMPARE(BirthdayInputMask(format), mask);
        const QDate birthday(1987, 11, 23);
        // The format has to serve for showing and for reading: with dd-MM-yyyy the date prints as
        // 23-11-1987 and must parse back to the same day.
        QCOMPARE(QDate::fromString(birthday.toString(format), format), birthday);
    }

    void yearFirstLocalesKeepYearFirst_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"hu_HU", "ja_JP", "zh_CN", "lt_LT", "sv_SE"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void yearFirstLocalesKeepYearFirst()
    {
        QFETCH(QString, locale);
        const QString shortFormat = QLocale(locale).dateFormat(QLocale::ShortFormat);
        // Makes sure the locale itself puts the year first; otherwise the next check would say
        // nothing about keeping the order. The format is printed on failure.
        QVERIFY2(shortFormat.startsWith(QLatin1Char('y')), qPrintable(shortFormat));
        QVERIFY2(BirthdayDateFormat(shortFormat).startsWith(QLatin1String("yyyy")), qPrintable(shortFormat));
    }
};

QTEST_GUILESS_MAIN(TestBirthdayFormat)
#include "test_birthdayformat.moc"
