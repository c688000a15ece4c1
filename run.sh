#!/usr/bin/env bash
# Installs what is missing, builds Veltrano and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build/release Release -DVELTRANO_BUILD_TESTS=OFF -DVELTRANO_BUILD_BENCH=OFF
exec build/release/bin/veltrano "$@"
