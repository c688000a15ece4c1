// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/MemoryReuse.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // A few times the rows of a busy salon's planner window.
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
}
