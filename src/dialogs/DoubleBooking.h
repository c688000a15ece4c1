// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QVariant>

class TDataModule1;

// Asks first when booking specialistId over [start, end) would overlap
// another stored appointment of that specialist (appointmentId is the one
// being booked): true to go on, which is also the answer when there is no
// specialist or no overlap. A database error is shown and counts as No.
bool MayBook(TDataModule1 &data, const QVariant &specialistId, const QDateTime &start,
             const QDateTime &end, int appointmentId);
