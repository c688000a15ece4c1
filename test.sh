#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the plain build,
# then the build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

scripts/build.sh build/test RelWithDebInfo
ctest --test-dir build/test --output-on-failure --parallel "$(nproc)"

scripts/build.sh build/sanitize Debug -DVELTRANO_SANITIZE=ON -DVELTRANO_BUILD_BENCH=OFF
ctest --test-dir build/sanitize --output-on-failure --parallel "$(nproc)"
