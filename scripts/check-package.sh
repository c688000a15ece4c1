#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-package.sh [build folder]: builds the Debian package in a release
# build folder (build/package by default), checks it with lintian, the
# desktop entry with desktop-file-validate and the metainfo with appstreamcli,
# then unpacks it into a temporary root and starts the unpacked program under
# Xvfb with an empty home: its database must appear in that home's
# .local/share/Veltrano/, owner-only, and its main window must show.
# Every wait has a time limit, so a program that hangs fails the check.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/package}
app_id=nl.orvane.Veltrano

# An existing folder (test.sh passes its plain build) is used as it is
# configured; only what the package holds is built.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ ! -f "$folder/CMakeCache.txt" ]; then
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVELTRANO_BUILD_TESTS=OFF -DVELTRANO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$folder" --parallel "$(nproc)" --target veltrano veltrano-db veltrano_install_data
rm -f "$folder"/veltrano_*.deb
(cd "$folder" && timeout 600 cpack -G DEB >/dev/null)
deb=$(echo "$folder"/veltrano_*.deb)
echo "Package: $deb"
dpkg-deb --field "$deb" Depends Recommends

timeout 600 lintian --fail-on error --tag-display-limit 0 "$deb"
desktop-file-validate "packaging/linux/$app_id.desktop"
appstreamcli validate --no-net "packaging/linux/$app_id.metainfo.xml"

. scripts/xvfb-display.sh
root=$(mktemp -d)
cleanup() {
    stop_started
    rm -rf "$root"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$root/unpacked"
mkdir -p "$root/home" "$root/runtime"
chmod 700 "$root/runtime"

start_display "$root"

run() {
    env -i PATH="$PATH" HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime" DISPLAY="$display" \
        LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$@"
}
run openbox >/dev/null 2>&1 &
pids+=($!)
run timeout 120 "$root/unpacked/usr/bin/veltrano" >"$root/veltrano.log" 2>&1 &
program=$!
pids+=($program)

database="$root/home/.local/share/Veltrano/dbvt.db"
# The first start makes the database, says where, and then shows the window.
DISPLAY=$display wait_window '^Veltrano$' 60 >/dev/null \
    || { echo "no first-start message" >&2; cat "$root/veltrano.log" >&2; exit 1; }
[ -f "$database" ] || { echo "no database at $database" >&2; exit 1; }
mode=$(stat -c %a "$database")
[ "$mode" = 600 ] || { echo "database mode is $mode, not 600" >&2; exit 1; }
run xdotool key Return
DISPLAY=$display wait_window '^Veltrano  -' 60 >/dev/null \
    || { echo "the main window did not show" >&2; cat "$root/veltrano.log" >&2; exit 1; }
run import -window root "$folder/unpacked-program.png" 2>/dev/null || true
kill -0 "$program" || { echo "the program ended" >&2; exit 1; }
echo "Unpacked program: database $database (mode $mode), main window shown ($folder/unpacked-program.png)."
