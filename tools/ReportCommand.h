// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// veltrano-db report KIND DBFILE ... : a printout of the salon database as
// a PDF file, with the pages the program's preview shows. Runs without a
// display. Returns the tool's exit code.
int RunReportCommand(int argc, char *argv[]);
