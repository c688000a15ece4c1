target_sources(veltrano_core PRIVATE
    planner/VpClock.cpp planner/VpClock.h
    planner/VpNavBar.cpp planner/VpNavBar.h)
