# SPDX-License-Identifier: GPL-3.0-or-later
# The client history: the History page with a long history, and the printed report.
add_executable(bench_history ${CMAKE_CURRENT_LIST_DIR}/bench_history.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchMain.cpp)
target_link_libraries(bench_history PRIVATE veltrano_core benchmark::benchmark)
