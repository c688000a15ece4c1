// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Has the C library keep a few megabytes of freed memory for the program's
// next use instead of handing them back to the system at once. A planner
// reload frees the rows of the last reading as it makes new ones; handed
// back each time, the pages of the next reading were faulted in again one
// by one, which took longer than reading them from the database.
void KeepFreedMemoryForReuse();
