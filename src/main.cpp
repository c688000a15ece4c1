// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/Application.h"

// Hands the command line on and returns RunVeltrano's exit code.
int main(int argc, char **argv)
{
    return RunVeltrano(argc, argv);
}
