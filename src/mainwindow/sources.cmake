# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(veltrano_mainwindow PRIVATE
    mainwindow/Pictures.h
    mainwindow/SchedulePages.cpp mainwindow/SchedulePages.h
    mainwindow/SchedulePrint.cpp mainwindow/SchedulePrint.h
    mainwindow/formSetreport.cpp mainwindow/formSetreport.h
    mainwindow/TextBoxCommands.cpp mainwindow/TextBoxCommands.h
    mainwindow/formMain.cpp mainwindow/formMain.h
    mainwindow/formMainActions.cpp
    mainwindow/formMainCommands.cpp
    mainwindow/formMainHelp.cpp
    mainwindow/formMainHistory.cpp
    mainwindow/formMainLayout.cpp
    mainwindow/formMainPrint.cpp
    mainwindow/formMainPages.cpp
    mainwindow/formMainTexts.cpp
    mainwindow/HistoryPage.cpp mainwindow/HistoryPage.h
    mainwindow/TreatmentsPage.cpp mainwindow/TreatmentsPage.h
    mainwindow/formMainContacts.cpp
    mainwindow/PersonsPage.cpp mainwindow/PersonsPage.h
    mainwindow/OfflineMark.cpp mainwindow/OfflineMark.h)
# The main window's Appointments page.
target_sources(veltrano_mainwindow PRIVATE
    mainwindow/AppointmentsPage.cpp mainwindow/AppointmentsPage.h
    mainwindow/formMainAppointments.cpp
    mainwindow/PlannerBindings.cpp mainwindow/PlannerBindings.h
    mainwindow/PlannerSettings.cpp mainwindow/PlannerSettings.h)
# The main window's Settings page.
target_sources(veltrano_mainwindow PRIVATE
    mainwindow/CalendarFolderSync.cpp mainwindow/CalendarFolderSync.h
    mainwindow/formMainExchange.cpp
    mainwindow/formMainBackup.cpp
    mainwindow/SettingsFields.cpp mainwindow/SettingsFields.h
    mainwindow/SettingsPage.cpp mainwindow/SettingsPage.h
    mainwindow/TasksPage.cpp mainwindow/TasksPage.h
    mainwindow/FocusExit.cpp mainwindow/FocusExit.h
    mainwindow/SalonSettings.cpp mainwindow/SalonSettings.h
    mainwindow/UpDown.cpp mainwindow/UpDown.h)
