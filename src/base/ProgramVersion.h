// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program version recorded in the machine store.
inline constexpr const char *ProgramVersion = "1.3";
