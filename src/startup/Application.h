// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program: start-up checks, the single-instance test, the long-lived
// objects and the event loop. Returns the process exit code.
int RunVeltrano(int argc, char **argv);
