target_sources(veltrano_core PRIVATE
    planner/VpDayLayout.cpp planner/VpDayLayout.h
    planner/VpDayPainter.cpp planner/VpDayPainter.h
    planner/VpEvent.cpp planner/VpEvent.h)
