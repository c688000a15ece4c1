# SPDX-License-Identifier: GPL-3.0-or-later
# The schedule printout: a month of daily pages of a busy salon as PDF.
add_executable(bench_scheduleprint ${CMAKE_CURRENT_LIST_DIR}/bench_scheduleprint.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BusySalon.cpp ${CMAKE_CURRENT_LIST_DIR}/BusySalon.h)
target_link_libraries(bench_scheduleprint PRIVATE veltrano_core benchmark::benchmark)
