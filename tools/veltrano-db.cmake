add_executable(veltrano-db ${CMAKE_CURRENT_LIST_DIR}/veltrano-db.cpp)
target_link_libraries(veltrano-db PRIVATE veltrano_core)
