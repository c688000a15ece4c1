// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AppointmentValues.h"

#include "planner/VpEvent.h"

namespace {

// Converts between a planner event's loosely typed user fields and typed, optional appointment
// values, and maps database columns to those fields. The mapping, FromEvent and ToEvent all take a
// role's slot from UserFieldOf, so they agree on where each value lies. A number that cannot be
// read becomes an empty optional, and an empty optional is written back as an invalid QVariant.
TVpEventField EventField(TAppointmentRole role)
{
    // Relies on the UserField enumerators following one another without gaps from UserField0, so
    // that slot 2 lands two past it.
    return TVpEventField(int(TVpEventField::UserField0) + UserFieldOf(role));
}

std::optional<int> WholeNumber(const TVpEvent &event, TAppointmentRole role)
{
    bool ok = false;
    const int value = event.UserField(UserFieldOf(role)).toInt(&ok);
    // Without ok, an unreadable field would look like 0; this way a real 0 stays a value and the
    // other is empty.
    return ok ? std::optional(value) : std::nullopt;
}

template <typename T>
void Put(TVpEvent &event, TAppointmentRole role, const std::optional<T> &value)
{
    event.SetUserValue(UserFieldOf(role), value ? QVariant(*value) : QVariant());
}

} // namespace

QList<TVpFieldMapping> AppointmentUserFieldMappings()
{
    using R = TAppointmentRole;
    return {
        {QStringLiteral("client_id"), EventField(R::Client)},
        {QStringLiteral("employee_id"), EventField(R::Specialist)},
        {QStringLiteral("treatment_id"), EventField(R::Treatment)},
        {QStringLiteral("duration"), EventField(R::Duration)},
        {QStringLiteral("time_stamp"), EventField(R::TimeStamp), true},
        {QStringLiteral("price"), EventField(R::Price)},
    };
}

TAppointmentValues TAppointmentValues::FromEvent(const TVpEvent &event)
{
    using R = TAppointmentRole;
    TAppointmentValues values;
    values.client = WholeNumber(event, R::Client);
    values.specialist = WholeNumber(event, R::Specialist);
    values.treatment = WholeNumber(event, R::Treatment);
    values.duration = WholeNumber(event, R::Duration);
    bool ok = false;
    const double price = event.UserField(UserFieldOf(R::Price)).toDouble(&ok);
    if (ok)
        values.price = price;
    values.timeStamp = event.UserField(UserFieldOf(R::TimeStamp));
    return values;
}

// Writes every value except timeStamp, so the event keeps its own time stamp. Empty values
// overwrite too, so start from FromEvent when only one is to change.
void TAppointmentValues::ToEvent(TVpEvent &event) const
{
    using R = TAppointmentRole;
    Put(event, R::Client, client);
    Put(event, R::Specialist, specialist);
    Put(event, R::Treatment, treatment);
    Put(event, R::Duration, duration);
    Put(event, R::Price, price);
}
