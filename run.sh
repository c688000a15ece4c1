#!/usr/bin/env bash
# Installs what is missing, builds Veltrano and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build/release Release -DVELTRANO_BUILD_TESTS=OFF -DVELTRANO_BUILD_BENCH=OFF
# A fresh install starts with an empty database beside the program.
if [ ! -e build/release/bin/dbvt.db ]; then
    build/release/bin/veltrano-db create build/release/bin/dbvt.db
fi
exec build/release/bin/veltrano "$@"
