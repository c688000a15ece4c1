target_sources(veltrano_core PRIVATE
    mainwindow/ButtonComps.cpp mainwindow/ButtonComps.h
    dialogs/KeyPreview.cpp dialogs/KeyPreview.h
    dialogs/formFilterApp.cpp dialogs/formFilterApp.h
    dialogs/formAppointment.cpp dialogs/formAppointment.h dialogs/formAppointmentRecord.cpp)
