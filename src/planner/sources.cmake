target_sources(veltrano_core PRIVATE
    planner/VpDataStore.cpp planner/VpDataStore.h
    planner/VpDayLayout.cpp planner/VpDayLayout.h
    planner/VpDayPainter.cpp planner/VpDayPainter.h
    planner/VpEvent.cpp planner/VpEvent.h)
