// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/PixelFont.h"
#include "planner/VpControlLink.h"
#include "planner/VpDataStore.h"
#include "planner/VpEvent.h"
#include "planner/VpPrinter.h"
#include "planner/VpWeekPainter.h"
#include "support/PdfText.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The planner's print engine: page dates, variables, margins and the pages
// it draws from a data store.
class TestVpPrinter : public QObject
{
    Q_OBJECT

    const QDate first{2027, 3, 1};

    // Builds a format with a caption in the top 5 percent of the printable area and the given view
    // from 10 percent down to the bottom. The advance and its units decide how far apart the
    // pages' dates are.
    static TVpPrintFormat Format(int advance, TVpDayUnits units, TVpItemType view)
    {
        TVpPrintFormat format;
        format.FormatName = QStringLiteral("test");
        format.DayInc = advance;
        format.DayIncUnits = units;
        TVpPrintFormatElement caption;
        caption.ElementName = QStringLiteral("Caption");
        caption.Caption = QStringLiteral("$SaloonName Page $Page");
        caption.Font = PixelFont(QStringLiteral("Times New Roman"), 19, true);
        caption.Height = 5;
        TVpPrintFormatElement body;
        body.ElementName = QStringLiteral("View");
        body.ItemType = view;
        body.Top = 10;
        body.Height = 90;
        format.Elements = {caption, body};
        return format;
    }

    // Runs pdftotext and waits up to 30 seconds. "-layout" keeps text where it stands on the page
    // and the last "-" sends it to standard output, with a form feed after each page. If the
    // program cannot start the result is empty, so the tests that call this look for it first and
    // skip without it.
    static QString PdfText(const QString &pdf)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private slots:
    void pageDates_data()
    {
        QTest::addColumn<int>("advance");
        QTest::addColumn<bool>("weeks");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<QList<int>>("pageDays");
        // Three shown days, the 11th cut back to the 10th by the print step.
        QTest::newRow("3 days to the 10th") << 3 << false << 10 << QList<int>{1, 4, 7, 10};
        // Starting at 1 and adding 3 gives 1, 4, 7 and 10. The next date, the 13th, lies past
        // either end, so both ranges have the same pages.
        QTest::newRow("3 days to the 11th") << 3 << false << 11 << QList<int>{1, 4, 7, 10};
        QTest::newRow("1 day") << 1 << false << 4 << QList<int>{1, 2, 3, 4};
        QTest::newRow("one day only") << 1 << false << 1 << QList<int>{1};
        // The page of the 15th covers the 20th, and the next would start on the 22nd, after the
        // end.
        QTest::newRow("weekly to the 20th") << 1 << true << 20 << QList<int>{1, 8, 15};
        // The end date itself counts: a page that starts on it is still printed.
        QTest::newRow("weekly to the 22nd") << 1 << true << 22 << QList<int>{1, 8, 15, 22};
        // Adding zero would never reach the end date, so a format without an advance gives just
        // the first page.
        QTest::newRow("no advance") << 0 << false << 20 << QList<int>{1};
    }

    void pageDates()
    {
        QFETCH(int, advance);
        QFETCH(bool, weeks);
        QFETCH(int, lastDay);
        QFETCH(QList<int>, pageDays);
        const TVpPrintFormat format = Format(advance, weeks ? TVpDayUnits::Weeks : TVpDayUnits::Days,
                                             TVpItemType::DayView);
        QList<int> days;
        // The range starts on the 1st, so adding lastDay - 1 days ends it on that day of the
        // month.
        for (const QDate &date : format.PageDates(first, first.addDays(lastDay - 1)))
            days.append(date.day());
        QCOMPARE(days, pageDays);
    }

    void endBeforeStartGivesNoPage()
    {
        const TVpPrintFormat format = Format(1, TVpDayUnits::Days, TVpItemType::DayView);
        QVERIFY(format.PageDates(first.addDays(5), first).isEmpty());
        TVpControlLink link;
        link.Printer()->PrintFormats().append(format);
        link.Printer()->SetCurrentFormat(0);
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("none.pdf")));
        // With no dates there is nothing to print, and Print reports that by returning false.
        QVERIFY(!link.Printer()->Print(pdf, first.addDays(5), first));
    }

    void millimetresToInches_data()
    {
        QTest::addColumn<double>("millimetres");
        QTest::addColumn<double>("inches");
        QTest::newRow("20 mm") << 20.0 << 0.787;
        QTest::newRow("25.4 mm") << 25.4 << 1.0;
        QTest::newRow("0 mm") << 0.0 << 0.0;
    }

    void millimetresToInches()
    {
        QFETCH(double, millimetres);
        QFETCH(double, inches);
        // The expected figures are rounded to three decimals: 20 / 25.4 is 0.7874, which is within
        // half a thousandth of 0.787.
        QVERIFY(qAbs(MillimetresToInches(millimetres) - inches) < 0.0005);
    }

    void variables_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("registered") << "$SaloonName" << "Salon Mira";
        QTest::newRow("page") << "Page $Page" << "Page 3";
        QTest::newRow("from the callback") << "Daily $Description" << "Daily from A to B";
        // Neither a registered variable nor the callback knows this name, so the text stays as
        // typed, dollar sign included.
        QTest::newRow("unknown stays") << "$Nobody here" << "$Nobody here";
        // The callback knows "Description" with a capital only, so the lower-case name is left
        // alone.
        QTest::newRow("case counts") << "$description" << "$description";
        // The slash cannot be part of a name, so it ends the first variable and stays in the
        // result.
        QTest::newRow("two in a row") << "$SaloonName/$Page" << "Salon Mira/3";
        // A dollar sign with no name right after it is plain text.
        QTest::newRow("lone dollar") << "costs $ 5" << "costs $ 5";
    }

    void variables()
    {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        TVpControlLink link;
        TVpPrinter *printer = link.Printer();
        printer->SetVariable(QStringLiteral("SaloonName"), QStringLiteral("Salon Mira"));
        // Answers for one name and leaves change untouched for others. That flag, not the value,
        // tells the printer that a replacement was given.
        printer->SetOnGetVariable([](const QString &name, QString &value, bool &change) {
            if (name == QLatin1String("Description")) {
                value = QStringLiteral("from A to B");
                change = true;
            }
        });
        // $Page is neither registered nor answered by the callback. It comes from the page number
        // passed here, 3.
        QCOMPARE(printer->ReplaceVariables(caption, 3), expected);
    }

    void elementsArePlacedInPercentOfThePrintableArea()
    {
        TVpControlLink link;
        TVpPrinter *printer = link.Printer();
        printer->MarginLeft = 1;
        printer->MarginTop = 0.5;
        printer->MarginRight = 1;
        printer->MarginBottom = 0.5;
        const QRectF printable = printer->PrintableRect(QRectF(0, 0, 816, 1056));
        // Margins are in inches and the page is in units of 1/96 inch: 1 inch takes 96 from each
        // side, 816 - 192 = 624, and half an inch takes 48 from top and bottom, 1056 - 96 = 960.
        QCOMPARE(printable, QRectF(96, 48, 624, 960));
        TVpPrintFormatElement element;
        element.Left = 90;
        element.Top = 6;
        element.Width = 10;
        element.Height = 2;
        // Percentages are of the printable area and are added to its corner: 90% of 624 is 561.6,
        // 6% of 960 is 57.6, 10% of 624 is 62.4 and 2% of 960 is 19.2.
        QCOMPARE(element.Place(printable), QRectF(96 + 561.6, 48 + 57.6, 62.4, 19.2));
    }

    void dayElementShowsThePrintedHours_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("startHour");
        QTest::addColumn<int>("endHour");
        QTest::newRow("15 min, 8 to 17") << 15 << 8 << 17;
        QTest::newRow("30 min, 9 to 20") << 30 << 9 << 20;
        QTest::newRow("60 min, 7 to 12") << 60 << 7 << 12;
    }

    void dayElementShowsThePrintedHours()
    {
        QFETCH(int, step);
        QFETCH(int, startHour);
        QFETCH(int, endHour);
        TVpControlLink link;
        TVpPrinter *printer = link.Printer();
        printer->Granularity = step;
        printer->StartHour = startHour;
        printer->EndHour = endHour;
        printer->DayViewDays = 3;
        const QRect rect(0, 100, 700, 900);
        const TVpDayPainter painter = printer->DayPainter(rect, first);
        QCOMPARE(VpTime::GranularityMinutes(painter.Granularity), step);
        // The painter starts at the row of the start hour, so the hours before it are not on the
        // sheet.
        QCOMPARE(VpTime::RowStartTime(painter.TopRow, painter.Granularity), QTime(startHour, 0));
        // The end hour is printed in full, hence the + 1: 8 to 17 in steps of 15 minutes is 10
        // hours, or 40 rows.
        const int rows = (endHour + 1 - startHour) * 60 / step;
        // Every printed row fits, and little more than one row is left over.
        const int used = painter.HeadingHeight() + rows * painter.RowHeight();
        QVERIFY(used <= rect.height());
        // Rows of a whole number of pixels leave up to rows - 1 pixels over, 39 for 40 rows. One
        // more row height is allowed on top of that.
        QVERIFY(rect.height() - used < rows + painter.RowHeight());
        QCOMPARE(painter.Geometry(rect).dayColumns.size(), 3);
    }

    void pointFontsKeepTheirSizeOnPaper()
    {
        TVpControlLink link;
        TVpPrinter *printer = link.Printer();
        printer->DayViewStyle.HourFont.setPointSize(18);
        printer->DayViewStyle.Font.setPointSize(7);
        const TVpDayPainter painter = printer->DayPainter(QRect(0, 0, 700, 900), first);
        // Point sizes are turned into pixels at 96 to the inch: 18 * 96 / 72 = 24, and 7 points
        // give 9.33, cut to 9.
        QCOMPARE(painter.Style.HourFont.pixelSize(), 24);
        QCOMPARE(painter.Style.Font.pixelSize(), 9);
        // This font was given no point size here, so its pixel size must pass through unchanged.
        QCOMPARE(painter.Style.HeadingFont.pixelSize(), printer->DayViewStyle.HeadingFont.pixelSize());
    }

    void weekBoxesListTheDayInTimeOrder()
    {
        TVpCustomDataStore store;
        store.SetDate(first);
        TVpEvent *late = store.AddEvent(QDateTime(first, QTime(15, 0)), QDateTime(first, QTime(16, 0)));
        TVpEvent *early = store.AddEvent(QDateTime(first, QTime(9, 0)), QDateTime(first, QTime(9, 30)));
        TVpEvent *next = store.AddEvent(QDateTime(first.addDays(1), QTime(9, 0)),
                                        QDateTime(first.addDays(1), QTime(10, 0)));
        // The later appointment comes first on purpose, so the order found below must come from
        // sorting by start time.
        const QList<TVpEvent *> all{late, early, next};
        QCOMPARE(TVpWeekPainter::EventsOfDay(all, first), (QList<TVpEvent *>{early, late}));
        QCOMPARE(TVpWeekPainter::EventsOfDay(all, first.addDays(1)), QList<TVpEvent *>{next});
        early->SetDescription(QStringLiteral("Anna  Cut"));
        // The two spaces typed in the description are reduced to one, while the two between the
        // times and the text belong to the line's own layout. The times are joined by an en dash.
        QCOMPARE(TVpWeekPainter::EventLine(*early), QStringLiteral("09:00\u201309:30  Anna Cut"));

        const QRect area(10, 20, 700, 900);
        const QList<QRect> boxes = TVpWeekPainter::DayBoxes(area);
        QCOMPARE(boxes.size(), 7);
        // Boxes that lie inside the area, do not overlap and add up to its full size must tile it
        // exactly, without gaps.
        int covered = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            QVERIFY(area.contains(boxes.at(i)));
            covered += boxes.at(i).width() * boxes.at(i).height();
            for (int j = i + 1; j < boxes.size(); ++j)
                QVERIFY(!boxes.at(i).intersects(boxes.at(j)));
        }
        QCOMPARE(covered, area.width() * area.height());
    }

    void weekPageMarksAppointmentsInTheirColour()
    {
        TVpCustomDataStore store;
        store.SetDate(first);
        // The fifth day of the week, which is box 4 when counting from 0.
        TVpEvent *event = store.AddEvent(QDateTime(first.addDays(4), QTime(10, 0)),
                                         QDateTime(first.addDays(4), QTime(11, 0)));
        event->SetCategory(1);
        event->SetDescription(QStringLiteral("Colour"));
        TVpControlLink link;
        link.SetDataStore(&store);
        TVpPrinter *printer = link.Printer();
        printer->PrintFormats().append(Format(1, TVpDayUnits::Weeks, TVpItemType::WeekView));
        printer->SetCurrentFormat(0);
        QImage page(816, 1056, QImage::Format_RGB32);
        QPainter painter(&page);
        // Draws one page straight into the image at 96 dots per inch, without Print and its loop
        // over dates.
        printer->RenderPage(painter, page.rect(), 96, first, 1);
        painter.end();
        const QColor red = CategoryColor(printer->DayViewStyle, 1);
        // Repeats where the view element lands: 10 percent of 1056 is 105.6, taken as 105, which
        // leaves 951 pixels down to the bottom edge. Change this along with the body element in
        // Format.
        const QList<QRect> boxes = TVpWeekPainter::DayBoxes(QRect(0, 105, 816, 951));
        // Counts exact matches only, so pixels blended at edges do not count. The loops include
        // bottom and right because those are the last pixels inside a QRect.
        auto redIn = [&](const QRect &box) {
            int count = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    count += page.pixelColor(x, y) == red;
            return count;
        };
        // The category colour must show in the appointment's own box and nowhere in the boxes
        // before and after it.
        QVERIFY(redIn(boxes.at(4)) > 10);
        QCOMPARE(redIn(boxes.at(3)), 0);
        QCOMPARE(redIn(boxes.at(5)), 0);
    }

    void dailyPdfHasOnePagePerStep()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        TVpCustomDataStore store;
        store.SetDate(first);
        // The 4th of March. With three days to a page it falls on the second page, which starts on
        // that day.
        TVpEvent *event = store.AddEvent(QDateTime(first.addDays(3), QTime(10, 0)),
                                         QDateTime(first.addDays(3), QTime(11, 0)));
        event->SetDescription(QStringLiteral("Perm Jansen"));
        TVpControlLink link;
        link.SetDataStore(&store);
        TVpPrinter *printer = link.Printer();
        printer->PrintFormats().append(Format(3, TVpDayUnits::Days, TVpItemType::DayView));
        printer->SetCurrentFormat(0);
        printer->DayViewDays = 3;
        printer->SetVariable(QStringLiteral("SaloonName"), QStringLiteral("Salon Mira"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("daily.pdf"));
        QList<int> progress;
        {
            // The writer lives in its own block so that it is destroyed, and the file finished,
            // before pdftotext reads it.
            QPdfWriter pdf(file);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            // The range runs from the 1st to the 11th, so steps of 3 give pages for the 1st, 4th,
            // 7th and 10th.
            QVERIFY(printer->Print(pdf, first, first.addDays(10), [&](int done, int total) {
                // Packs both arguments into one number: 14 is page 1 of 4 and 44 is page 4 of 4.
                // This works while the total stays below 10.
                progress.append(done * 10 + total);
                return true;
            }));
        }
        QCOMPARE(progress, (QList<int>{14, 24, 34, 44}));
        // The form feed after the last page would leave an empty part at the end, which must not
        // count as a page.
        const QStringList pages = PdfText(file).split(QChar('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 4);
        // The caption is worked out anew for each page: the salon's name stays the same and the
        // number goes up from 1.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(pages.at(i).contains(QStringLiteral("Salon Mira Page %1").arg(i + 1)),
                     qPrintable(pages.at(i)));
        QVERIFY(pages.at(1).contains(QStringLiteral("Perm")));
        // The first page covers the 1st to the 3rd, so an appointment on the 4th must not be on
        // it.
        QVERIFY(!pages.at(0).contains(QStringLiteral("Perm")));
    }

    // The daily sheet's hours widen to take in every appointment of the page.
    void printedHoursTakeInEveryAppointment_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("firstHour");
        QTest::addColumn<int>("lastHour");
        QTest::newRow("inside") << QTime(10, 0) << 60 << false << 9 << 17;
        QTest::newRow("early") << QTime(7, 30) << 30 << false << 7 << 17;
        // Ends at 18:45, so the hour of 18 is needed and becomes the last one printed.
        QTest::newRow("late") << QTime(18, 15) << 30 << false << 9 << 18;
        // Ends at 18:00 sharp. The last hour, 17, is printed up to 18:00, so nothing needs to
        // widen.
        QTest::newRow("ends at closing") << QTime(17, 30) << 30 << false << 9 << 17;
        // Runs from 23:00 to 01:00 the next day. It touches the first hour as well as the last, so
        // the whole day is printed.
        QTest::newRow("over midnight") << QTime(23, 0) << 120 << false << 0 << 23;
        // A deleted appointment does not widen the hours, although 6:00 lies before the first one.
        QTest::newRow("deleted") << QTime(6, 0) << 30 << true << 9 << 17;
    }
    void printedHoursTakeInEveryAppointment()
    {
        QFETCH(QTime, start);
        QFETCH(int, minutes);
        QFETCH(bool, deleted);
        QFETCH(int, firstHour);
        QFETCH(int, lastHour);
        TVpCustomDataStore store;
        store.SetDate(first);
        const QDateTime from(first, start);
        TVpEvent *event = store.AddEvent(from, from.addSecs(minutes * 60));
        event->SetDeleted(deleted);
        TVpControlLink link;
        TVpPrinter *printer = link.Printer();
        printer->StartHour = 9;
        printer->EndHour = 17;
        QCOMPARE(printer->PrintedHours({event}), std::make_pair(firstHour, lastHour));
    }

    // A day with more appointments than its box holds shrinks its text and
    // then counts the rest in a "+N more" line: the count on paper adds up.
    void weekBoxesCountWhatTheyCannotList_data()
    {
        QTest::addColumn<int>("crowded");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("some, portrait") << 12 << false;
        QTest::newRow("many, portrait") << 40 << false;
        QTest::newRow("many, landscape") << 40 << true;
        QTest::newRow("too many, landscape") << 120 << true;
    }
    void weekBoxesCountWhatTheyCannotList()
    {
        QFETCH(int, crowded);
        QFETCH(bool, landscape);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        TVpCustomDataStore store;
        store.SetDate(first);
        QStringList names;
        // The crowded day is the sixth: the shortest box.
        for (int i = 0; i < crowded + 3; ++i) {
            // The last three appointments go to the second day, a quiet one whose lines should all
            // fit.
            const QDate day = first.addDays(i < crowded ? 5 : 1);
            // Starts are five minutes apart from 8:00. After 120 steps they begin again, so the
            // latest is 17:55 and no appointment runs past midnight.
            const QDateTime start(day, QTime(8, 0).addSecs(60 * 5 * (i % 120)));
            // Padded to three digits so that no name is the beginning of another, as "Guest1"
            // would be of "Guest12".
            const QString name = QStringLiteral("Guest%1 for Cut").arg(i, 3, 10, QLatin1Char('0'));
            store.AddEvent(start, start.addSecs(1800))->SetDescription(name);
            // As listed, not as named in the count's list.
            names.append(start.time().toString(QStringLiteral("HH:mm")) + QChar(0x2013)
                         + start.addSecs(1800).time().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + name);
        }
        TVpControlLink link;
        link.SetDataStore(&store);
        TVpPrinter *printer = link.Printer();
        printer->PrintFormats().append(Format(1, TVpDayUnits::Weeks, TVpItemType::WeekView));
        printer->SetCurrentFormat(0);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("week.pdf"));
        {
            QPdfWriter pdf(file);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                          landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
            // A weekly advance with the same first and last date gives a single page, the week
            // from the 1st to the 7th.
            QVERIFY(printer->Print(pdf, first, first));
        }
        // Turns line breaks and runs of spaces into single spaces, so a line can be found however
        // the layout spread it out. The names above are built with single spaces to match.
        const QString text = PdfText(file).simplified();
        int listed = 0;
        for (const QString &name : std::as_const(names))
            listed += text.contains(name) ? 1 : 0;
        int counted = 0;
        // The digits are captured to be added up, as more than one box may have such a line.
        static const QRegularExpression more(QStringLiteral("\\+(\\d+) more:"));
        for (const QRegularExpressionMatch &match : more.globalMatch(text))
            counted += match.captured(1).toInt();
        // Every appointment is listed or counted, none twice.
        QVERIFY2(listed + counted == names.size(), qPrintable(text));
        // The first appointment of the quiet day must be written out. The sum above would also
        // hold if it were only counted.
        QVERIFY(text.contains(names.at(crowded)));
    }

    // A long caption is made smaller rather than run into the page number.
    void longCaptionStaysOffThePageNumber()
    {
        const QString name = QStringLiteral("Kapsalon De Gouden Schaar en Schoonheidsinstituut Amstelveen");
        TVpPrintFormat format = Format(1, TVpDayUnits::Days, TVpItemType::DayView);
        format.Elements[0].Caption = QStringLiteral("$SaloonName");
        format.Elements[0].Left = 30;
        // From 30 percent with a width of 100 the caption's box runs past the right edge and over
        // the page number, which starts at 90 percent.
        format.Elements[0].Width = 100;
        // Copied from the caption so that both stand at the same height, where they could collide.
        TVpPrintFormatElement page = format.Elements[0];
        page.ElementName = QStringLiteral("PageNo");
        page.Caption = QStringLiteral("Page $Page");
        page.Font = PixelFont(QStringLiteral("Times New Roman"), 15, false);
        page.Left = 90;
        page.Width = 10;
        format.Elements.append(page);
        TVpControlLink link;
        TVpPrinter *printer = link.Printer();
        printer->PrintFormats().append(format);
        printer->SetCurrentFormat(0);
        printer->SetVariable(QStringLiteral("SaloonName"), name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("caption.pdf"));
        {
            QPdfWriter pdf(file);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            QVERIFY(printer->Print(pdf, first, first));
        }
        const QList<TPdfWord> words = PdfWords(file);
        // Stays -1 if the word "Page" is not found, which the first check below then reports.
        double pageLeft = -1;
        double nameRight = 0;
        QStringList shown;
        // Finds the left edge of the page number and the right edge of the caption. A word counts
        // for the caption if it is part of the name and stands near the top, since a short piece
        // of the name could also turn up further down.
        for (const TPdfWord &word : words) {
            if (word.text == QLatin1String("Page"))
                pageLeft = word.box.left();
            else if (name.contains(word.text) && word.box.top() < 60)
                nameRight = std::max(nameRight, word.box.right()), shown.append(word.text);
        }
        // Gathered only for the failure message, to show what was on the page.
        QStringList all;
        for (const TPdfWord &word : words)
            all.append(word.text);
        QVERIFY2(pageLeft > 0, qPrintable(all.join(QLatin1Char(' '))));
        // The whole name must be there, in order: a caption that is cut off also stays clear of
        // the number, but does not pass.
        QCOMPARE(shown.join(QLatin1Char(' ')), name);
        QVERIFY2(nameRight < pageLeft, qPrintable(QStringLiteral("%1 %2").arg(nameRight).arg(pageLeft)));
    }

    void progressCanStopTheJob()
    {
        TVpControlLink link;
        TVpPrinter *printer = link.Printer();
        printer->PrintFormats().append(Format(1, TVpDayUnits::Days, TVpItemType::DayView));
        printer->SetCurrentFormat(0);
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("stopped.pdf")));
        int pages = 0;
        // The range would give 701 daily pages. The callback returns true after the first and
        // false after the second, so the job ends there and Print returns false.
        QVERIFY(!printer->Print(pdf, first, first.addDays(700), [&](int, int) { return ++pages < 2; }));
        QCOMPARE(pages, 2);
    }
};

// Makes the application object before the tests run, which the fonts and painters used here need.
QTEST_MAIN(TestVpPrinter)
#include "test_vpprinter.moc"
