# SPDX-License-Identifier: GPL-3.0-or-later
# The busy salon on a PostgreSQL server beside the same salon in its SQLite
# file: the planner's window load and the client history.
add_executable(bench_server ${CMAKE_CURRENT_LIST_DIR}/bench_server.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BusySalon.cpp ${CMAKE_CURRENT_LIST_DIR}/BusySalon.h)
target_link_libraries(bench_server PRIVATE veltrano_core benchmark::benchmark)
