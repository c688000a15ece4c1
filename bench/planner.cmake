# SPDX-License-Identifier: GPL-3.0-or-later
# The planner: painting the day view and loading its window of appointments.
add_executable(bench_planner ${CMAKE_CURRENT_LIST_DIR}/bench_planner.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BusySalon.cpp ${CMAKE_CURRENT_LIST_DIR}/BusySalon.h)
target_link_libraries(bench_planner PRIVATE veltrano_core benchmark::benchmark)
