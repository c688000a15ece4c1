# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(veltrano_planner PRIVATE
    planner/VpBlockColours.cpp planner/VpBlockColours.h
    planner/VpBlockText.cpp planner/VpBlockText.h
    planner/VpBlockTexts.cpp planner/VpBlockTexts.h
    planner/VpControlLink.cpp planner/VpControlLink.h
    planner/VpDataStore.cpp planner/VpDataStore.h
    planner/VpDayLayout.cpp planner/VpDayLayout.h
    planner/VpDayPainter.cpp planner/VpDayPainter.h
    planner/VpDayView.cpp planner/VpDayView.h
    planner/VpEvent.cpp planner/VpEvent.h
    planner/VpFlexDataStore.cpp planner/VpFlexDataStore.h
    planner/VpMonthView.cpp planner/VpMonthView.h
    planner/VpPrintFormat.cpp planner/VpPrintFormat.h
    planner/VpPrintFormatComboBox.cpp planner/VpPrintFormatComboBox.h
    planner/VpPrinter.cpp planner/VpPrinter.h
    planner/VpPrintNotes.cpp planner/VpPrintNotes.h
    planner/VpWeekPainter.cpp planner/VpWeekPainter.h)
# The clock and the navigation bar beside the views.
target_sources(veltrano_planner PRIVATE
    planner/VpClock.cpp planner/VpClock.h
    planner/VpNavBar.cpp planner/VpNavBar.h)
# The card file: contacts, their grid and letter bar.
target_sources(veltrano_planner PRIVATE
    planner/VpContact.cpp planner/VpContact.h
    planner/VpDataStoreContacts.cpp
    planner/VpFlexDataStoreContacts.cpp)
target_sources(veltrano_planner PRIVATE
    planner/VpContactButtonBar.cpp planner/VpContactButtonBar.h
    planner/VpContactCards.cpp planner/VpContactCards.h
    planner/VpContactGrid.cpp planner/VpContactGrid.h)
# The planner's task list.
target_sources(veltrano_planner PRIVATE
    planner/VpTask.cpp planner/VpTask.h
    planner/VpTaskList.cpp planner/VpTaskList.h
    planner/VpTaskStore.cpp planner/VpTaskStore.h)
