# SPDX-License-Identifier: GPL-3.0-or-later
# The card file: the Clients page of a busy salon, its letter bar and painting its grid.
add_executable(bench_contacts ${CMAKE_CURRENT_LIST_DIR}/bench_contacts.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BusySalon.cpp ${CMAKE_CURRENT_LIST_DIR}/BusySalon.h)
target_link_libraries(bench_contacts PRIVATE veltrano_core benchmark::benchmark)
