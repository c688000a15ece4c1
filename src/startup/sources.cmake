# SPDX-License-Identifier: GPL-3.0-or-later
# The composition root: start-up checks, the single-instance lock and the
# program's start, which puts the layers below together.
target_sources(veltrano_startup PRIVATE
    startup/Application.cpp startup/Application.h
    startup/AutoBackupService.cpp startup/AutoBackupService.h
    startup/MemoryReuse.cpp startup/MemoryReuse.h
    startup/SingleInstance.cpp startup/SingleInstance.h
    startup/StartupChecks.cpp startup/StartupChecks.h)
