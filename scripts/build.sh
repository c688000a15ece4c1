#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh <folder> <build type> [cmake options...]: configures (once) and builds.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1; type=$2; shift 2
# Paths relative to the checkout, so a second checkout or build folder reuses
# the compiler cache instead of compiling everything again.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ ! -f "$folder/CMakeCache.txt" ]; then
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
fi
cmake --build "$folder" --parallel "$(nproc)"
