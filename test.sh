#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test: first the plain build,
# then the Debian package made from that build (checked, unpacked and started),
# then the build with AddressSanitizer and UndefinedBehaviorSanitizer, then
# the parsers of outside text under libFuzzer for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test

# The builds of CMakePresets.json, with every compiler warning an error.
scripts/build.sh test -DVELTRANO_WERROR=ON
ctest --preset test --parallel "$(nproc)"

# The package is made from the plain build (stripped), so nothing is built twice.
scripts/check-package.sh build/test

scripts/build.sh sanitize -DVELTRANO_WERROR=ON
ctest --preset sanitize --parallel "$(nproc)"

# Only the fuzz targets, built with clang (tests/fuzz/CMakeLists.txt).
cmake -S tests/fuzz/standalone -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVELTRANO_WERROR=ON >/dev/null
cmake --build build/fuzz --parallel "$(nproc)"
ctest --test-dir build/fuzz --output-on-failure
