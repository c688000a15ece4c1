// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "planner/VpDayPainter.h"
#include "planner/VpFlexDataStore.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class TDataModule1;
class TDataSet;

// The planner's view of the appointment table: which column fills which
// event field. The time stamp is read only: set by the record rules, read
// back after an insert, never written by the planner.
QList<TVpFieldMapping> AppointmentEventMappings();

// The planner's view of the person table: which column fills which contact
// field. The time stamp is read only, like the appointments'.
QList<TVpContactMapping> PersonContactMappings();

// Binds the planner's data store to the data module's Appointments and
// Resources data sets.
void BindPlannerDataStore(TVpFlexDataStore &store, TDataModule1 &dataModule);

// One planner lane per specialist, in the specialists' order: keyed by id
// (the appointment's employee_id, its specialist user field), titled by
// name, in the specialist's colour.
QList<TVpLane> SpecialistLanes(const TDataModule1 &dataModule);

// A specialist's first and last name joined by a blank; nothing when the
// specialists hold no one with that id.
std::optional<QString> SpecialistName(const TDataSet &specialists, int id);

// Narrows the appointment condition the store would use (and its bound
// values) to one specialist's appointments.
void NarrowToSpecialist(QString &condition, QVariantList &values, int specialistId);
