# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(veltrano_dialogs PRIVATE
    dialogs/AppointmentEdit.cpp dialogs/AppointmentEdit.h
    dialogs/AppointmentValues.cpp dialogs/AppointmentValues.h
    dialogs/DoubleBooking.cpp dialogs/DoubleBooking.h
    dialogs/formFilterApp.cpp dialogs/formFilterApp.h
    dialogs/formAppointment.cpp dialogs/formAppointment.h dialogs/formAppointmentRecord.cpp
    dialogs/formTreatmnt.cpp dialogs/formTreatmnt.h
    dialogs/formPerson.cpp dialogs/formPerson.h
    dialogs/BirthdayFormat.cpp dialogs/BirthdayFormat.h)
target_sources(veltrano_dialogs PRIVATE
    dialogs/formTask.cpp dialogs/formTask.h)
target_sources(veltrano_dialogs PRIVATE
    dialogs/formRestoreBackup.cpp dialogs/formRestoreBackup.h)
target_sources(veltrano_dialogs PRIVATE
    dialogs/formExportCalendar.cpp dialogs/formExportCalendar.h
    dialogs/formImportClients.cpp dialogs/formImportClients.h)
