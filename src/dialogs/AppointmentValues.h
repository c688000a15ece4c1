// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpFlexDataStore.h"

#include <QList>
#include <QString>

#include <optional>

class TVpEvent;

// Which user field of a planner event holds which value of an appointment.
enum class TAppointmentRole { Client, Specialist, Treatment, Duration, TimeStamp, Price };

constexpr int UserFieldOf(TAppointmentRole role)
{
    return int(role);
}

// The appointment table's columns behind the user fields. The time stamp is
// read only: set by the record rules, read back after an insert.
QList<TVpFieldMapping> AppointmentUserFieldMappings();

// An appointment's own values, as numbers, that the planner event keeps as
// text in its user fields.
struct TAppointmentValues
{
    std::optional<int> client;
    std::optional<int> specialist;
    std::optional<int> treatment;
    std::optional<int> duration;  // minutes
    std::optional<double> price;
    QString timeStamp;

    // A field that holds no number reads as none.
    static TAppointmentValues FromEvent(const TVpEvent &event);
    // Everything but the time stamp, which only the record rules set.
    void ToEvent(TVpEvent &event) const;

    bool operator==(const TAppointmentValues &) const = default;
};
