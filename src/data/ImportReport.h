// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/ClientExchange.h"

// What an import does and why, in the current language.

// The field as the person dialog names it.
QString PersonFieldCaption(TPersonField field);

// Why the row is refused, or which fields a merge fills in; empty otherwise.
QString ImportRowReason(const TImportRow &row);

// "12 to add, 3 to merge, 40 already there, 2 refused.", then one line per
// merged or refused row with its number and why.
QString ImportReport(const TImportPlan &plan);
