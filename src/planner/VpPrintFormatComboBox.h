// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QPointer>

class TVpPrinter;

// The names of a print engine's formats in alphabetical order; choosing one
// makes it the engine's current format.
class TVpPrintFormatComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TVpPrintFormatComboBox(QWidget *parent = nullptr);

    // Fills the list from printer and selects its current format.
    void SetPrinter(TVpPrinter *printer);
    // The engine's index of the selected format, -1 when none is.
    int SelectedFormat() const;

private:
    void Fill();
    void ItemChosen(int row);

    QPointer<TVpPrinter> m_printer;
};
