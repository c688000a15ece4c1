add_executable(veltrano-db ${CMAKE_CURRENT_LIST_DIR}/veltrano-db.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportCommand.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportCommand.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolOutput.h)
target_link_libraries(veltrano-db PRIVATE veltrano_core)
