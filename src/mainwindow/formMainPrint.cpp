#include "mainwindow/formMain.h"

#include "data/DataModule.h"
#include "startup/TypedNumber.h"

#include <QStackedWidget>

void TMain::ApplyPrintSalonSettings()
{
    // A margin that is not a number counts as 0 mm.
    const auto margin = [this](const char *key) {
        return ReadTypedDecimal(m_data.GetSetting(QLatin1String(key))).value_or(0.0);
    };
    PrintMargins = QMarginsF(margin("LMARGIN"), margin("TMARGIN"), margin("RMARGIN"), margin("BMARGIN"));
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
