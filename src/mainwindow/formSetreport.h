// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QPrinter;
class TEncartaButton;
class TVpPrintFormatComboBox;
class TVpPrinter;

// Report Setup: the print format, the first and last date, and the printer.
class TSetReport : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    // printer is the one "Setup Printer..." sets up.
    explicit TSetReport(QPrinter &printer, QWidget *parent = nullptr);

    // Links the format list to the engine: it fills itself and selects the
    // engine's current format.
    void SetPrintEngine(TVpPrinter *engine);
    void SetDates(const QDate &start, const QDate &end);

    QLabel *lblFormat;
    TVpPrintFormatComboBox *VpPrintFormatComboBox1;
    QLabel *lblReportDescription;
    QLabel *lblStart;
    QDateEdit *StartDateEdit;
    QLabel *lblEnd;
    QDateEdit *EndDateEdit;
    QLabel *lblPrinter;
    TEncartaButton *btnSetupPrinter;
    TEncartaButton *btnOK;
    TEncartaButton *btnCancel;

protected:
    void done(int result) override;

private:
    void ShowDescription();
    void ShowPrinter();
    void btnSetupPrinterClick();

    QPrinter &m_printer;
};
