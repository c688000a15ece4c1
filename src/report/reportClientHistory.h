// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/ReportLayout.h"

#include <QObject>
#include <QPrinter>

class TDataModule1;
class TDataSet;

// The printed client history: every row of the data module's ClientHistory
// as it stands, one group per client with its count and price total, on
// the locale's paper unless the print dialog chose another.
// One object serves the whole run; it keeps the name switch and the stripe
// colour from one run of the report to the next.
class TrepClientHistory : public QObject
{
    Q_OBJECT

public:
    explicit TrepClientHistory(TDataModule1 &data, QObject *parent = nullptr);
    ~TrepClientHistory() override;

    // Page margins in millimetres (10 on every side until changed).
    void SetMargins(double bottom, double top, double left, double right);
    const TReport &Report() const { return m_report; }
    // The paper the next run lays its pages out on (the print dialog sets it too).
    void SetPageLayout(const QPageLayout &layout) { m_printer.setPageLayout(layout); }

    // The name a PDF file of the history is offered under: what and when.
    static QString DocumentName();
    // Lays the pages out from the rows the history holds now.
    TReportDocument Prepare(const QDateTime &printedAt = QDateTime::currentDateTime());
    // Prepares the report and shows it in the modal preview, which can print it.
    void Preview(QWidget *parent = nullptr);
    // The print dialog: pages 0 to 9999 before the report was first
    // prepared in this run, 1 to its page count afterwards. True when confirmed.
    bool PrinterSetup();
    // Prints on the printer PrinterSetup chose.
    bool Print();

    // Elements the print-time handlers change.
    TReportElement *QRDBText1 = nullptr;  // client name
    TReportElement *QRShape1 = nullptr;   // shading stripe

private:
    void FormCreate();
    QString QRLabel9Print() const;
    void QRBand3AfterPrint();
    void QRGroup1AfterPrint();
    void QRBand5AfterPrint();

    TDataModule1 &m_data;
    TReport m_report;
    QPrinter m_printer;
    int m_pageCount = 0;
};

// The report object of the run (created at start-up), or nullptr.
TrepClientHistory *repClientHistory();
