#include "mainwindow/PlannerBindings.h"

#include "data/DataModule.h"

QList<TVpFieldMapping> AppointmentEventMappings()
{
    using F = TVpEventField;
    return {
        {QStringLiteral("id"), F::RecordID},
        {QStringLiteral("date"), F::StartTime},
        {QStringLiteral("end_time"), F::EndTime},
        {QStringLiteral("Description"), F::Description},
        {QStringLiteral("ResourceId"), F::ResourceID},
        {QStringLiteral("note"), F::Note},
        {QStringLiteral("EmployeeCategory"), F::Category},
        {QStringLiteral("client_id"), F::UserField0},
        {QStringLiteral("employee_id"), F::UserField1},
        {QStringLiteral("treatment_id"), F::UserField2},
        {QStringLiteral("duration"), F::UserField3},
        {QStringLiteral("time_stamp"), F::UserField4, true},
        {QStringLiteral("price"), F::UserField5},
    };
}

void BindPlannerDataStore(TVpFlexDataStore &store, TDataModule1 &dataModule)
{
    store.EventMappings = AppointmentEventMappings();
    store.SetEventsDataSet(&dataModule.Appointments);
    store.SetResourcesDataSet(&dataModule.Resources, QStringLiteral("ResourceID"));
}
