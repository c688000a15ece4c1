// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/MachineStore.h"
#include "base/TextIds.h"
#include "dataadmin/DemoData.h"
#include "mainwindow/AppointmentsPage.h"
#include "mainwindow/SchedulePrint.h"
#include "mainwindow/formMain.h"
#include "mainwindow/formSetreport.h"
#include "planner/VpControlLink.h"
#include "planner/VpDataStore.h"
#include "planner/VpDayView.h"
#include "planner/VpEvent.h"
#include "planner/VpPrintFormatComboBox.h"
#include "support/DataModuleFixture.h"
#include "support/ModalScript.h"
#include "support/PdfText.h"
#include "support/ToolRun.h"
#include "widgets/ButtonComps.h"
#include "widgets/PagePreview.h"

#include <QDateEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QSlider>
#include <QToolButton>

#include <memory>

namespace {

// A week of the busy salon, Monday to Sunday.
const QDate Monday(2026, 12, 14);
// The last day itself belongs to the week: 20 December.
const QDate Sunday = Monday.addDays(6);

// The client of an appointment: its description up to " for " or " (by ".
QString ClientOf(const TVpEvent &event)
{
    // Line breaks and runs of spaces become single spaces, as is done with the page text this name
    // is looked up in.
    const QString description = event.Description().simplified();
    qsizetype end = description.size();
    // The earliest marker ends the name, and without one the whole description is the name. In
    // "Anna Bos (by Mira)" the first marker is missing and the second stands at 8, which leaves
    // "Anna Bos". The words come from the catalogue, so the language must be the one the
    // descriptions were made in.
    for (const QString &after : {QLatin1Char(' ') + GetText(Txt::For) + QLatin1Char(' '),
                                 QStringLiteral(" (") + GetText(Txt::By) + QLatin1Char(' ')}) {
        const qsizetype at = description.indexOf(after);
        end = at < 0 ? end : std::min(end, at);
    }
    return description.left(end);
}

} // namespace

// The busy salon on paper, upright and landscape: a week of daily sheets
// (a day a sheet, or the seven days side by side) names every client of
// the week whole, a weekly overview holds every appointment (by its
// client's name, or counted in a "+N more" line), and the command-line tool
// writes the very pages the window's preview saves, with this computer's
// margins.
class TestSchedulePaper : public QObject
{
    Q_OBJECT

    TTestEnvironment env;
    // Built from env, so it must come after it, and before the window, which uses its data module.
    TDataModuleFixture f{env};
    std::unique_ptr<TMain> main;

    QString File(const QString &name) const { return env.Folder() + QLatin1Char('/') + name + QStringLiteral(".pdf"); }

    // The pages the preview saves for the format from Monday to Sunday.
    void SaveFromPreview(int format, const QString &file)
    {
        // The file name and both dialog steps are queued before the action starts, since the
        // dialogs run inside trigger(). The first step fills in the settings and confirms; the
        // second saves the pages and closes the preview.
        f.ui->fileNames.enqueue(file);
        TModalScript script;
        script.Then<TSetReport>([format](TSetReport &dialog) {
            // The format constants serve as positions in the combo box, so the two orders have to
            // agree.
            dialog.VpPrintFormatComboBox1->setCurrentIndex(format);
            dialog.StartDateEdit->setDate(Monday);
            dialog.EndDateEdit->setDate(Sunday);
            QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        });
        script.Then<TPagePreview>([](TPagePreview &preview) {
            QTest::mouseClick(preview.btnSavePdf, Qt::LeftButton);
            QTest::mouseClick(preview.btnClose, Qt::LeftButton);
        });
        main->actPreview->trigger();
        // Both dialogs must have appeared, or there would be no file for the caller to compare.
        QCOMPARE(script.StepsLeft(), 0);
    }

private slots:
    // Runs once for all rows of the table: the database, the settings and the window are shared,
    // and a row changes only the days shown and the paper.
    void initTestCase()
    {
        SetLanguageCode(QStringLiteral("E"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The tool takes the system's locale: the same one.
        qputenv("LC_ALL", "en_US.UTF-8");
        // The data module is started first, because the salon is then written into its database
        // file by path.
        QVERIFY(f.Start(QStringLiteral("busy")));
        QString error;
        // One year as busy as the ten-year salon.
        QVERIFY2(FillBusySalon(f.path, &error, Monday, 20000, 1), qPrintable(error));
        // This computer's print settings, other than the defaults.
        WriteRegistryValue(QStringLiteral("LMARGIN"), QStringLiteral("20"));
        // Left and right differ, as do top and bottom, so margins that were swapped would move the
        // words.
        WriteRegistryValue(QStringLiteral("RMARGIN"), QStringLiteral("12.5"));
        WriteRegistryValue(QStringLiteral("TMARGIN"), QStringLiteral("20"));
        WriteRegistryValue(QStringLiteral("BMARGIN"), QStringLiteral("12.5"));
        WriteRegistryValue(QStringLiteral("DESC_SCALR"), QStringLiteral("8"));
        // The rows were written past the data module, so it has to read them again before the
        // window is built on it.
        QVERIFY(f.dm->RefreshAll());
        main = std::make_unique<TMain>(*f.dm);
        main->ApplySalonSettings();
        main->findChild<QSlider *>(QStringLiteral("TrackBar1"))->setValue(1);
        main->AppointmentsPage()->DayView()->SetDate(Monday);
    }

    void cleanupTestCase()
    {
        // The window goes before the fixture stops the data module under it.
        main.reset();
        f.Stop();
    }

    void pages_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("days"); // side by side on a daily sheet
        QTest::addColumn<bool>("landscape");
        // The constants are cast because a value must have exactly the type of its column.
        QTest::newRow("daily, portrait") << int(SchedulePrint::Daily) << 1 << false;
        QTest::newRow("daily, landscape") << int(SchedulePrint::Daily) << 1 << true;
        QTest::newRow("seven days a sheet, portrait") << int(SchedulePrint::Daily) << 7 << false;
        QTest::newRow("seven days a sheet, landscape") << int(SchedulePrint::Daily) << 7 << true;
        QTest::newRow("weekly, portrait") << int(SchedulePrint::Weekly) << 1 << false;
        QTest::newRow("weekly, landscape") << int(SchedulePrint::Weekly) << 1 << true;
    }
    void pages()
    {
        QFETCH(int, format);
        QFETCH(int, days);
        QFETCH(bool, landscape);
        // The window is shared, so every row sets the slider anew instead of relying on what the
        // row before left.
        main->findChild<QSlider *>(QStringLiteral("TrackBar1"))->setValue(days);
        const QString orientation = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
        // The layout's own margins are zero; those on the sheet come from the stored settings.
        main->PrinterSetupDialog1->setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
        const QString preview = File(QStringLiteral("preview-") + QTest::currentDataTag());
        SaveFromPreview(format, preview);
        const QString tool = File(QStringLiteral("tool-") + QTest::currentDataTag());
        // The tool runs as a separate process on the same database. It inherits the environment
        // set at the start and gets the dates in ISO form, so they do not depend on the locale.
        const TToolRun run = RunProgram(QStringLiteral(VELTRANO_DB_TOOL),
                                        {QStringLiteral("report"), QStringLiteral("schedule"), f.path,
                                         QStringLiteral("--format"),
                                         format == SchedulePrint::Daily ? QStringLiteral("daily") : QStringLiteral("weekly"),
                                         QStringLiteral("--from"), Monday.toString(Qt::ISODate), QStringLiteral("--to"),
                                         Sunday.toString(Qt::ISODate), QStringLiteral("--paper"), QStringLiteral("A4"),
                                         QStringLiteral("--orientation"), orientation, QStringLiteral("--days"),
                                         QString::number(days), QStringLiteral("--pdf"), tool});
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));

        // The tool's pages are the preview's: size, words and where they stand.
        const QList<QSizeF> sizes = PdfPageSizes(preview);
        // Seven days at one a sheet give 7 pages, at seven a sheet 1; the weekly overview of one
        // week is always a single page.
        QCOMPARE(sizes.size(), format == SchedulePrint::Daily ? 7 / days : 1);
        QCOMPARE(PdfPageSizes(tool), sizes);
        QCOMPARE(sizes.first().width() > sizes.first().height(), landscape);
        // A form feed ends each page in the extracted text, so the split compares page by page.
        QCOMPARE(PdfText(tool).split(QLatin1Char('\f')), PdfText(preview).split(QLatin1Char('\f')));
        const QList<TPdfWord> previewWords = PdfWords(preview);
        const QList<TPdfWord> toolWords = PdfWords(tool);
        QCOMPARE(toolWords.size(), previewWords.size());
        for (qsizetype i = 0; i < previewWords.size(); ++i) {
            QCOMPARE(toolWords.at(i).text, previewWords.at(i).text);
            // Rounded to whole points, so small fractions in the position do not count as a
            // difference.
            QCOMPARE(toolWords.at(i).box.toRect(), previewWords.at(i).box.toRect());
        }
        // The margins are this computer's: 20 mm (57 points) at the left.
        double left = sizes.first().width();
        // The leftmost word on any page decides. 20 mm are 20 / 25.4 * 72 = 56.7 points, and the
        // limit of 55 leaves a little room below that.
        for (const TPdfWord &word : previewWords)
            left = std::min(left, word.box.left());
        QVERIFY2(left > 55, qPrintable(QString::number(left)));

        // Every appointment of the week is on paper.
        TVpCustomDataStore &store = *main->AppointmentsPage()->ControlLink()->DataStore();
        // The store loads by range, so the week must be in memory before its events are asked for.
        store.EnsureLoaded(Monday, Sunday);
        const QList<TVpEvent *> events = store.EventsBetween(Monday, Sunday);
        // The stored dates carry a time, so the upper bound is the start of the next Monday, which
        // takes in all of Sunday.
        QCOMPARE(events.size(), f.Count(QStringLiteral("appointment"), QStringLiteral("date >= ? AND date < ?"),
                                        {QStringLiteral("2026-12-14"), QStringLiteral("2026-12-21")}));
        // Guards the checks below, which would pass without proving anything in an empty week.
        QVERIFY(events.size() > 200);
        const QStringList pages = PdfRawText(preview).split(QLatin1Char('\f'));
        if (format == SchedulePrint::Daily) {
            QStringList cut;
            for (const TVpEvent *event : events) {
                // Days since Monday divided by the days a sheet give the page: Wednesday is page 2
                // with one day a sheet and page 0 with seven.
                const QString page = QString(pages.at(Monday.daysTo(event->Start().Date()) / days)).simplified();
                // Missing names are gathered, so that a single comparison covers the whole week.
                if (!page.contains(ClientOf(*event)))
                    cut.append(ClientOf(*event));
            }
            QCOMPARE(cut, QStringList());
            return;
        }
        const QString page = pages.first().simplified();
        int listed = 0;
        for (const TVpEvent *event : events) {
            // A listed line reads like "09:00–09:30 Anna Bos", with an en dash between the times.
            const QString line = event->Start().Time().toString(QStringLiteral("HH:mm")) + QChar(0x2013)
                                 + event->End().Time().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ')
                                 + ClientOf(*event);
            listed += page.contains(line) ? 1 : 0;
        }
        int counted = 0;
        static const QRegularExpression more(QStringLiteral("\\+(\\d+) more:"));
        // "+3 more:" adds 3. A day may have such a line or not, so all matches on the page are
        // summed.
        for (const QRegularExpressionMatch &match : more.globalMatch(page))
            counted += match.captured(1).toInt();
        // The sum has to be exact: less means an appointment is neither named nor counted, more
        // means one is counted twice.
        QCOMPARE(listed + counted, int(events.size()));
    }
};

QTEST_MAIN(TestSchedulePaper)
#include "test_schedulepaper.moc"
