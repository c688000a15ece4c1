target_sources(veltrano_core PRIVATE
    data/DatabaseFile.cpp data/DatabaseFile.h
    data/DatabaseSchema.cpp data/DatabaseSchema.h
    data/DemoData.cpp data/DemoData.h
    data/StoredActions.cpp data/StoredActions.h)
