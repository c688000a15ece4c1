// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/VpPrintFormatComboBox.h"

#include "planner/VpPrinter.h"

#include <QCollator>

#include <algorithm>

// Keeps a combo box and a printer's current format in step, both ways. Rows are sorted by name, so
// each row carries the printer's own format index as its data, and row numbers must not be passed
// to the printer.
TVpPrintFormatComboBox::TVpPrintFormatComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, &TVpPrintFormatComboBox::ItemChosen);
}

void TVpPrintFormatComboBox::SetPrinter(TVpPrinter *printer)
{
    if (m_printer)
        disconnect(m_printer, nullptr, this, nullptr);
    m_printer = printer;
    if (m_printer)
        connect(m_printer, &TVpPrinter::CurrentFormatChanged, this, [this](int index) {
            // This triggers ItemChosen in turn, but the printer ignores an index it already has,
            // which ends the round trip.
            setCurrentIndex(findData(index));
        });
    Fill();
}

int TVpPrintFormatComboBox::SelectedFormat() const
{
    return currentIndex() < 0 ? -1 : currentData().toInt();
}

void TVpPrintFormatComboBox::Fill()
{
    // Clearing and adding rows changes the current row; unblocked, that would reach ItemChosen and
    // switch the printer's format.
    const QSignalBlocker blocker(this);
    clear();
    if (!m_printer)
        return;
    const QList<TVpPrintFormat> &formats = m_printer->PrintFormats();
    QList<int> order;
    for (int i = 0; i < formats.size(); ++i)
        order.append(i);
    QCollator collator;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return collator.compare(formats.at(a).FormatName, formats.at(b).FormatName) < 0;
    });
    for (int index : order)
        addItem(formats.at(index).FormatName, index);
    setCurrentIndex(findData(m_printer->CurrentFormat()));
}

void TVpPrintFormatComboBox::ItemChosen(int row)
{
    if (m_printer && row >= 0)
        m_printer->SetCurrentFormat(itemData(row).toInt());
}
