// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/formSetreport.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "base/UiServices.h"
#include "planner/VpPrintFormatComboBox.h"
#include "widgets/ButtonComps.h"
#include "widgets/KeyPreview.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QVBoxLayout>

namespace {

// Builds a small dialog of four stacked panels and keeps two of its labels in step with the format
// list and the printer. The helpers here only create named widgets; the constructor lays them out
// and connects them. The owner then calls SetPrintEngine and SetDates before showing the dialog,
// and afterwards reads the choices from the public widgets. The printer is shared by reference
// with the owner, and closing passes through done, which settles the typed dates first.
QFrame *Panel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// The format is read from the default locale once, when the box is made, so a later change of
// locale does not reach an open dialog.
QDateEdit *DatePicker(const QString &name, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return edit;
}

TEncartaButton *FlatButton(const QString &name, int modalResult, QWidget *parent)
{
    auto *button = new TEncartaButton(parent);
    button->setObjectName(name);
    button->SetModalResult(modalResult);
    return button;
}

// The buddy must exist before its label, so callers create the input first and leave the visual
// order to the layout. The caption also becomes the input's accessible name, because a screen
// reader would otherwise meet a box without one.
QLabel *BuddyLabel(const QString &name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

} // namespace

// Only a reference to printer is kept, so it must outlive the dialog. The format list has no
// engine yet; SetPrintEngine supplies it.
TSetReport::TSetReport(QPrinter &printer, QWidget *parent) : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("SetReport"));
    setWindowTitle(GetText(Txt::ReportSetup));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(311, 324);

    QFrame *pnlTop = Panel(QStringLiteral("pnlTop"), this);
    VpPrintFormatComboBox1 = new TVpPrintFormatComboBox(pnlTop);
    VpPrintFormatComboBox1->setObjectName(QStringLiteral("VpPrintFormatComboBox1"));
    VpPrintFormatComboBox1->setToolTip(GetText(Txt::ReportChoiceHint));
    lblFormat = BuddyLabel(QStringLiteral("lblFormat"), GetText(Txt::Format), VpPrintFormatComboBox1, pnlTop);
    lblReportDescription = new QLabel(pnlTop);
    lblReportDescription->setObjectName(QStringLiteral("lblReportDescription"));
    lblReportDescription->setWordWrap(true);
    lblReportDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *topLayout = new QVBoxLayout(pnlTop);
    topLayout->addWidget(lblFormat);
    topLayout->addWidget(VpPrintFormatComboBox1);
    // The description takes the spare height, so the label and list above it stay together at the
    // top when the dialog grows.
    topLayout->addWidget(lblReportDescription, 1);

    QFrame *pnlDates = Panel(QStringLiteral("pnlDates"), this);
    StartDateEdit = DatePicker(QStringLiteral("StartDateEdit"), pnlDates);
    EndDateEdit = DatePicker(QStringLiteral("EndDateEdit"), pnlDates);
    lblStart = BuddyLabel(QStringLiteral("lblStart"), GetText(Txt::Start), StartDateEdit, pnlDates);
    lblEnd = BuddyLabel(QStringLiteral("lblEnd"), GetText(Txt::End), EndDateEdit, pnlDates);
    auto *dateLayout = new QGridLayout(pnlDates);
    dateLayout->addWidget(lblStart, 0, 0);
    dateLayout->addWidget(StartDateEdit, 0, 1);
    dateLayout->addWidget(lblEnd, 1, 0);
    dateLayout->addWidget(EndDateEdit, 1, 1);
    dateLayout->setColumnStretch(1, 1);

    QFrame *pnlPrinter = Panel(QStringLiteral("pnlPrinter"), this);
    lblPrinter = new QLabel(pnlPrinter);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    // A printer name is outside text; without PlainText, QLabel would guess the format and could
    // render a name that looks like markup.
    lblPrinter->setTextFormat(Qt::PlainText);
    // Result 0 is neither ResultOK nor ResultCancel: this button does its work through Clicked,
    // connected below.
    btnSetupPrinter = FlatButton(QStringLiteral("btnSetupPrinter"), 0, pnlPrinter);
    btnSetupPrinter->SetCaption(GetText(Txt::SetupPrinter));
    btnSetupPrinter->setAccessibleName(GetText(Txt::SetupPrinter));
    auto *printerLayout = new QHBoxLayout(pnlPrinter);
    printerLayout->addWidget(lblPrinter, 1);
    printerLayout->addWidget(btnSetupPrinter);

    QFrame *pnlButtons = Panel(QStringLiteral("pnlButtons"), this);
    btnOK = FlatButton(QStringLiteral("btnOK"), ResultOK, pnlButtons);
    btnOK->SetDefault(true);
    // ResultCancel is 2, not QDialog's Rejected (0), so callers must compare the result with
    // ResultOK rather than test it for nonzero.
    btnCancel = FlatButton(QStringLiteral("btnCancel"), ResultCancel, pnlButtons);
    btnCancel->SetCaption(GetText(Txt::DialogCancel));
    btnCancel->setAccessibleName(GetText(Txt::DialogCancel));
    btnCancel->SetCancel(true);
    auto *buttonLayout = new QHBoxLayout(pnlButtons);
    buttonLayout->addWidget(btnOK);
    buttonLayout->addStretch(1);
    buttonLayout->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop, 1);
    layout->addWidget(pnlDates);
    layout->addWidget(pnlPrinter);
    layout->addWidget(pnlButtons);

    connect(VpPrintFormatComboBox1, &QComboBox::currentIndexChanged, this, &TSetReport::ShowDescription);
    // Picking the row that is already current emits activated but not currentIndexChanged, so both
    // are connected.
    connect(VpPrintFormatComboBox1, &QComboBox::activated, this, &TSetReport::ShowDescription);
    connect(btnSetupPrinter, &TEncartaButton::Clicked, this, &TSetReport::btnSetupPrinterClick);
    new TKeyPreview(this, [this](QKeyEvent *event) {
        return TEncartaButton::ClickFormButton(this, event->key());
    });
    // Nothing has emitted a signal since the connections were made, so both labels get their first
    // text here.
    ShowDescription();
    ShowPrinter();
}

void TSetReport::SetPrintEngine(TVpPrinter *engine)
{
    VpPrintFormatComboBox1->SetPrinter(engine);
    // If linking the engine leaves the same row current, currentIndexChanged stays silent; this
    // call refreshes the text regardless.
    ShowDescription();
}

void TSetReport::SetDates(const QDate &start, const QDate &end)
{
    // QDateEdit ignores an invalid date, so passing one leaves that box at its earlier value.
    StartDateEdit->setDate(start);
    EndDateEdit->setDate(end);
}

void TSetReport::done(int result)
{
    // Enter closes the dialog before a box has taken the date typed into it.
    if (result == ResultOK) {
        StartDateEdit->interpretText();
        EndDateEdit->interpretText();
    }
    // This comes last because the base class hides the dialog and emits finished, and whoever
    // listens may read the dates at once.
    QDialog::done(result);
}

void TSetReport::ShowDescription()
{
    const int row = VpPrintFormatComboBox1->currentIndex();
    // The texts go by row, not by format name, so row 0 must stay the day view and row 1 the
    // weekly overview. Other rows, and -1 for an empty list, give a blank.
    lblReportDescription->setText(row == 0       ? GetText(Txt::PrintsDayViewSeen)
                                      : row == 1 ? GetText(Txt::PrintsWeeklyOverviewTimes)
                                                 : QString());
}

void TSetReport::ShowPrinter()
{
    lblPrinter->setText(m_printer.printerName());
}

void TSetReport::btnSetupPrinterClick()
{
    // The setup works on the owner's printer itself, and done restores nothing, so cancelling this
    // dialog later does not undo it.
    if (Ui().PrinterSetup(m_printer))
        ShowPrinter();
}
