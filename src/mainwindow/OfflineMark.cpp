// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/OfflineMark.h"

#include "base/Catalogue.h"
#include "base/TextIds.h"
#include "data/DataModule.h"

#include <QMainWindow>
#include <QStatusBar>

// Puts a bold red label in the window's status bar and shows or hides the whole bar as the data
// module reports the connection lost or restored. The window's owner calls ApplyText again after a
// change of language.
TOfflineMark::TOfflineMark(QMainWindow &window, TDataModule1 &data) : QLabel(&window), m_window(window)
{
    setObjectName(QStringLiteral("lblOffline"));
    setTextFormat(Qt::PlainText);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(176, 0, 0));
    setPalette(palette);
    window.statusBar()->addWidget(this, 1);
    window.statusBar()->setObjectName(QStringLiteral("statusBar"));
    ApplyText();
    // The signal only brings later changes, so the state at startup is read once here.
    Show(data.Offline());
    connect(&data, &TDataModule1::OfflineChanged, this, &TOfflineMark::Show);
}

void TOfflineMark::ApplyText()
{
    setText(GetText(Txt::OfflineConnectionDatabaseServer));
    setAccessibleName(text());
    // The bar carries the same accessible name as its label.
    m_window.statusBar()->setAccessibleName(text());
}

void TOfflineMark::Show(bool offline)
{
    m_window.statusBar()->setVisible(offline);
}
