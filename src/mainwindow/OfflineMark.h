// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QMainWindow;
class TDataModule1;

// The window's status bar, shown only while the connection to the salon's
// database server is lost, says so.
class TOfflineMark : public QLabel
{
public:
    TOfflineMark(QMainWindow &window, TDataModule1 &data);
    // In the current language.
    void ApplyText();

private:
    void Show(bool offline);

    QMainWindow &m_window;
};
