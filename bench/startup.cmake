# SPDX-License-Identifier: GPL-3.0-or-later
# The program's start: to the splash screen and to the main window, and its
# memory. Runs the start-up trace program the tests build.
if(TARGET veltrano_startup_trace)
    add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchMain.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BusySalon.cpp ${CMAKE_CURRENT_LIST_DIR}/BusySalon.h)
    target_link_libraries(bench_startup PRIVATE veltrano_core benchmark::benchmark)
    target_compile_definitions(bench_startup PRIVATE VELTRANO_STARTUP_TRACE="$<TARGET_FILE:veltrano_startup_trace>")
    add_dependencies(bench_startup veltrano_startup_trace)
endif()
