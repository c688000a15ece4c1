# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(veltrano-db ${CMAKE_CURRENT_LIST_DIR}/veltrano-db.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BackupCommand.cpp ${CMAKE_CURRENT_LIST_DIR}/BackupCommand.h
    ${CMAKE_CURRENT_LIST_DIR}/ExchangeCommand.cpp ${CMAKE_CURRENT_LIST_DIR}/ExchangeCommand.h
    ${CMAKE_CURRENT_LIST_DIR}/ReportCommand.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportCommand.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolOutput.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolSalon.cpp ${CMAKE_CURRENT_LIST_DIR}/ToolSalon.h
    ${CMAKE_CURRENT_LIST_DIR}/StressCommand.cpp ${CMAKE_CURRENT_LIST_DIR}/StressCommand.h
    ${CMAKE_CURRENT_LIST_DIR}/StressRun.cpp ${CMAKE_CURRENT_LIST_DIR}/StressCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StressModel.cpp ${CMAKE_CURRENT_LIST_DIR}/StressModel.h
    ${CMAKE_CURRENT_LIST_DIR}/StressLog.cpp ${CMAKE_CURRENT_LIST_DIR}/StressLog.h)
target_link_libraries(veltrano-db PRIVATE veltrano_core)
