// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/PlannerBindings.h"

#include "data/DataModule.h"
#include "dialogs/AppointmentValues.h"

// Links the planner's data store to the salon's tables by listing which column fills which planner
// field, and supplies the lanes, names and filter for specialists. BindPlannerDataStore installs
// the appointment mappings and then hands over the data sets; the person mappings are returned for
// the caller to install. The specialist functions read data sets without changing them. They meet
// the appointments through the specialist's id, which is both the lane key and the value compared
// with employee_id.
QList<TVpFieldMapping> AppointmentEventMappings()
{
    using F = TVpEventField;
    QList<TVpFieldMapping> mappings{
        {QStringLiteral("id"), F::RecordID},
        {QStringLiteral("date"), F::StartTime},
        {QStringLiteral("end_time"), F::EndTime},
        {QStringLiteral("Description"), F::Description},
        {QStringLiteral("ResourceId"), F::ResourceID},
        {QStringLiteral("note"), F::Note},
        {QStringLiteral("EmployeeCategory"), F::Category},
    };
    // The user fields keep their own list, which is appended here, so a change to them needs no
    // second entry in this function.
    mappings.append(AppointmentUserFieldMappings());
    return mappings;
}

void BindPlannerDataStore(TVpFlexDataStore &store, TDataModule1 &dataModule)
{
    // Set before the data set is handed over, so that the column mapping is in place whenever the
    // store starts to read rows.
    store.EventMappings = AppointmentEventMappings();
    store.SetEventsDataSet(&dataModule.Appointments);
    store.SetResourcesDataSet(&dataModule.Resources, QStringLiteral("ResourceID"));
}

// Phone numbers and phone types are paired by their final digit: tel_private fills Phone1 and
// CONST_TEL_PRIVATE fills PhoneType1, up to mobile and CONST_MOBILE at 5. Moving one without the
// other would show a number under the wrong type. The extra true on time_stamp marks it read only.
QList<TVpContactMapping> PersonContactMappings()
{
    using F = TVpContactField;
    return {{QStringLiteral("id"), F::RecordID},
            {QStringLiteral("ResourceID"), F::ResourceID},
            {QStringLiteral("lastname"), F::LastName},
            {QStringLiteral("firstname"), F::FirstName},
            {QStringLiteral("birthday"), F::Birthdate},
            {QStringLiteral("prefix"), F::Prefix},
            {QStringLiteral("title"), F::Title},
            {QStringLiteral("email"), F::EMail},
            {QStringLiteral("address"), F::Address},
            {QStringLiteral("city"), F::City},
            {QStringLiteral("state"), F::State},
            {QStringLiteral("zip"), F::Zip},
            {QStringLiteral("country"), F::Country},
            {QStringLiteral("note"), F::Note},
            {QStringLiteral("tel_private"), F::Phone1},
            {QStringLiteral("fax_private"), F::Phone2},
            {QStringLiteral("tel_work"), F::Phone3},
            {QStringLiteral("fax_work"), F::Phone4},
            {QStringLiteral("mobile"), F::Phone5},
            {QStringLiteral("CONST_TEL_PRIVATE"), F::PhoneType1},
            {QStringLiteral("CONST_FAX_PRIVAT"), F::PhoneType2},
            {QStringLiteral("CONST_TEL_WORK"), F::PhoneType3},
            {QStringLiteral("CONST_FAX_WORK"), F::PhoneType4},
            {QStringLiteral("CONST_MOBILE"), F::PhoneType5},
            {QStringLiteral("initials"), F::Custom1},
            {QStringLiteral("website"), F::Custom2},
            {QStringLiteral("time_stamp"), F::Custom3, true},
            {QStringLiteral("persontype_id"), F::Custom4},
            {QStringLiteral("EmployeeCategory"), F::Category}};
}

std::optional<QString> SpecialistName(const TDataSet &specialists, int id)
{
    const QVariant first = specialists.Lookup(QStringLiteral("id"), id, QStringLiteral("firstname"));
    const QVariant last = specialists.Lookup(QStringLiteral("id"), id, QStringLiteral("lastname"));
    // One name is enough to count as found. A row with both names null gives nothing, just like an
    // id that is not there.
    if (last.isNull() && first.isNull())
        return std::nullopt;
    QStringList name{first.toString(), last.toString()};
    // Drops an empty part before joining, so a specialist with only the last name "Berg" gives
    // "Berg" without a leading blank.
    name.removeAll(QString());
    return name.join(QLatin1Char(' '));
}

void NarrowToSpecialist(QString &condition, QVariantList &values, int specialistId)
{
    // The brackets keep an OR inside the old condition from escaping the new test: "a OR b"
    // becomes "(a OR b) AND (employee_id = ?)". The new placeholder stands last, so its value has
    // to be appended last as well.
    condition = QStringLiteral("(%1) AND (employee_id = ?)").arg(condition);
    values.append(specialistId);
}

QList<TVpLane> SpecialistLanes(const TDataModule1 &dataModule)
{
    const TDataSet &specialists = dataModule.Hairdressers;
    const int id = specialists.FieldIndex(QStringLiteral("id"));
    const int name = specialists.FieldIndex(QStringLiteral("full_name"));
    QList<TVpLane> lanes;
    for (int row = 0; row < specialists.RecordCount(); ++row) {
        const QVariant key = specialists.Value(row, id);
        // The colour category is kept in a separate data set, found by the specialist's id. A
        // specialist without one still gets a lane, with -1 in place of a category.
        const QVariant category = dataModule.EmployeeInfo.Lookup(QStringLiteral("employee_id"), key,
                                                                 QStringLiteral("category"));
        lanes.append({key.toString(), specialists.Value(row, name).toString().trimmed(),
                      category.isNull() ? -1 : category.toInt()});
    }
    return lanes;
}
