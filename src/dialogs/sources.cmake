target_sources(veltrano_core PRIVATE
    mainwindow/ButtonComps.cpp mainwindow/ButtonComps.h)
