// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/PixelFont.h"
#include "planner/VpControlLink.h"
#include "planner/VpDataStore.h"
#include "planner/VpEvent.h"
#include "planner/VpPrinter.h"
#include "support/PdfText.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A printed day sheet says who is coming: every client's name shows whole,
// in its block (wrapped, smaller where needed) or in a numbered note under
// the grid, and nothing printed lies over anything else.
class TestSheetNames : public QObject
{
    Q_OBJECT

    const QDate first{2027, 3, 1};

    // Builds a page with a caption above a day view that spans 5 to 100. The first test also gives
    // the printer the same number of days through DayViewDays, so format and view agree.
    static TVpPrintFormat DayFormat(int days)
    {
        TVpPrintFormat format;
        format.FormatName = QStringLiteral("daily");
        format.DayInc = days;
        format.DayIncUnits = TVpDayUnits::Days;
        TVpPrintFormatElement caption;
        caption.ElementName = QStringLiteral("Caption");
        caption.Caption = QStringLiteral("Page $Page");
        caption.Font = PixelFont(QStringLiteral("Times New Roman"), 15);
        caption.Height = 3;
        TVpPrintFormatElement body;
        body.ElementName = QStringLiteral("DayView");
        body.ItemType = TVpItemType::DayView;
        body.Top = 5;
        body.Height = 95;
        format.Elements = {caption, body};
        return format;
    }

    // Makes a name that differs for each i: the two lists repeat at different steps, and the
    // number at the end settles the rest. Name(7) takes given name 7 % 5 = 2 and family name 7 % 4
    // = 3, which gives "Jan-Willem Smit 7". Some parts have hyphens or blanks, so names can break
    // in several places.
    static QString Name(int i)
    {
        static const QStringList given{QStringLiteral("Margaretha"), QStringLiteral("Sem"), QStringLiteral("Jan-Willem"),
                                       QStringLiteral("Anna"), QStringLiteral("Wolfgang")};
        static const QStringList family{QStringLiteral("van Leeuwenhoek"), QStringLiteral("Brown"),
                                        QStringLiteral("de Vries-Oosterhout"), QStringLiteral("Smit")};
        return QStringLiteral("%1 %2 %3").arg(given.at(i % given.size()), family.at(i % family.size())).arg(i);
    }

private slots:
    void everyNameIsWholeAndNothingOverlaps_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("side");    // appointments at once
        QTest::addColumn<int>("minutes"); // each one's length
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("notes"); // some names only fit a note
        // The last column says whether notes are expected. Eight blocks side by side must still
        // hold their names, while the more crowded rows must need notes.
        QTest::newRow("short blocks, one day") << 1 << 8 << 15 << false << false;
        QTest::newRow("narrow blocks, one day") << 1 << 16 << 30 << false << true;
        QTest::newRow("seven crowded days, portrait") << 7 << 12 << 45 << false << true;
        QTest::newRow("seven crowded days, landscape") << 7 << 12 << 45 << true << true;
    }
    void everyNameIsWholeAndNothingOverlaps()
    {
        QFETCH(int, days);
        QFETCH(int, side);
        QFETCH(int, minutes);
        QFETCH(bool, landscape);
        QFETCH(bool, notes);
        // The text is read back from the PDF with pdftotext, an outside program, so the test is
        // skipped where that is missing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        TVpCustomDataStore store;
        store.SetDate(first);
        QStringList names;
        for (int day = 0; day < days; ++day) {
            // Gives four starts a day: 9:00, 11:00, 13:00 and 15:00. The longest appointment is 45
            // minutes, so groups do not run into one another and exactly side blocks stand next to
            // each other. Seven days with 12 at once make 7 * 4 * 12 = 336 names.
            for (QTime start(9, 0); start < QTime(17, 0); start = start.addSecs(60 * 60 * 2)) {
                for (int i = 0; i < side; ++i) {
                    const QDateTime from(first.addDays(day), start);
                    // The running count is the name's number, so names stay unique across hours
                    // and days.
                    names.append(Name(int(names.size())));
                    TVpEvent *event = store.AddEvent(from, from.addSecs(60 * minutes));
                    // The text after the name begins with " for ", which is where BlockName cuts.
                    event->SetDescription(names.last() + QStringLiteral(" for Colour and cut (by Anna de Vries)"));
                    event->SetCategory(i % 10);
                }
            }
        }
        TVpControlLink link;
        link.SetDataStore(&store);
        TVpPrinter *printer = link.Printer();
        printer->PrintFormats().append(DayFormat(days));
        printer->SetCurrentFormat(0);
        printer->DayViewDays = days;
        // These hours hold all the appointments, as the last ones start at 15:00 and end by 15:45.
        printer->StartHour = 9;
        printer->EndHour = 17;
        printer->MarginLeft = printer->MarginRight = printer->MarginTop = printer->MarginBottom = 0.5;
        printer->DayViewStyle.Font = PixelFont(QStringLiteral("Arial"), 11);
        // Tells the printer which part of a description must stay whole: what stands before the
        // first " for ". With this set, a name that does not fit its block goes to a note instead
        // of being cut.
        printer->BlockName = [](const TVpEvent &event) {
            return event.Description().section(QStringLiteral(" for "), 0, 0);
        };
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
        {
            // The writer lives in its own block, because the PDF is complete only once the writer
            // is destroyed, and the file is read right after.
            QPdfWriter pdf(file);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                          landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
            // Start and end are both the first day, yet the names of all the days are expected,
            // since one page of the format covers them.
            QVERIFY(printer->Print(pdf, first, first));
        }
        // A name broken after a hyphen reads whole.
        static const QRegularExpression broken(QStringLiteral("-\\s+"));
        // simplified() turns line breaks into single blanks, so a wrapped name matches again. The
        // blank left after a hyphen is then removed: "Jan- Willem" becomes "Jan-Willem".
        const QString text = PdfRawText(file).simplified().replace(broken, QStringLiteral("-"));
        QStringList missing;
        for (const QString &name : std::as_const(names)) {
            if (!text.contains(name))
                missing.append(name);
        }
        QCOMPARE(missing, QStringList());
        // Only notes give times.
        static const QRegularExpression time(QStringLiteral("\\b\\d\\d:\\d\\d\\b"));
        // Works in both directions: a row without notes fails if a time is printed, and a row with
        // notes fails if none is.
        QCOMPARE(text.contains(time), notes);

        // A word's box is as high as its font's tallest letters: lines of
        // text may touch, by far less than a sixth of a line.
        QList<TPdfWord> words = PdfWords(file);
        // Sorting by top edge lets the inner loop stop at the first word that starts below the
        // current one. Unsorted, that stop would skip pairs that do overlap.
        std::sort(words.begin(), words.end(), [](const TPdfWord &a, const TPdfWord &b) { return a.box.top() < b.box.top(); });
        for (qsizetype i = 0; i < words.size(); ++i) {
            for (qsizetype j = i + 1; j < words.size() && words.at(j).box.top() < words.at(i).box.bottom(); ++j) {
                const QRectF overlap = words.at(i).box.intersected(words.at(j).box);
                const double line = std::min(words.at(i).box.height(), words.at(j).box.height());
                // A pair passes if it shares hardly any width or hardly any height. Two boxes 12
                // high may share just under 2 in height; boxes side by side share no width at all.
                QVERIFY2(overlap.width() < 0.5 || overlap.height() < line / 6,
                         qPrintable(words.at(i).text + QStringLiteral(" over ") + words.at(j).text));
            }
        }
    }

    // Without a name to keep, a block cuts its text as the screen does.
    void withoutNamesBlocksCutAsOnScreen()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        TVpCustomDataStore store;
        store.SetDate(first);
        // Sixteen appointments in the same quarter of an hour leave each block very narrow.
        // BlockName stays unset in this test, so the printer has no name to keep.
        for (int i = 0; i < 16; ++i)
            store.AddEvent(QDateTime(first, QTime(10, 0)), QDateTime(first, QTime(10, 15)))
                ->SetDescription(Name(i) + QStringLiteral(" for Colour and cut"));
        TVpControlLink link;
        link.SetDataStore(&store);
        TVpPrinter *printer = link.Printer();
        printer->PrintFormats().append(DayFormat(1));
        printer->SetCurrentFormat(0);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
        {
            QPdfWriter pdf(file);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            QVERIFY(printer->Print(pdf, first, first));
        }
        const QString text = PdfRawText(file);
        // 0x2026 is the ellipsis character, the mark of a text that was cut.
        QVERIFY(text.contains(QChar(0x2026)));
        // Name(15) is "Margaretha Smit 15", and it must not come out whole.
        QVERIFY(!text.contains(Name(15)));
    }
};

QTEST_MAIN(TestSheetNames)
#include "test_sheetnames.moc"
