// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/SchedulePrint.h"
#include "mainwindow/formMain.h"
#include "mainwindow/formSetreport.h"
#include "planner/VpControlLink.h"
#include "planner/VpDayView.h"
#include "planner/VpPrintFormatComboBox.h"
#include "planner/VpPrinter.h"
#include "support/DataModuleFixture.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"
#include "widgets/ButtonComps.h"
#include "widgets/PagePreview.h"
#include "widgets/PagePrinting.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>

namespace {

// The day from which the tests count their dates: First.addDays(4) is 5 March 2026, the day of the
// appointments made in init().
const QDate First(2026, 3, 1);

// A copy of the four fonts of a day view style. It is taken by value, so it keeps the state from
// before a job and can be compared with the style afterwards.
struct TFonts
{
    QFont hour, minute, heading, text;
    // Accepts the style of the day view on screen as well as the print engine's DayViewStyle, so
    // the two can be compared with each other.
    explicit TFonts(const TVpDayViewStyle &style)
        : hour(style.HourFont), minute(style.MinuteFont), heading(style.HeadingFont), text(style.Font)
    {
    }
    // Compares complete fonts, so a changed family or weight counts as well as a changed size.
    bool operator==(const TFonts &) const = default;
};

} // namespace

// The Print Preview and Print commands of the main window on the
// Appointments page: report setup, engine set-up, preview, printout.
class TestFormMainPrint : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Built from env and therefore declared after it; main, declared last, is destroyed first.
    TDataModuleFixture f{env};
    // Created at the end of init(), once the data is in place, and released in cleanup() before
    // the fixture stops.
    std::unique_ptr<TMain> main;
    int eva = 0;

    // The engine is reached through the window's Appointments page, so the reference is good only
    // while main exists.
    TVpPrinter &Engine() { return *main->AppointmentsPage()->ControlLink()->Printer(); }

    // Takes a bare name and places the file in the test environment's folder. Tests queue the
    // result in f.ui->fileNames before the step that asks for a file name, then read the same path
    // back.
    QString Pdf(const QString &name) const { return env.Folder() + QLatin1Char('/') + name + QStringLiteral(".pdf"); }

    // The report setup step: the dates and the format chosen, then OK.
    static auto Confirm(const QDate &start, const QDate &end, int format = SchedulePrint::Daily)
    {
        // Captures by value because the step runs later, when the dialog opens and the arguments
        // of Confirm() are long gone.
        return [start, end, format](TSetReport &dialog) {
            dialog.VpPrintFormatComboBox1->setCurrentIndex(format);
            dialog.StartDateEdit->setDate(start);
            dialog.EndDateEdit->setDate(end);
            QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        };
    }

    // Has the shape of a script step, so it can be handed to Then() as it is or called at the end
    // of a longer step.
    static void Close(TPagePreview &preview) { QTest::mouseClick(preview.btnClose, Qt::LeftButton); }

    void ShowDays(int days)
    {
        // The slider value is the number of days shown: 3 makes the planner show 1 to 3 March. It
        // is also the number of days on a printed daily page.
        main->findChild<QSlider *>(QStringLiteral("TrackBar1"))->setValue(days);
        main->AppointmentsPage()->DayView()->SetDate(First);
    }

    // With a printer installed a print job would go to paper. Tests that print are skipped then;
    // without one the job goes to a PDF file whose name comes from f.ui->fileNames.
    static bool PrintersInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

private slots:
    void init()
    {
        // Formats, error texts and dates are compared literally in English and in the American
        // style. The language is set again for each row because formatsAtCreation() switches it.
        SetLanguageCode(QStringLiteral("E"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(f.Start(QStringLiteral("salon")));
        eva = f.AddPerson(1, QStringLiteral("Jansen"), QStringLiteral("Eva"));
        const int ruud = f.AddPerson(1, QStringLiteral("Bos"), QStringLiteral("Ruud"));
        const int anna = f.AddPerson(2, QStringLiteral("Vries"), QStringLiteral("Anna"));
        const int cut = f.AddTreatment(QStringLiteral("Cut"));
        // The same client on the same day with two different specialists: a page for 5 March names
        // Anna twice, or once when only Eva's appointments are shown.
        f.AddAppointment(anna, eva, cut, QDateTime(First.addDays(4), QTime(10, 0)));
        f.AddAppointment(anna, ruud, cut, QDateTime(First.addDays(4), QTime(11, 0)));
        // The name expected at the head of the printed pages and in place of $SaloonName.
        f.dm->SetSetting(QStringLiteral("TRADENAME"), QStringLiteral("Salon Mira"));
        QVERIFY(f.dm->RefreshAll());
        main = std::make_unique<TMain>(*f.dm);
        // Called after the window is built and before the days are set, so the tests start from a
        // window that has taken over the salon's settings.
        main->ApplySalonSettings();
        // Three days is the starting point; tests that need one day to a page call ShowDays(1)
        // themselves.
        ShowDays(3);
    }

    void cleanup()
    {
        // The window refers to the data module and must be destroyed before the fixture stops.
        main.reset();
        f.Stop();
    }

    void commandsFollowThePage_data()
    {
        // Folder and item are stored as int because QFETCH needs the exact type of the column and
        // ShowView() accepts the numbers. Only the two pages that have something to print enable
        // the commands.
        QTest::addColumn<int>("folder");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("appointments") << int(TMain::MainFolder) << int(TMain::AppointmentsItem) << true;
        QTest::newRow("history") << int(TMain::MainFolder) << int(TMain::HistoryItem) << true;
        QTest::newRow("clients") << int(TMain::MainFolder) << int(TMain::ClientsItem) << false;
        QTest::newRow("treatments") << int(TMain::MainFolder) << int(TMain::TreatmentsItem) << false;
        QTest::newRow("specialists") << int(TMain::MainFolder) << int(TMain::SpecialistsItem) << false;
        QTest::newRow("settings") << int(TMain::AdminFolder) << int(TMain::SettingsItem) << false;
        QTest::newRow("tasks") << int(TMain::AdminFolder) << int(TMain::TasksItem) << false;
    }
    void commandsFollowThePage()
    {
        QFETCH(int, folder);
        QFETCH(int, item);
        QFETCH(bool, enabled);
        main->ShowView(folder, item);
        // Brings the enabled states up to date at once, without waiting for the event loop.
        main->UpdateActions();
        QCOMPARE(main->actPreview->isEnabled(), enabled);
        QCOMPARE(main->actPrint->isEnabled(), enabled);
    }

    // Names and descriptions follow the language; the layout follows the screen.
    void formatsAtCreation()
    {
        // A reference to the engine's own list, so the Dutch names below show that ApplyTexts()
        // changes the existing formats.
        const QList<TVpPrintFormat> &formats = Engine().PrintFormats();
        QCOMPARE(formats.at(0).FormatName, QStringLiteral("Daily view"));
        QCOMPARE(formats.at(1).FormatName, QStringLiteral("Weekly view"));
        QCOMPARE(formats.at(0).Description, GetText(Txt::PrintsDayViewSeen));
        QCOMPARE(formats.at(1).Description, GetText(Txt::PrintsWeeklyOverviewTimes));
        // On a screen 1080 pixels high the factor is 2.25. The third element then starts at 2.67,
        // and the fourth starts at 4.89 and is 95.11 high, so it ends at 100.
        const double factor = main->screen()->geometry().height() / 480.0;
        for (const TVpPrintFormat &format : formats) {
            QCOMPARE(format.Elements.at(2).Top, 6 / factor);
            QCOMPARE(format.Elements.at(3).Top, 11 / factor);
            QCOMPARE(format.Elements.at(3).Height, 100 - 11 / factor);
        }
        // Switched while the window exists; the names change only through the ApplyTexts() call
        // that follows.
        SetLanguageCode(QStringLiteral("N"));
        main->ApplyTexts();
        QCOMPARE(formats.at(0).FormatName, QStringLiteral("Dagoverzicht"));
        QCOMPARE(formats.at(1).FormatName, QStringLiteral("Weekoverzicht"));
    }

    // The dialog opens on the days the planner shows; cancelling it does nothing.
    void cancelInReportSetup_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("caption");
        QTest::newRow("preview") << false << "Preview";
        QTest::newRow("print") << true << "Print";
    }
    void cancelInReportSetup()
    {
        QFETCH(bool, print);
        QFETCH(QString, caption);
        QString shownCaption;
        QDate start;
        QDate end;
        // The script answers modal dialogs in the order of its steps while trigger() waits. A step
        // whose dialog does not come stays in the script and is counted by StepsLeft().
        TModalScript script;
        // The values are copied out and compared after the dialog has closed, since a failing
        // QCOMPARE inside the lambda would leave only the lambda and not the test.
        script.Then<TSetReport>([&](TSetReport &dialog) {
            shownCaption = dialog.btnOK->Caption();
            start = dialog.StartDateEdit->date();
            end = dialog.EndDateEdit->date();
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        });
        // Must stay unused: it is the one step left below, which shows that no preview opened
        // after the cancel.
        script.Then<TPagePreview>(Close);
        (print ? main->actPrint : main->actPreview)->trigger();
        QCOMPARE(shownCaption, caption);
        QCOMPARE(start, First);
        QCOMPARE(end, First.addDays(2));
        QCOMPARE(script.StepsLeft(), 1);
        // Neither a file box nor a print range was asked for.
        QCOMPARE(f.ui->fileDialogCaptions.size() + f.ui->printRanges.size(), 0);
        // The job is filled in only after OK, so its start date is still an invalid one.
        QVERIFY(!main->PrintJob.StartDate.isValid());
    }

    // HEAD_SCALR and DESC_SCALR size the preview's fonts; closing the
    // preview or printing from it puts the screen's fonts back.
    void previewFonts_data()
    {
        // The sizes are listed as hour, minute, heading and text. Settings that are not numbers do
        // not stop the preview; it then uses 18, 10, 11 and 10.
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<bool>("printFromPreview");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("8 and 7") << "8" << "7" << false << QList<int>{14, 8, 9, 7};
        QTest::newRow("not numbers") << "abc" << "x" << false << QList<int>{18, 10, 11, 10};
        QTest::newRow("printed from the preview") << "8" << "7" << true << QList<int>{14, 8, 9, 7};
    }
    void previewFonts()
    {
        QFETCH(QString, head);
        QFETCH(QString, desc);
        QFETCH(bool, printFromPreview);
        QFETCH(QList<int>, sizes);
        // Only the row that prints is skipped; the rows that just close the preview run on any
        // machine.
        if (printFromPreview && PrintersInstalled())
            QSKIP("a printer is installed: printing would reach it");
        f.dm->SetSetting(QStringLiteral("HEAD_SCALR"), head);
        f.dm->SetSetting(QStringLiteral("DESC_SCALR"), desc);
        // Copied before the job, because the preview changes the style of the day view on screen.
        const TFonts screen(main->AppointmentsPage()->DayView()->Style());
        QList<int> shown;
        QList<int> printed;
        TModalScript script;
        script.Then<TSetReport>(Confirm(First, First.addDays(2)));
        // The sizes must be read while the preview is open, since the screen's fonts come back
        // when it closes. The day view and the engine are read separately because each holds a
        // style of its own.
        script.Then<TPagePreview>([&](TPagePreview &preview) {
            const TVpDayViewStyle &style = main->AppointmentsPage()->DayView()->Style();
            shown = {style.HourFont.pointSize(), style.MinuteFont.pointSize(), style.HeadingFont.pointSize(),
                     style.Font.pointSize()};
            const TVpDayViewStyle &engine = Engine().DayViewStyle;
            printed = {engine.HourFont.pointSize(), engine.MinuteFont.pointSize(), engine.HeadingFont.pointSize(),
                       engine.Font.pointSize()};
            // The name has to be waiting in the queue before the click, because printing without a
            // printer asks for a file at once.
            if (printFromPreview)
                f.ui->fileNames.enqueue(Pdf(QStringLiteral("fromPreview")));
            QTest::mouseClick(printFromPreview ? preview.btnPrint : preview.btnClose, Qt::LeftButton);
        });
        main->actPreview->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(shown, sizes);
        QCOMPARE(printed, sizes);
        // Compared with the copy from before the job, whichever button ended the preview.
        QVERIFY(TFonts(main->AppointmentsPage()->DayView()->Style()) == screen);
        // The text is null when there is no such file, so a PDF must exist in exactly the row that
        // prints.
        QCOMPARE(PdfText(Pdf(QStringLiteral("fromPreview"))).isNull(), !printFromPreview);
    }

    // Steps finer than 15 minutes print at 15 and the screen follows, for the daily format only.
    void printStep_data()
    {
        // "position" and "shownAfter" are slider positions, "printed" is in minutes: position 0
        // stands for 5 minutes, 2 for 10, 3 for 15 and 5 for 30. A daily job at position 2 prints
        // at 15 and moves the slider to 3; a weekly one also prints at 15 but leaves it at 2.
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("shownAfter");
        QTest::newRow("daily 10 minutes") << int(SchedulePrint::Daily) << 2 << 15 << 3;
        QTest::newRow("daily 5 minutes") << int(SchedulePrint::Daily) << 0 << 15 << 3;
        QTest::newRow("daily 30 minutes") << int(SchedulePrint::Daily) << 5 << 30 << 5;
        QTest::newRow("weekly 10 minutes") << int(SchedulePrint::Weekly) << 2 << 15 << 2;
    }
    void printStep()
    {
        QFETCH(int, format);
        QFETCH(int, position);
        QFETCH(int, printed);
        QFETCH(int, shownAfter);
        // Moving the slider sets the planner's step as a user would.
        main->findChild<QSlider *>(QStringLiteral("trackGranularity"))->setValue(position);
        int printedStep = 0;
        TModalScript script;
        script.Then<TSetReport>(Confirm(First, First.addDays(2), format));
        script.Then<TPagePreview>([&](TPagePreview &preview) {
            // Read while the preview is open, when the engine is set up for this job.
            printedStep = Engine().Granularity;
            Close(preview);
        });
        main->actPreview->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(printedStep, printed);
        QCOMPARE(main->AppointmentsPage()->DayView()->Granularity(), shownAfter);
        QCOMPARE(main->findChild<QSlider *>(QStringLiteral("trackGranularity"))->value(), shownAfter);
        // The setting holds the slider position, not the minutes: after a daily job at 10 minutes
        // it is "3". The step raised for printing is therefore stored as well.
        QCOMPARE(f.dm->GetSetting(QStringLiteral("GRANUL")), QString::number(shownAfter));
    }

    // Hours that are not whole numbers stop a daily job after the dialog; nothing is shown.
    void dayHoursNotNumbers_data()
    {
        // "6pm" and "8.5" show that the whole text must be an integer; a leading number is not
        // enough. The message quotes the text as it was entered.
        QTest::addColumn<QString>("dayStart");
        QTest::addColumn<QString>("dayEnd");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("error");
        QTest::newRow("start, preview") << "abc" << "18" << false << "'abc' is not a valid integer value";
        QTest::newRow("end, preview") << "8" << "6pm" << false << "'6pm' is not a valid integer value";
        QTest::newRow("start, print") << "8.5" << "18" << true << "'8.5' is not a valid integer value";
    }
    void dayHoursNotNumbers()
    {
        QFETCH(QString, dayStart);
        QFETCH(QString, dayEnd);
        QFETCH(bool, print);
        QFETCH(QString, error);
        f.dm->SetSetting(QStringLiteral("DAY_START"), dayStart);
        f.dm->SetSetting(QStringLiteral("DAY_END"), dayEnd);
        // The job is broken off after the report setup, so the screen's fonts must be the same as
        // before it.
        const TFonts screen(main->AppointmentsPage()->DayView()->Style());
        TModalScript script;
        script.Then<TSetReport>(Confirm(First, First.addDays(2)));
        // Stays in the script, as the job ends with the error message and no preview opens.
        script.Then<TPagePreview>(Close);
        (print ? main->actPrint : main->actPreview)->trigger();
        QCOMPARE(f.Errors(), QStringList{error});
        QCOMPARE(script.StepsLeft(), 1);
        QCOMPARE(f.ui->fileDialogCaptions.size() + f.ui->printRanges.size(), 0);
        QVERIFY(TFonts(main->AppointmentsPage()->DayView()->Style()) == screen);
    }

    // The weekly format does not print hours, so it does not read them.
    void weeklyIgnoresDayHours()
    {
        // The same text stops a daily job in dayHoursNotNumbers(); here the preview must open and
        // no error may be reported.
        f.dm->SetSetting(QStringLiteral("DAY_START"), QStringLiteral("abc"));
        TModalScript script;
        script.Then<TSetReport>(Confirm(First, First.addDays(2), SchedulePrint::Weekly));
        script.Then<TPagePreview>(Close);
        main->actPreview->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        QVERIFY(f.Errors().isEmpty());
    }

    void endBeforeStartPrintsNothing_data()
    {
        // One row for each format and each command is enough to show that the order of the dates
        // is checked for both.
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("print");
        QTest::newRow("daily preview") << int(SchedulePrint::Daily) << false;
        QTest::newRow("weekly print") << int(SchedulePrint::Weekly) << true;
    }
    void endBeforeStartPrintsNothing()
    {
        QFETCH(int, format);
        QFETCH(bool, print);
        TModalScript script;
        // From 6 March back to 1 March: the report setup accepts this, and the message comes only
        // after OK.
        script.Then<TSetReport>(Confirm(First.addDays(5), First, format));
        // Left over when the job is refused, which gives the one remaining step below.
        script.Then<TPagePreview>(Close);
        (print ? main->actPrint : main->actPreview)->trigger();
        QCOMPARE(f.Errors(), QStringList{GetText(Txt::EndDateLiesBefore)});
        QCOMPARE(script.StepsLeft(), 1);
        QCOMPARE(f.ui->fileDialogCaptions.size() + f.ui->printRanges.size(), 0);
    }

    // 3 shown days from the 1st to the 11th: pages on the 1st, 4th, 7th and
    // 10th; the weekly format chosen in the preview: the 1st and the 8th,
    // headed with the two weeks they show.
    // Saved as PDF, the pages carry the salon, the page number and the
    // description line, narrowed to a specialist when the planner is.
    void previewPages_data()
    {
        // The daily text names the days asked for, up to 11 March. The weekly text runs to 14
        // March, because the second page starts on the 8th and shows seven days.
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("weeklyDescription");
        QTest::newRow("all specialists") << false << "from 3/1/26 to 3/11/26" << "from 3/1/26 to 3/14/26";
        QTest::newRow("one specialist") << true << "from 3/1/26 to 3/11/26 for Eva Jansen"
                                        << "from 3/1/26 to 3/14/26 for Eva Jansen";
    }
    void previewPages()
    {
        QFETCH(bool, filtered);
        QFETCH(QString, description);
        QFETCH(QString, weeklyDescription);
        // Narrows the planner to Eva before the job starts; the description then ends in her name
        // and Ruud's appointment is not printed.
        if (filtered)
            main->AppointmentsPage()->ApplySpecialistChoice(eva);
        int dailyPages = 0;
        int weeklyPages = 0;
        TModalScript script;
        script.Then<TSetReport>(Confirm(First, First.addDays(10)));
        script.Then<TPagePreview>([&](TPagePreview &preview) {
            // The highest page number the preview offers is its page count.
            dailyPages = preview.edtPage->maximum();
            // Each save takes one name from the queue, so the name is added just before its own
            // click.
            f.ui->fileNames.enqueue(Pdf(QStringLiteral("daily")));
            QTest::mouseClick(preview.btnSavePdf, Qt::LeftButton);
            auto *formats = preview.findChild<TVpPrintFormatComboBox *>(QStringLiteral("VpPrintFormatComboBox1"));
            // The format is changed by keyboard so that the combo box reports it as a user's
            // choice; Down goes from the daily to the weekly entry.
            formats->setFocus();
            QTest::keyClick(formats, Qt::Key_Down);
            // Read again after the change, when the preview has laid out its pages anew.
            weeklyPages = preview.edtPage->maximum();
            f.ui->fileNames.enqueue(Pdf(QStringLiteral("weekly")));
            QTest::mouseClick(preview.btnSavePdf, Qt::LeftButton);
            Close(preview);
        });
        main->actPreview->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(dailyPages, 4);
        QCOMPARE(weeklyPages, 2);
        // Choosing another format in the preview does not change the job: it stays daily and still
        // ends on 11 March, though the weekly heading runs to the 14th.
        QCOMPARE(main->PrintJob.FormatIndex, int(SchedulePrint::Daily));
        QCOMPARE(main->PrintJob.EndDate, First.addDays(10));

        // A form feed separates the pages in the extracted text. Empty parts are dropped so that
        // one at the end does not count as a page.
        const QStringList daily = PdfText(Pdf(QStringLiteral("daily"))).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(daily.size(), 4);
        for (int page = 0; page < daily.size(); ++page) {
            // Line breaks and runs of spaces become single spaces, so a heading spread over
            // several lines still matches.
            const QString text = QString(daily.at(page)).simplified();
            QVERIFY2(text.contains(QStringLiteral("Salon Mira")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Page %1").arg(page + 1)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Daily appointments schedule ") + description), qPrintable(text));
        }
        // The appointments lie on the 5th: the second page; Ruud's only when all are shown.
        QVERIFY(daily.at(1).contains(QStringLiteral("Anna")));
        // The second page covers 4 to 6 March. It names Anna for both appointments, or once when
        // only Eva's is shown.
        QCOMPARE(daily.at(1).count(QStringLiteral("Anna")) > 1, !filtered);
        QVERIFY(!daily.at(0).contains(QStringLiteral("Anna")));

        const QStringList weekly = PdfText(Pdf(QStringLiteral("weekly"))).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(weekly.size(), 2);
        // The second page is checked because its heading must cover both weeks and not just its
        // own.
        QVERIFY2(QString(weekly.at(1)).simplified().contains(
                     QStringLiteral("Weekly appointments overview ") + weeklyDescription),
                 qPrintable(weekly.at(1)));
    }

    // Landscape paper chosen in the printer setup: the preview's Save as PDF
    // and Print write landscape pages holding all three days and the page
    // number at the right.
    void landscapePagesAreWhole_data()
    {
        // Both ways of writing a PDF are tried, since each could lay out the paper on its own.
        QTest::addColumn<bool>("print");
        QTest::newRow("save from the preview") << false;
        QTest::newRow("print") << true;
    }
    void landscapePagesAreWhole()
    {
        QFETCH(bool, print);
        if (print && PrintersInstalled())
            QSKIP("a printer is installed: printing would reach it");
        // Set before the command is triggered, so the job starts with landscape paper.
        main->PrinterSetupDialog1->setPageOrientation(QPageLayout::Landscape);
        const QString file = Pdf(QStringLiteral("landscape"));
        // One name serves both rows: the save button of the preview asks for it, or the print
        // command when there is no printer.
        f.ui->fileNames.enqueue(file);
        TModalScript script;
        // 4 to 6 March fill one page of three days, with both appointments on the middle one.
        script.Then<TSetReport>(Confirm(First.addDays(3), First.addDays(5)));
        // Only the preview row has a second dialog. A preview step in the print row would never be
        // used and would make StepsLeft() 1.
        if (!print) {
            script.Then<TPagePreview>([](TPagePreview &preview) {
                QTest::mouseClick(preview.btnSavePdf, Qt::LeftButton);
                Close(preview);
            });
        }
        (print ? main->actPrint : main->actPreview)->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        // Words with their boxes are needed here, because plain text does not tell where on the
        // page something stands.
        const QList<TPdfWord> words = PdfWords(file);
        QStringList text;
        // The left edge of the word "Page". Upright A4 is about 595 points wide and Letter 612, so
        // a value above 620 is possible only on a wider page. If the word is missing it stays 0
        // and the check fails.
        double pageLeft = 0;
        for (const TPdfWord &word : words) {
            text.append(word.text);
            if (word.text == QLatin1String("Page"))
                pageLeft = word.box.left();
        }
        // Right of an upright A4 or Letter page's edge.
        QVERIFY2(pageLeft > 620, qPrintable(text.join(QLatin1Char(' '))));
        // The heading of each day must be present, so a page cut off at the right would lose at
        // least the last date.
        for (int day = 3; day <= 5; ++day)
            QVERIFY2(text.contains(QLocale().toString(First.addDays(day), QStringLiteral("dd-MMM-yyyy"))),
                     qPrintable(text.join(QLatin1Char(' '))));
        // Both appointments lie on 5 March, one with Eva and one with Ruud.
        QCOMPARE(text.count(QStringLiteral("Anna")), 2);
        QVERIFY(f.Errors().isEmpty());
    }

    // Bookings before opening and after closing widen the printed hours.
    void dailySheetTakesInEveryBooking()
    {
        // New clients with names of their own, so each booking can be recognised in the text of
        // the page.
        const int maud = f.AddPerson(2, QStringLiteral("Visser"), QStringLiteral("Maud"));
        const int lena = f.AddPerson(2, QStringLiteral("Smit"), QStringLiteral("Lena"));
        const int cut = f.AddTreatment(QStringLiteral("Wash"));
        f.AddAppointment(maud, eva, cut, QDateTime(First.addDays(4), QTime(7, 30)));
        f.AddAppointment(lena, eva, cut, QDateTime(First.addDays(4), QTime(18, 15)));
        // The bookings were added directly to the database; the refresh command brings them into
        // the planner before the job is set up.
        main->actRefresh->trigger();
        // One day to a page, so the job for 5 March alone has a single page.
        ShowDays(1);
        const QString file = Pdf(QStringLiteral("hours"));
        f.ui->fileNames.enqueue(file);
        TModalScript script;
        script.Then<TSetReport>(Confirm(First.addDays(4), First.addDays(4)));
        script.Then<TPagePreview>([](TPagePreview &preview) {
            QTest::mouseClick(preview.btnSavePdf, Qt::LeftButton);
            Close(preview);
        });
        main->actPreview->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        const QString text = PdfText(file).simplified();
        // Anna's booking at 10:00 lies within the usual hours and must still be there after the
        // range grows to take in 7:30 and 18:15.
        for (const char *name : {"Maud Visser", "Lena Smit", "Anna Vries"})
            QVERIFY2(text.contains(QLatin1String(name)), qPrintable(text));
    }

    // The weekly heading names the seven days the page shows, and a date
    // typed into the report setup counts like one picked.
    void weeklyHeadingNamesThePrintedDays()
    {
        // With one day shown, a heading that followed the planner instead of the printed week
        // would end on 3/2/26.
        ShowDays(1);
        const QString file = Pdf(QStringLiteral("week"));
        f.ui->fileNames.enqueue(file);
        TModalScript script;
        script.Then<TSetReport>([](TSetReport &dialog) {
            dialog.VpPrintFormatComboBox1->setCurrentIndex(SchedulePrint::Weekly);
            // The old date is selected first so that typing replaces it. "3/2/26" is 2 March in
            // the American format set by init().
            for (QDateEdit *edit : {dialog.StartDateEdit, dialog.EndDateEdit}) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("3/2/26"));
            }
            // Return is pressed while the end date still has the focus, so the typed text must be
            // taken over before the dialog accepts.
            QTest::keyClick(dialog.EndDateEdit, Qt::Key_Return);
        });
        script.Then<TPagePreview>([](TPagePreview &preview) {
            QTest::mouseClick(preview.btnSavePdf, Qt::LeftButton);
            Close(preview);
        });
        main->actPreview->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(main->PrintJob.StartDate, First.addDays(1));
        // The job keeps the single day that was typed; only the printed heading is widened, to the
        // seven days from 2 to 8 March.
        QCOMPARE(main->PrintJob.EndDate, First.addDays(1));
        const QString text = PdfText(file).simplified();
        QVERIFY2(text.contains(QStringLiteral("Weekly appointments overview from 3/2/26 to 3/8/26")), qPrintable(text));
    }

    // The save box offers a name saying what and when, in the documents
    // folder; a name typed without ".pdf" gets it.
    void saveBoxOffersAPdfName()
    {
        // Typed without a suffix, so the file must appear under the name with ".pdf" added and not
        // under this one.
        const QString typed = env.Folder() + QStringLiteral("/no-suffix");
        f.ui->fileNames.enqueue(typed);
        TModalScript script;
        script.Then<TSetReport>(Confirm(First, First.addDays(2)));
        script.Then<TPagePreview>([](TPagePreview &preview) {
            QTest::mouseClick(preview.btnSavePdf, Qt::LeftButton);
            Close(preview);
        });
        main->actPreview->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        // Exactly one file box opened, so first() below reads the path offered for this save.
        QCOMPARE(f.ui->fileDialogStartPaths.size(), 1);
        const QFileInfo offered(f.ui->fileDialogStartPaths.first());
        QCOMPARE(offered.absolutePath(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // The date in the name is the start of the job, written year first whatever the locale, so
        // the slashes of an American date cannot get into a file name.
        QCOMPARE(offered.fileName(), QStringLiteral("schedule 2026-03-01.pdf"));
        QVERIFY(QFileInfo::exists(typed + QStringLiteral(".pdf")));
        QVERIFY(!QFileInfo::exists(typed));
    }

    // Paper follows the locale unless chosen: Letter in the United States, A4 in the Netherlands.
    void paperFollowsTheLocale()
    {
        // Two locales are passed in directly. The window's own printer setup is then compared with
        // Letter, because init() made the American locale the default.
        QCOMPARE(LocalePaperSize(QLocale(QLocale::English, QLocale::UnitedStates)).id(), QPageSize::Letter);
        QCOMPARE(LocalePaperSize(QLocale(QLocale::Dutch, QLocale::Netherlands)).id(), QPageSize::A4);
        QCOMPARE(main->PrinterSetupDialog1->pageLayout().pageSize().id(), QPageSize::Letter);
    }

    // Print: the report setup, then the printer (a PDF file without one);
    // the day view prints with the screen's fonts.
    void printCommand()
    {
        if (PrintersInstalled())
            QSKIP("a printer is installed: printing would reach it");
        // A value that would scale the fonts in a preview, so a print job that wrongly used it
        // would differ from the screen.
        f.dm->SetSetting(QStringLiteral("HEAD_SCALR"), QStringLiteral("5"));
        // Copied before the job; the engine's style must equal it afterwards.
        const TFonts screen(main->AppointmentsPage()->DayView()->Style());
        f.ui->fileNames.enqueue(Pdf(QStringLiteral("printed")));
        TModalScript script;
        // 11 days at three to a page make 4 pages, the last starting on 10 March.
        script.Then<TSetReport>(Confirm(First, First.addDays(10)));
        main->actPrint->trigger();
        // The report setup is the only dialog answered by the script; the file name comes from the
        // queue.
        QCOMPARE(script.StepsLeft(), 0);
        QVERIFY(TFonts(Engine().DayViewStyle) == screen);
        const QStringList pages = PdfText(Pdf(QStringLiteral("printed"))).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 4);
        QVERIFY(pages.at(3).contains(QStringLiteral("Page 4")));
        QVERIFY(f.Errors().isEmpty());
    }

    // The first page holds no appointments: specialist names show on it only
    // as the heads of their columns, printed when the switch is on.
    void printedScheduleFollowsSpecialistColumns_data()
    {
        // The same job is printed with the switch on and off, so a name that shows up for another
        // reason fails the second row.
        QTest::addColumn<bool>("columns");
        QTest::newRow("columns") << true;
        QTest::newRow("no columns") << false;
    }
    void printedScheduleFollowsSpecialistColumns()
    {
        QFETCH(bool, columns);
        if (PrintersInstalled())
            QSKIP("a printer is installed: printing would reach it");
        // Set on the window's own check box before the job, as the printout has to follow what the
        // planner shows.
        main->findChild<QCheckBox *>(QStringLiteral("chkSpecialistColumns"))->setChecked(columns);
        f.ui->fileNames.enqueue(Pdf(QStringLiteral("columns")));
        TModalScript script;
        // 1 to 5 March at three days to a page: the appointments on the 5th fall on the second
        // page.
        script.Then<TSetReport>(Confirm(First, First.addDays(4)));
        main->actPrint->trigger();
        QCOMPARE(script.StepsLeft(), 0);
        const QStringList pages = PdfText(Pdf(QStringLiteral("columns"))).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(!pages.isEmpty());
        // Confirms that no booking text is on the first page. Without this, a specialist's name
        // could come from an appointment instead of a column head.
        QVERIFY(!pages.first().contains(QStringLiteral("for Cut")));
        QCOMPARE(pages.first().contains(QStringLiteral("Eva Jansen")), columns);
        QCOMPARE(pages.first().contains(QStringLiteral("Ruud Bos")), columns);
    }

    // A ten-year daily job shows its progress and stops when cancelled,
    // leaving no cut-off PDF under the asked name. The dialog shows only for
    // a job estimated at half a second or more: a shorter one, on a quick
    // machine, would finish without it.
    void longJobCanBeCancelled()
    {
        if (PrintersInstalled())
            QSKIP("a printer is installed: printing would reach it");
        // One day to a page makes the number of steps in the progress dialog equal to the number
        // of days.
        ShowDays(1);
        f.ui->fileNames.enqueue(Pdf(QStringLiteral("long")));
        int total = 0;
        TModalScript script;
        // Both ends count, so the job ends a day before the tenth anniversary: 1 March 2026 to 29
        // February 2036, 3653 days.
        script.Then<TSetReport>(Confirm(First, First.addYears(10).addDays(-1)));
        script.Then<QProgressDialog>([&total](QProgressDialog &progress) {
            // The total is read before cancelling, while the progress dialog surely exists, and is
            // compared after the job has ended.
            total = progress.maximum();
            progress.cancel();
        });
        main->actPrint->trigger();
        // No step left means that the progress dialog did appear and was cancelled.
        QCOMPARE(script.StepsLeft(), 0);
        QCOMPARE(total, int(First.daysTo(First.addYears(10))));
        const QFileInfo pdf(Pdf(QStringLiteral("long")));
        QVERIFY(!pdf.exists());
        // The pattern also finds a partly written file under a longer or hidden name that starts
        // with "long", so no remains of the job may stay in the folder.
        QCOMPARE(pdf.dir().entryList({QStringLiteral("long*")}, QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(f.Errors().isEmpty());
    }

    // The callback answers "Description" only, in that case.
    void variableCallback()
    {
        // The job's dates are filled in directly, so the replacement can be tried without a dialog
        // or a printout.
        main->PrintJob.StartDate = First;
        main->PrintJob.EndDate = First.addDays(1);
        // Only the spelling with a capital D is replaced; "$description" stays in the text as it
        // is. "$SaloonName" gives the trade name set in init().
        QCOMPARE(Engine().ReplaceVariables(QStringLiteral("$Description|$description|$SaloonName"), 1),
                 QStringLiteral("from 3/1/26 to 3/2/26|$description|Salon Mira"));
    }
};

// Creates the application and runs the private slots. The .moc include has to follow because the
// class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestFormMainPrint)
#include "test_formmainprint.moc"
