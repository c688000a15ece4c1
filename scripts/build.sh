#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh <preset> [cmake options...]: configures a build of CMakePresets.json
# (test: the plain build in build/test; sanitize: build/sanitize) and builds it.
# build.sh <folder> <build type> [cmake options...]: the same for a folder of
# your own. Configures when the folder is new or options are given.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $1 == */* ]]; then
    folder=$1; configure=(-S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2"); shift 2
else
    folder=build/$1; configure=(--preset "$1"); shift
fi
# Paths relative to the checkout, so a second checkout or build folder reuses
# the compiler cache instead of compiling everything again.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ ! -f "$folder/CMakeCache.txt" ] || [ $# -gt 0 ]; then
    cmake "${configure[@]}" "$@" >/dev/null
fi
cmake --build "$folder" --parallel "$(nproc)"
