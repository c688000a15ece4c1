#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test: first the plain build,
# then the Debian package made from that build (checked, unpacked and started),
# then the build with AddressSanitizer and UndefinedBehaviorSanitizer, then
# the parsers of outside text under libFuzzer for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test

scripts/build.sh build/test RelWithDebInfo
ctest --test-dir build/test --output-on-failure --parallel "$(nproc)"

# The package is made from the plain build (stripped), so nothing is built twice.
scripts/check-package.sh build/test

scripts/build.sh build/sanitize Debug -DVELTRANO_SANITIZE=ON -DVELTRANO_BUILD_BENCH=OFF
ctest --test-dir build/sanitize --output-on-failure --parallel "$(nproc)"

# Only the fuzz targets, built with clang (tests/fuzz/CMakeLists.txt).
if [ ! -f build/fuzz/CMakeCache.txt ]; then
    cmake -S tests/fuzz/standalone -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build build/fuzz --parallel "$(nproc)"
ctest --test-dir build/fuzz --output-on-failure
