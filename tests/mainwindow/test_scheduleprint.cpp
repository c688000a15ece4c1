// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "mainwindow/SchedulePrint.h"
#include "planner/VpControlLink.h"
#include "planner/VpPrinter.h"

#include <QLocale>
#include <QTest>

// How the schedule's print step sets up the print engine.
class TestSchedulePrint : public QObject
{
    Q_OBJECT

    const QDate first{2027, 3, 1};

private slots:
    // The dates in the expected texts, such as 3/1/27, are in the short form of this locale, so it
    // is set before each test.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void dailyOutputEnd_data()
    {
        QTest::addColumn<int>("shownDays");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<int>("outputDay");
        // Sheets of three days start on the 1st, 4th, 7th and 10th; the last start not after the
        // 11th is the 10th.
        QTest::newRow("3 days, 1st to 11th") << 3 << 11 << 10;
        QTest::newRow("3 days, 1st to 10th") << 3 << 10 << 10;
        // The range fills exactly one sheet, so the last start is the first day.
        QTest::newRow("3 days, 1st to 3rd") << 3 << 3 << 1;
        QTest::newRow("1 day") << 1 << 11 << 11;
        // A range shorter than the sheet still gives one sheet, starting on its first day.
        QTest::newRow("7 days, one day") << 7 << 1 << 1;
    }

    void dailyOutputEnd()
    {
        QFETCH(int, shownDays);
        QFETCH(int, lastDay);
        QFETCH(int, outputDay);
        // The table holds days of March, counted from 1, hence the minus one: day 11 is ten days
        // after the first.
        QCOMPARE(SchedulePrint::DailyOutputEnd(first, first.addDays(lastDay - 1), shownDays),
                 first.addDays(outputDay - 1));
    }

    void dailyPagesOfThreeShownDays()
    {
        // A copy, so the changed day step stays within this test.
        TVpPrintFormat daily = SchedulePrint::DesignedFormats().at(SchedulePrint::Daily);
        daily.DayInc = 3;
        const QDate end = SchedulePrint::DailyOutputEnd(first, first.addDays(10), 3);
        // The output end and the day step have to fit together: from the 1st in steps of 3 up to
        // the 10th gives four pages, the last of them also covering the 11th.
        QCOMPARE(daily.PageDates(first, end),
                 (QList<QDate>{first, first.addDays(3), first.addDays(6), first.addDays(9)}));
    }

    void printStep_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("printed");
        // Steps finer than a quarter of an hour are printed as 15 minutes; from 15 up the paper
        // keeps the step of the screen.
        for (int minutes : {5, 6, 10})
            QTest::addRow("%d min", minutes) << minutes << 15;
        for (int minutes : {15, 20, 30, 60})
            QTest::addRow("%d min", minutes) << minutes << minutes;
    }

    void printStep()
    {
        QFETCH(int, screen);
        QFETCH(int, printed);
        QCOMPARE(SchedulePrint::PrintStepMinutes(screen), printed);
    }

    void scaledFonts_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("points");
        // The setting counts in tenths of full size: 18 * 8 / 10 = 14.4, which rounds to 14.
        QTest::newRow("hour at 8") << 18 << "8" << 14;
        QTest::newRow("minutes at 8") << 10 << "8" << 8;
        QTest::newRow("heading at 8") << 11 << "8" << 9;
        QTest::newRow("text at 7") << 10 << "7" << 7;
        // Exact halves go to the even number: 12.5 becomes 12, and 13.5 in the next row becomes
        // 14.
        QTest::newRow("half to even below") << 10 << "12.5" << 12;
        QTest::newRow("half to even above") << 10 << "13.5" << 14;
        QTest::newRow("not a number is full size") << 18 << "big" << 18;
        QTest::newRow("empty is full size") << 11 << "" << 11;
        // A size of zero or less is raised to one point, so the text never gets an impossible font
        // size.
        QTest::newRow("0 is one point") << 18 << "0" << 1;
        QTest::newRow("below 0 is one point") << 10 << "-5" << 1;
    }

    void scaledFonts()
    {
        QFETCH(int, base);
        QFETCH(QString, setting);
        QFETCH(int, points);
        // The 10 is the fallback for text that is no number, and 10 tenths are full size.
        QCOMPARE(SchedulePrint::ScaledPointSize(base, SchedulePrint::SettingNumber(setting, 10)), points);
    }

    void margins_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("inches");
        // Millimetres to inches: 20 / 25.4 = 0.7874, given here to three decimals.
        QTest::newRow("20 mm") << "20" << 0.787;
        QTest::newRow("12.7 mm") << "12.7" << 0.5;
        QTest::newRow("not a number") << "wide" << 0.0;
    }

    void margins()
    {
        QFETCH(QString, setting);
        QFETCH(double, inches);
        TVpControlLink link;
        const double mm = SchedulePrint::SettingNumber(setting, 0);
        // Left, right, top and bottom get different multiples, so two sides that were swapped
        // would fail.
        SchedulePrint::ApplyMargins(*link.Printer(), {mm, 2 * mm, 3 * mm, 4 * mm});
        const TVpPrinter &printer = *link.Printer();
        // The tolerance grows with the multiple, because the rounding of the table value does too:
        // 0.0004 at 20 mm becomes 0.0016 at the fourfold margin.
        QVERIFY(qAbs(printer.MarginLeft - inches) < 0.0005);
        QVERIFY(qAbs(printer.MarginRight - 2 * inches) < 0.001);
        QVERIFY(qAbs(printer.MarginTop - 3 * inches) < 0.0015);
        QVERIFY(qAbs(printer.MarginBottom - 4 * inches) < 0.002);
    }

    void screenHeightAdaptation()
    {
        QList<TVpPrintFormat> formats = SchedulePrint::DesignedFormats();
        SchedulePrint::AdaptToScreenHeight(formats, 768);
        for (TVpPrintFormat &format : formats) {
            QCOMPARE(format.Element(QStringLiteral("Description"))->Top, 3.75);
            // The view is the last element of each format; the next check makes sure no caption
            // has taken that place.
            const TVpPrintFormatElement &view = format.Elements.last();
            QVERIFY(view.ItemType != TVpItemType::Caption);
            QCOMPARE(view.Top, 6.875);
            // Top and height add up to 100, so the view moves with the screen height yet still
            // ends at the same lower edge.
            QCOMPARE(view.Height, 93.125);
            QCOMPARE(format.Element(QStringLiteral("Caption"))->Top, 0.0);
        }
    }

    // The words on the sheet follow the language: heading, page number and description.
    void descriptionLine_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("specialist");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("page");
        // Plain int copies, because the column is declared as int and the stored type has to match
        // it.
        const int daily = SchedulePrint::Daily;
        const int weekly = SchedulePrint::Weekly;
        QTest::newRow("everyone") << "E" << daily << QString()
                                  << "Daily appointments schedule from 3/1/27 to 3/10/27" << "Page 2";
        QTest::newRow("one specialist") << "E" << daily << "Mira Jansen"
                                        << "Daily appointments schedule from 3/1/27 to 3/10/27 for Mira Jansen"
                                        << "Page 2";
        QTest::newRow("weekly") << "E" << weekly << QString()
                                << "Weekly appointments overview from 3/1/27 to 3/10/27" << "Page 2";
        // Only the words change with the language; the dates keep the form of the default locale.
        QTest::newRow("Dutch, everyone") << "N" << daily << QString()
                                         << "Dagrooster van de afspraken van 3/1/27 tot en met 3/10/27" << "Pagina 2";
        QTest::newRow("Dutch, one specialist")
            << "N" << daily << "Mira Jansen"
            << "Dagrooster van de afspraken van 3/1/27 tot en met 3/10/27 voor Mira Jansen" << "Pagina 2";
        QTest::newRow("Dutch, weekly") << "N" << weekly << QString()
                                       << "Weekoverzicht van de afspraken van 3/1/27 tot en met 3/10/27" << "Pagina 2";
    }

    void descriptionLine()
    {
        QFETCH(QString, language);
        QFETCH(int, format);
        QFETCH(QString, specialist);
        QFETCH(QString, expected);
        QFETCH(QString, page);
        // The format texts and the description are both made while this language is set, so these
        // calls must come before the switch back.
        SetLanguageCode(language);
        TVpControlLink link;
        TVpPrinter *printer = link.Printer();
        printer->PrintFormats() = SchedulePrint::DesignedFormats();
        SchedulePrint::ApplyFormatTexts(printer->PrintFormats());
        const QString description = SchedulePrint::Description(first, first.addDays(9), specialist);
        // Back to English before the checks, so that a failure cannot leave another language
        // behind for the tests that follow. It also shows that filling in the variables no longer
        // depends on the language.
        SetLanguageCode(QStringLiteral("E"));
        printer->SetOnGetVariable([&](const QString &name, QString &value, bool &change) {
            // Only this variable is answered here; for others, such as the page number, change is
            // false and the printer uses its own value.
            change = name == QLatin1String("Description");
            value = description;
        });
        TVpPrintFormat &chosen = printer->PrintFormats()[format];
        QCOMPARE(printer->ReplaceVariables(chosen.Element(QStringLiteral("Description"))->Caption, 1), expected);
        // The second argument is the number of the page being printed, which ends up in the
        // caption.
        QCOMPARE(printer->ReplaceVariables(chosen.Element(QStringLiteral("PageNo"))->Caption, 2), page);
    }
};

QTEST_MAIN(TestSchedulePrint)
#include "test_scheduleprint.moc"
