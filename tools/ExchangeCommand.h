// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// veltrano-db export ... and import ...: clients and specialists as CSV or
// vCard, appointments as iCalendar. Exit codes as in ToolOutput.h.
int RunExchangeCommand(int argc, char *argv[]);
