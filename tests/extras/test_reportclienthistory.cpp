// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "dataadmin/DatabaseSchema.h"
#include "mainwindow/HistoryPage.h"
#include "report/reportClientHistory.h"
#include "support/DataModuleFixture.h"
#include "support/FullDisk.h"
#include "support/PdfText.h"
#include "widgets/PagePreview.h"
#include "widgets/PagePrinting.h"

#include <QApplication>
#include <QDir>
#include <QPageLayout>
#include <QToolButton>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

// A fixed moment keeps the printed page header the same on every run.
const QDateTime PrintedAt(QDate(2026, 3, 2), QTime(9, 30));

// The texts of one band kind, page by page, each band's texts joined by "|".
QStringList BandTexts(const QList<TReportPage> &pages, TBandKind kind)
{
    // A band without texts still adds an empty string, so the size of the list is the number of
    // bands of that kind. Order is page, then band, then element.
    QStringList texts;
    for (const TReportPage &page : pages) {
        for (const TPlacedBand &band : page.bands) {
            if (band.kind != kind)
                continue;
            QStringList parts;
            for (const TPlacedElement &element : band.elements) {
                if (element.kind == TReportElement::TKind::Text)
                    parts.append(element.text);
            }
            texts.append(parts.join(QLatin1Char('|')));
        }
    }
    return texts;
}

// The overload on a page list also lets a test look at one page alone, as groupOverPageBreak does.
QStringList BandTexts(const TReportDocument &document, TBandKind kind)
{
    return BandTexts(document.pages, kind);
}

// Shapes are taken from every band, so the comparisons in stripesContinueAcrossRuns also demand
// that nothing but the row stripes draws one.
QList<QColor> StripeColours(const TReportDocument &document)
{
    QList<QColor> colours;
    for (const TReportPage &page : document.pages) {
        for (const TPlacedBand &band : page.bands) {
            for (const TPlacedElement &element : band.elements) {
                if (element.kind == TReportElement::TKind::Shape)
                    colours.append(element.fill);
            }
        }
    }
    return colours;
}

} // namespace

// Runs the client history report on a salon database that is started and stopped around each test.
// Appointments go in first, ShowHistory then loads the chosen clients' rows into the data module,
// and TrepClientHistory reads them from there when it prepares a document. That order matters:
// rows added after ShowHistory are not what the test has loaded. Results are checked as placed
// bands in the document, or as text and word positions read back from a written PDF.
class TestReportClientHistory : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Must stay below env: members are constructed in the order of declaration, and the fixture is
    // given env.
    TDataModuleFixture f{env};

    void SetTerms()
    {
        // The Term value doubles as the index into TermKeys, so both must keep the same order. The
        // settings come from the data module, so the fixture has to be started first.
        for (int term = 0; term < TermKeys().size(); ++term)
            SetTerm(Term(term), f.dm->GetSetting(TermKeys().at(term)));
    }

    // An appointment of client with a price, start days after 1 March 2026.
    int Appointment(int client, const QVariant &treatment, int days, const QVariant &price)
    {
        // Every appointment is at 10:00; days 0 is 1 March and days 3 is 4 March.
        const int id = f.AddAppointment(client, {}, treatment, QDateTime(QDate(2026, 3, 1).addDays(days), QTime(10, 0)));
        // The price is set by a separate statement, as AddAppointment is not given one.
        f.Sql(QStringLiteral("UPDATE appointment SET price = ? WHERE id = ?"), {price, id});
        return id;
    }

    // A failing check leaves only this helper: the test is marked as failed, but the calling test
    // runs on.
    void ShowHistory(const QList<int> &ids)
    {
        QVERIFY(f.dm->RefreshAll());
        // One bound value for each id, in the order in which HistoryCondition gets them.
        QVariantList values;
        for (int id : ids)
            values.append(id);
        QVERIFY(f.dm->ClientHistory.SetFilter(THistoryPage::HistoryCondition(ids), values));
        QVERIFY(f.dm->ClientHistory.Open());
    }

    QString PdfPath(const QString &name) const { return env.Folder() + QLatin1Char('/') + name + QStringLiteral(".pdf"); }

private slots:
    void init()
    {
        // Expected texts such as "1,265.00" and "9:30:00 AM" hang on this language and locale.
        // They are set before each test because dateStaysInItsColumn changes the default locale.
        SetLanguageCode(QStringLiteral("E"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(f.Start(QStringLiteral("salon"), false));
        // Needs the started data module, and also puts back the words that salonWordsOfTheMoment
        // changes.
        SetTerms();
        f.dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral("Salon Bella"));
    }

    void cleanup() { f.Stop(); }

    // Two clients with 3 and 2 appointments: a group each with its count
    // and total; the name on each group's first row only.
    void twoGroups()
    {
        // Anna is added first and so has the lower id; her group must come first although
        // ShowHistory is given Bob first.
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        const int bob = f.AddPerson(2, QStringLiteral("Bakker"), QStringLiteral("Bob"));
        const int cut = f.AddTreatment(QStringLiteral("Cut"));
        Appointment(anna, cut, 1, 10.0);
        Appointment(anna, cut, 2, 20.5);
        Appointment(anna, cut, 3, 1234.5);
        Appointment(bob, cut, 4, 15.0);
        Appointment(bob, cut, 5, 0.0);
        ShowHistory({bob, anna});
        TrepClientHistory report(*f.dm);
        const TReportDocument document = report.Prepare(PrintedAt);
        QCOMPARE(document.PageCount(), 1);
        // 10 + 20.5 + 1234.5 makes 1265 for Anna, 15 + 0 makes 15 for Bob. The extra parentheses
        // keep the macro from splitting the list at its comma.
        QCOMPARE(BandTexts(document, TBandKind::GroupFooter),
                 (QStringList{"Total|3|Appointments|1,265.00", "Total|2|Appointments|15.00"}));
        const QStringList details = BandTexts(document, TBandKind::Detail);
        QCOMPARE(details.size(), 5);
        // Client id order, then newest first.
        QVERIFY2(details.at(0).startsWith(QStringLiteral("Anna Vries|")), qPrintable(details.at(0)));
        // Anna's newest appointment is the one on day 3, with the price 1234.5.
        QVERIFY2(details.at(0).endsWith(QStringLiteral("|Cut|30 min.|1,234.50")), qPrintable(details.at(0)));
        QVERIFY(!details.at(1).contains(QStringLiteral("Anna")));
        QVERIFY(!details.at(2).contains(QStringLiteral("Anna")));
        QVERIFY(details.at(3).startsWith(QStringLiteral("Bob Bakker|")));
        // Bob's newest row has the price 0: a row prints it as ".00", while a total of zero prints
        // as "0.00", as zeroPricesTotalZero shows.
        QVERIFY2(details.at(3).endsWith(QStringLiteral("|.00")), qPrintable(details.at(3)));
        QVERIFY(!details.at(4).contains(QStringLiteral("Bob")));
        QCOMPARE(BandTexts(document, TBandKind::Title), QStringList{"Salon Bella|Customer's appointments history"});
        QCOMPARE(BandTexts(document, TBandKind::ColumnHeader),
                 QStringList{"Customer Name|Date|Treatment|Duration|Price"});
        QCOMPARE(BandTexts(document, TBandKind::PageHeader), QStringList{"Printed on: 3/2/26 9:30:00 AM|Page 1"});
    }

    // The name shows again on the first row of a new page; the footer counts every row.
    void groupOverPageBreak()
    {
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        // Sixty rows are more than one page holds, and at 10 each they total 600.
        for (int day = 0; day < 60; ++day)
            Appointment(anna, {}, day, 10);
        ShowHistory({anna});
        TrepClientHistory report(*f.dm);
        const TReportDocument document = report.Prepare(PrintedAt);
        QCOMPARE(document.PageCount(), 2);
        // A group that runs over two pages still has a single footer, with the count and total of
        // both.
        QCOMPARE(BandTexts(document, TBandKind::GroupFooter), QStringList{"Total|60|Appointments|600.00"});
        const TReportPage &second = document.pages.at(1);
        // No title band on the second page: the rows follow straight after the two headers.
        QCOMPARE(second.bands.at(0).kind, TBandKind::PageHeader);
        QCOMPARE(second.bands.at(1).kind, TBandKind::ColumnHeader);
        QCOMPARE(second.bands.at(2).kind, TBandKind::Detail);
        const QStringList secondDetails = BandTexts({second}, TBandKind::Detail);
        QVERIFY(secondDetails.at(0).startsWith("Anna Vries|"));
        QVERIFY(!secondDetails.at(1).contains("Anna"));
    }

    void zeroPricesTotalZero()
    {
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        Appointment(anna, {}, 1, 0.0);
        Appointment(anna, {}, 2, 0.0);
        ShowHistory({anna});
        TrepClientHistory report(*f.dm);
        const TReportDocument document = report.Prepare(PrintedAt);
        QCOMPARE(BandTexts(document, TBandKind::GroupFooter), QStringList{"Total|2|Appointments|0.00"});
        QVERIFY(BandTexts(document, TBandKind::Detail).at(0).endsWith(QStringLiteral("|.00")));
    }

    // A client without appointments: one page of headers and no group.
    void emptyHistory()
    {
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        ShowHistory({anna});
        TrepClientHistory report(*f.dm);
        const TReportDocument document = report.Prepare(PrintedAt);
        QCOMPARE(document.PageCount(), 1);
        // Page header, title and column header; no band is placed for rows that are not there.
        QCOMPARE(document.pages.at(0).bands.size(), 3);
        QVERIFY(BandTexts(document, TBandKind::GroupFooter).isEmpty());
    }

    // The stripes alternate and go on where the previous run ended.
    void stripesContinueAcrossRuns()
    {
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        // An odd number of rows is needed: after three the next stripe is dark. With an even
        // number, a run that started afresh would look the same as one that went on.
        for (int day = 0; day < 3; ++day)
            Appointment(anna, {}, day, 10);
        ShowHistory({anna});
        TrepClientHistory report(*f.dm);
        const QColor light(240, 240, 240);
        const QColor dark(224, 224, 224);
        QCOMPARE(StripeColours(report.Prepare(PrintedAt)), (QList<QColor>{light, dark, light}));
        QCOMPARE(StripeColours(report.Prepare(PrintedAt)), (QList<QColor>{dark, light, dark}));
    }

    // The trade name is asked each time the title prints.
    void tradeNameReadWhenPrinted()
    {
        // Made before the setting changes, so a name read in the constructor would fail the test.
        // The quotes in the new name must print unchanged.
        TrepClientHistory report(*f.dm);
        f.dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral("Kapsalon \"De Schaar\""));
        QCOMPARE(BandTexts(report.Prepare(PrintedAt), TBandKind::Title).at(0),
                 QStringLiteral("Kapsalon \"De Schaar\"|Customer's appointments history"));
    }

    // What a reader of the PDF sees: headers, names, totals, page numbers.
    void pdfReadsBack()
    {
        const int anna = f.AddPerson(2, QStringLiteral("O'Neil"), QStringLiteral("Ann \"Jo\""));
        const int bob = f.AddPerson(2, QStringLiteral("Bakker"), QStringLiteral("Bob"));
        // Fifty rows spill onto a second page; 50 * 12.5 makes the 625.00 looked for below.
        for (int day = 0; day < 50; ++day)
            Appointment(anna, {}, day, 12.5);
        Appointment(bob, {}, 1, 99.95);
        ShowHistory({anna, bob});
        TrepClientHistory report(*f.dm);
        const QString path = PdfPath(QStringLiteral("history"));
        QString error;
        QVERIFY2(WritePdf(report.Prepare(PrintedAt), path, &error), qPrintable(error));
        const QString text = PdfText(path);
        // An empty text is taken to mean that the tool is missing, not that the PDF is blank.
        QVERIFY2(!text.isEmpty(), "pdftotext (poppler-utils) is needed");
        // pdftotext ends each page with a form feed, so the empty part after the last one has to
        // be skipped.
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages.at(0).contains(QStringLiteral("Salon Bella")));
        QVERIFY(pages.at(0).contains(QStringLiteral("Customer's appointments history")));
        QVERIFY(!pages.at(1).contains(QStringLiteral("Customer's appointments history")));
        for (int page = 0; page < 2; ++page) {
            QVERIFY(pages.at(page).contains(QStringLiteral("Page %1").arg(page + 1)));
            QVERIFY(pages.at(page).contains(QStringLiteral("Printed on:")));
            // The number of spaces between columns depends on the layout, so the pattern takes one
            // or more.
            QVERIFY(pages.at(page).contains(QRegularExpression(QStringLiteral("Customer Name +Date +Treatment +Duration +Price"))));
            QVERIFY(pages.at(page).contains(QStringLiteral("Ann \"Jo\" O'Neil")));
        }
        QVERIFY(pages.at(1).contains(QRegularExpression(QStringLiteral("Total +50 +Appointments +625.00"))));
        QVERIFY(pages.at(1).contains(QRegularExpression(QStringLiteral("Total +1 +Appointments +99.95"))));
        // Neither 625.00 nor 99.95 contains "12.50", so the count is exactly the number of Anna's
        // rows.
        QCOMPARE(text.count(QStringLiteral("12.50")), 50);
    }

    // The history saved from the preview, or printed to a PDF file where no
    // printer is installed: never over the database however it is named,
    // and a PDF that does not fit on the disk is an error naming it, with
    // nothing left under its name. A new file is the owner's alone.
    void savedPdfKeepsTheSalonSafe_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("viaPrint");
        QTest::addColumn<QString>("reason");
        // Five targets by two routes give ten rows. An empty reason means that the file must be
        // written; any other is a piece of the error expected.
        for (const bool viaPrint : {false, true}) {
            const char *route = viaPrint ? "print" : "save";
            QTest::addRow("%s: the database", route) << "database" << viaPrint << "salon's database";
            QTest::addRow("%s: the database through ./", route) << "./database" << viaPrint << "salon's database";
            QTest::addRow("%s: a link to the database", route) << "link" << viaPrint << "salon's database";
            QTest::addRow("%s: a full disk", route) << "full" << viaPrint << "No space left on device";
            QTest::addRow("%s: a new file", route) << "new" << viaPrint << "";
        }
    }
    void savedPdfKeepsTheSalonSafe()
    {
        QFETCH(QString, target);
        QFETCH(bool, viaPrint);
        QFETCH(QString, reason);
        if (viaPrint && !QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("prints to PDF files only where no printer is installed");
        const TFullDisk disk(8);
        if (target == QLatin1String("full") && !disk.Mounted())
            QSKIP("mounting a small tmpfs needs root");
        const QFileInfo database(f.path);
        const QString link = PdfPath(QStringLiteral("link"));
        // The folder outlives a single row, and QFile::link does not replace an existing file, so
        // the link of the previous row has to go first.
        QFile::remove(link);
        QVERIFY(QFile::link(f.path, link));
        // Three of these names lead to the same database file. The one with "/./" and the link
        // differ from its path as text, so comparing strings alone would not recognise them.
        const QMap<QString, QString> paths{
            {QStringLiteral("database"), f.path},
            {QStringLiteral("./database"), database.absolutePath() + QStringLiteral("/./") + database.fileName()},
            {QStringLiteral("link"), link},
            {QStringLiteral("full"), disk.PathOf(QStringLiteral("history.pdf"))},
            {QStringLiteral("new"), PdfPath(QStringLiteral("new"))}};
        const QString path = paths.value(target);
        // The permissions are checked on a newly made file, so the one from the other route must
        // not be there any more.
        QFile::remove(PdfPath(QStringLiteral("new")));
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        for (int day = 0; day < 40; ++day)
            Appointment(anna, {}, day, 12.5);
        ShowHistory({anna});
        QFile file(f.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read after the last insert, so that the only change the comparison below can find is one
        // made by saving or printing.
        const QByteArray before = file.readAll();
        file.close();
        TrepClientHistory report(*f.dm);
        // Queued before either route runs, as both ask for a file name while they are under way.
        f.ui->fileNames.enqueue(path);

        if (viaPrint) {
            QVERIFY(report.PrinterSetup());
            // Print reports success only in the row that expects no error.
            QCOMPARE(report.Print(), reason.isEmpty());
        } else {
            // Has to be set up before Preview, which does not return until its modal window
            // closes; the timer fires inside that window's event loop, saves and closes it.
            QTimer::singleShot(0, this, [] {
                QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
                auto *save = QApplication::activeModalWidget()->findChild<QToolButton *>(QStringLiteral("btnSavePdf"));
                QVERIFY(save);
                save->click();
                QApplication::activeModalWidget()->close();
            });
            report.Preview();
        }

        QVERIFY(file.open(QIODevice::ReadOnly));
        // Whatever the target was, the database must be the same byte for byte.
        QCOMPARE(file.readAll(), before);
        QVERIFY(CheckDatabase(f.path).IsOk());
        if (reason.isEmpty()) {
            QCOMPARE(f.Errors(), QStringList());
            QVERIFY(PdfText(path).contains(QStringLiteral("Anna Vries")));
            // Takes away the owner's read and write bits, which Qt also reports as those of the
            // current user; anything left, such as a group, other or execute bit, fails the test.
            QCOMPARE(QFileInfo(path).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::Permissions());
            return;
        }
        // Exactly one message: a refusal must not be silent, nor reported twice.
        QCOMPARE(f.Errors().size(), 1);
        const QString error = f.Errors().constFirst();
        QVERIFY2(error.startsWith(GetText(Txt::PdfFileCouldNot)) && error.contains(path) && error.contains(reason),
                 qPrintable(error));
        // A write that broke off must not leave part of a PDF in the folder.
        if (target == QLatin1String("full"))
            QCOMPARE(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Printing before any preview uses 10 mm margins; a preview sets the
    // margins it is given, and later prints keep them.
    void printMargins()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("prints to PDF files only where no printer is installed");
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        Appointment(anna, {}, 1, 10);
        ShowHistory({anna});
        TrepClientHistory report(*f.dm);
        // Prints to a file and gives the distance in millimetres from the left paper edge to the
        // word "Printed", which opens the page header. Every failure gives -1, which matches no
        // expected margin.
        const auto leftOfPrinted = [&](const QString &name) -> double {
            f.ui->fileNames.enqueue(PdfPath(name));
            if (!report.PrinterSetup() || !report.Print())
                return -1;
            for (const TPdfWord &word : PdfWords(PdfPath(name))) {
                // A point is 1/72 inch and an inch 25.4 mm, so a left edge at 28.35 points gives
                // 10 mm.
                if (word.text == QLatin1String("Printed"))
                    return word.box.left() * 25.4 / 72;
            }
            return -1;
        };
        QCOMPARE(qRound(leftOfPrinted(QStringLiteral("first"))), 10);
        // Only the third value differs, and 25 is what the test expects on the left: the left
        // margin is not the first argument.
        report.SetMargins(5, 5, 25, 5);
        // Closes the preview from inside its own event loop; without this Preview would not
        // return.
        QTimer::singleShot(0, this, [] {
            if (QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }))
                QApplication::activeModalWidget()->close();
        });
        report.Preview();
        QCOMPARE(qRound(leftOfPrinted(QStringLiteral("second"))), 25);
    }

    // Without a printer the print dialog is a file dialog for a PDF file;
    // cancelling it prints nothing.
    void noPrinterOffersPdf()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed");
        TrepClientHistory report(*f.dm);
        // No file name has been queued, so the file dialog counts as cancelled.
        QVERIFY(!report.PrinterSetup());
        QCOMPARE(f.ui->fileDialogCaptions, QStringList{GetText(Txt::NoPrinterInstalledSave)});
    }

    // The date and time keep to their column: smaller type where they would
    // reach the treatment, never over it.
    void dateStaysInItsColumn_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom);
        QTest::newRow("nl_NL") << QLocale(QLocale::Dutch, QLocale::Netherlands);
    }
    void dateStaysInItsColumn()
    {
        QFETCH(QLocale, locale);
        // The date is written in the default locale's format, so its width changes with each row
        // of the table.
        QLocale::setDefault(locale);
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        // A name without a space, so that it comes back from the PDF as one word.
        const int cut = f.AddTreatment(QStringLiteral("Ladiescut"));
        // 292 days after 1 March is 18 December, the same day as in the statement below, which
        // puts in the late time with seconds.
        const int id = Appointment(anna, cut, 292, 10.0);
        f.Sql(QStringLiteral("UPDATE appointment SET date = ? WHERE id = ?"),
              {QStringLiteral("2026-12-18T23:58:58.000"), id});
        ShowHistory({anna});
        TrepClientHistory report(*f.dm);
        const QString path = PdfPath(QStringLiteral("date"));
        QString error;
        QVERIFY2(WritePdf(report.Prepare(PrintedAt), path, &error), qPrintable(error));
        double dateRight = 0;
        double treatmentLeft = -1;
        bool timeShown = false;
        // Finds the right end of the time by its digits 58 and the left end of the treatment.
        // Words within 80 of the page top are passed over, so the header cannot be taken for the
        // date.
        for (const TPdfWord &word : PdfWords(path)) {
            if (word.text == QLatin1String("Ladiescut"))
                treatmentLeft = word.box.left();
            else if (word.text.contains(QLatin1String("58")) && word.box.top() > 80) {
                // The furthest right end counts, in case more than one word matches.
                dateRight = std::max(dateRight, word.box.right());
                timeShown = timeShown || word.text.contains(QLatin1String("58:58"));
            }
        }
        // Without this a missing or cut-off time would leave dateRight too small, and the
        // comparison below would pass for nothing.
        QVERIFY(timeShown);
        QVERIFY(treatmentLeft > 0);
        QVERIFY2(dateRight < treatmentLeft, qPrintable(QStringLiteral("%1 %2").arg(dateRight).arg(treatmentLeft)));
    }

    // The column heads use the salon's words of the moment the report
    // runs, also when they were changed after the report was made.
    void salonWordsOfTheMoment()
    {
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        Appointment(anna, {}, 1, 10.0);
        ShowHistory({anna});
        // Made before the words change, so heads stored in the constructor would still show the
        // old ones.
        TrepClientHistory report(*f.dm);
        SetTerm(Term::CUST, QStringLiteral("Client"));
        SetTerm(Term::TREAT, QStringLiteral("Service"));
        const TReportDocument document = report.Prepare(PrintedAt);
        QCOMPARE(BandTexts(document, TBandKind::ColumnHeader).at(0),
                 QStringLiteral("Client Name|Date|Service|Duration|Price"));
        // The title contains the customer word too and must change along with the column head.
        QVERIFY(BandTexts(document, TBandKind::Title).at(0).endsWith(QStringLiteral("Client's appointments history")));
    }

    // The paper is the locale's until one is chosen; landscape pages are
    // written landscape.
    void paperOfTheLocaleOrTheChoice()
    {
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        Appointment(anna, {}, 1, 10.0);
        ShowHistory({anna});
        TrepClientHistory report(*f.dm);
        const QSizeF letter = report.Prepare(PrintedAt).PageSizeMm();
        // Letter paper, 215.9 by 279.4 mm, which follows from the United States locale set in
        // init; comparing in tenths avoids rounding trouble.
        QCOMPARE(qRound(letter.width() * 10), 2159);
        QCOMPARE(qRound(letter.height() * 10), 2794);
        report.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        const TReportDocument document = report.Prepare(PrintedAt);
        QCOMPARE(document.PageSizeMm().toSize(), QSize(297, 210));
        const QString path = PdfPath(QStringLiteral("landscape"));
        QString error;
        QVERIFY2(WritePdf(document, path, &error), qPrintable(error));
        const QList<QSizeF> sizes = PdfPageSizes(path);
        QCOMPARE(sizes.size(), 1);
        // A4 landscape again, now in points: 297 mm * 72 / 25.4 is about 842, and 210 mm about
        // 595.
        QCOMPARE(sizes.first().toSize(), QSize(842, 595));
    }

    // Long notes, odd names, 5 000 rows: every row is on the pages.
    void manyRows()
    {
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        // One recursive statement makes all 5000 rows, an hour apart from 10:00 on 1 January 2020.
        // The two placeholders are the client id and the note of 500 characters.
        f.Sql(QStringLiteral(
                  "INSERT INTO appointment (date, client_id, duration, price, note, ResourceId) "
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                  "SELECT strftime('%Y-%m-%dT%H:%M:%f', '2020-01-01 09:00', '+' || i || ' hours'), ?, 30, 1.5, ?, 1 FROM n"),
              {anna, QString(500, QLatin1Char('x'))});
        ShowHistory({anna});
        TrepClientHistory report(*f.dm);
        const TReportDocument document = report.Prepare(PrintedAt);
        QCOMPARE(BandTexts(document, TBandKind::Detail).size(), 5000);
        // 5000 * 1.5 makes 7500; the total must not lose rows or cents over so many pages.
        QCOMPARE(BandTexts(document, TBandKind::GroupFooter), QStringList{"Total|5000|Appointments|7,500.00"});
        // A loose lower bound, so small changes in row height do not break the test.
        QVERIFY(document.PageCount() > 100);
        // The number on the last page must agree with the page count.
        QVERIFY(BandTexts(document, TBandKind::PageHeader).last().endsWith("|Page " + QString::number(document.PageCount())));
    }
};

QTEST_MAIN(TestReportClientHistory)
#include "test_reportclienthistory.moc"
