#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "mainwindow/SalonSettings.h"
#include "mainwindow/SchedulePrint.h"
#include "planner/VpControlLink.h"
#include "planner/VpPrinter.h"

#include <QStackedWidget>

void TMain::ApplyPrintSalonSettings()
{
    const auto margin = [this](const char *key) {
        return PrintMarginValue(m_data.GetSetting(QLatin1String(key)));
    };
    PrintMargins = QMarginsF(margin("LMARGIN"), margin("TMARGIN"), margin("RMARGIN"), margin("BMARGIN"));
    TVpPrinter &printer = *VpControlLink1->Printer();
    SchedulePrint::ApplyMargins(printer, {PrintMargins.left(), PrintMargins.right(), PrintMargins.top(), PrintMargins.bottom()});
    printer.SetVariable(QStringLiteral("SaloonName"), m_data.GetSetting(QStringLiteral("TRADENAME")));
}

// Preview and print act on the page shown.
void TMain::actPreviewExecute()
{
    if (PageControl1->currentWidget() == ClientHistory)
        HistoryPreview();
}

void TMain::actPrintExecute()
{
    if (PageControl1->currentWidget() == ClientHistory)
        HistoryPrint();
}
