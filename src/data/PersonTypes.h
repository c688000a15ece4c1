// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kinds of person in the person table (its persontype_id column).
inline constexpr int SpecialistType = 1;
inline constexpr int ClientType = 2;
