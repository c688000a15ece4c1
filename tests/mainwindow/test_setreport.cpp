// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "mainwindow/SchedulePrint.h"
#include "mainwindow/formSetreport.h"
#include "planner/VpControlLink.h"
#include "planner/VpPrintFormatComboBox.h"
#include "planner/VpPrinter.h"
#include "support/ScriptedUiServices.h"
#include "widgets/ButtonComps.h"

#include <QDateEdit>
#include <QLabel>
#include <QPrinter>
#include <QTest>
#include <QTimer>

// The report setup dialog: format list and its description, dates, printer,
// OK on Enter, Cancel on Esc.
class TestSetReport : public QObject
{
    Q_OBJECT

    static void NameFormats(TVpPrinter &printer)
    {
        printer.PrintFormats() = SchedulePrint::DesignedFormats();
        printer.PrintFormats()[0].FormatName = GetText(Txt::DailyView);
        printer.PrintFormats()[1].FormatName = GetText(Txt::WeeklyView);
    }

    // Runs the dialog and presses key once it shows; the dialog's result.
    static int RunWithKey(TSetReport &dialog, Qt::Key key, QWidget *focus)
    {
        QTimer::singleShot(0, &dialog, [&dialog, key, focus] {
            focus->setFocus();
            QTest::keyClick(focus, key);
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.exec();
    }

private slots:
    void initTestCase() { SetLanguageCode(QStringLiteral("E")); }

    void descriptionFollowsTheSelection_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("text");
        QTest::newRow("daily") << "E" << 0 << Txt::PrintsDayViewSeen;
        QTest::newRow("weekly") << "E" << 1 << Txt::PrintsWeeklyOverviewTimes;
        QTest::newRow("none") << "E" << -1 << 0;
        QTest::newRow("dutch daily") << "N" << 0 << Txt::PrintsDayViewSeen;
        QTest::newRow("dutch weekly") << "N" << 1 << Txt::PrintsWeeklyOverviewTimes;
    }

    void descriptionFollowsTheSelection()
    {
        QFETCH(QString, language);
        QFETCH(int, current);
        QFETCH(int, text);
        SetLanguageCode(language);
        TScriptedUiServices ui;
        TVpControlLink link;
        NameFormats(*link.Printer());
        link.Printer()->SetCurrentFormat(current);
        QPrinter printer;
        TSetReport dialog(printer);
        dialog.SetPrintEngine(link.Printer());
        QCOMPARE(dialog.lblReportDescription->text(), text ? GetText(text) : QString());
        QCOMPARE(dialog.VpPrintFormatComboBox1->itemText(0), GetText(Txt::DailyView));
        QCOMPARE(dialog.lblFormat->text(), GetText(Txt::Format));
        QCOMPARE(dialog.btnCancel->Caption(), GetText(Txt::DialogCancel));
        QCOMPARE(dialog.windowTitle(), GetText(Txt::ReportSetup));
        QCOMPARE(dialog.windowTitle(), language == QLatin1String("N") ? QStringLiteral("Afdruk instellen")
                                                                      : QStringLiteral("Report Setup"));
        // Its buttons are never narrower than their captions, in either language.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (TEncartaButton *button : {dialog.btnSetupPrinter, dialog.btnOK, dialog.btnCancel})
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->Caption()) + 8,
                     qPrintable(button->Caption()));
        SetLanguageCode(QStringLiteral("E"));
    }

    void choosingAnotherFormatChangesTheDescriptionAndTheEngine()
    {
        TScriptedUiServices ui;
        TVpControlLink link;
        NameFormats(*link.Printer());
        link.Printer()->SetCurrentFormat(0);
        QPrinter printer;
        TSetReport dialog(printer);
        dialog.SetPrintEngine(link.Printer());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.VpPrintFormatComboBox1->setFocus();
        QTest::keyClick(dialog.VpPrintFormatComboBox1, Qt::Key_Down);
        QCOMPARE(dialog.lblReportDescription->text(), GetText(Txt::PrintsWeeklyOverviewTimes));
        QCOMPARE(link.Printer()->CurrentFormat(), 1);
    }

    void enterConfirmsEscCancels_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << int(Qt::Key_Return) << TSetReport::ResultOK;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << TSetReport::ResultCancel;
    }

    void enterConfirmsEscCancels()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        TScriptedUiServices ui;
        TVpControlLink link;
        NameFormats(*link.Printer());
        QPrinter printer;
        TSetReport dialog(printer);
        dialog.SetPrintEngine(link.Printer());
        dialog.btnOK->SetCaption(GetText(Txt::SchedulePrint));
        dialog.SetDates(QDate(2027, 3, 1), QDate(2027, 3, 11));
        QCOMPARE(RunWithKey(dialog, Qt::Key(key), dialog.StartDateEdit), result);
        QCOMPARE(dialog.StartDateEdit->date(), QDate(2027, 3, 1));
        QCOMPARE(dialog.EndDateEdit->date(), QDate(2027, 3, 11));
    }

    void setupPrinterGoesThroughTheUiServices_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void setupPrinterGoesThroughTheUiServices()
    {
        QFETCH(bool, accept);
        TScriptedUiServices ui;
        ui.printerDialogsAccept = accept;
        QPrinter printer;
        TSetReport dialog(printer);
        QCOMPARE(dialog.lblPrinter->text(), printer.printerName());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.btnSetupPrinter, Qt::LeftButton);
        QCOMPARE(ui.printerSetups, 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.lblPrinter->text(), printer.printerName());
        QCOMPARE(dialog.btnSetupPrinter->accessibleName(), GetText(Txt::SetupPrinter));
    }
};

QTEST_MAIN(TestSetReport)
#include "test_setreport.moc"
