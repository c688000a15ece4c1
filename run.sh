#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Veltrano and starts it. The salon's
# database lives in ~/.local/share/Veltrano/ (the program makes it on its
# first start), so removing build/ never removes the salon.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
scripts/build.sh build/release Release -DVELTRANO_BUILD_TESTS=OFF -DVELTRANO_BUILD_BENCH=OFF

# Earlier versions kept it beside the program: move it (with its journal and
# kept copies) to the data folder once, unless one is already there or the
# settings name it by its path.
old=build/release/bin/dbvt.db
data=${XDG_DATA_HOME:-$HOME/.local/share}/Veltrano
settings=${VELTRANO_MACHINE_SETTINGS:-${XDG_CONFIG_HOME:-$HOME/.config}/Orvane/Veltrano.ini}
if [ -f "$old" ] && [ ! -e "$data/dbvt.db" ] \
    && ! grep -qsF "$PWD/$old" "$settings"; then
    mkdir -p "$data"
    chmod 700 "$data"
    mv -n "$old"* "$data"/
    echo "The salon's database moved from $old to $data/dbvt.db."
fi
exec build/release/bin/veltrano "$@"
