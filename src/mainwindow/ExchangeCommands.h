// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;
class QLineEdit;
class TCalendarFolderSync;
class TDataModule1;
class TMain;

// Clients and calendars in and out of the window: "Export clients...",
// "Export specialists...", "Import clients..." (through its preview and dry
// run) and "Export calendar..." in the File menu, and the Settings page's
// calendar folder, kept up to date by TCalendarFolderSync.
class TExchangeCommands : public QObject
{
    Q_OBJECT

public:
    TExchangeCommands(TMain &main, TDataModule1 &data);

    QAction *actExportClients = nullptr;
    QAction *actExportSpecialists = nullptr;
    QAction *actImportClients = nullptr;
    QAction *actExportCalendar = nullptr;
    QLineEdit *lCalendarDir = nullptr;
    TCalendarFolderSync *CalendarSync = nullptr;

    void ExportPeopleExecute(bool specialists);
    void actImportClientsExecute();
    void actExportCalendarExecute();

private:
    void AddCalendarFolderRow();
    void lCalendarDirExit();
    // The texts of the language and terms of the moment.
    void ApplyTexts();

    TMain &m_main;
    TDataModule1 &m_data;
};
