#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# take-screenshots.sh [build folder] [output folder]: starts the real program
# (from build/release by default) under Xvfb on a fresh demonstration salon
# and takes the README's pictures into docs/screenshots/: the planner with a
# column per specialist, the client cards, the help window, and a printed day
# sheet (the first page of the daily schedule, drawn by the print code).
# Run it again whenever the look changes. Needs xvfb, openbox, xdotool,
# imagemagick and poppler-utils (scripts/install-deps.sh test).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-docs/screenshots}
mkdir -p "$out"

. scripts/xvfb-display.sh
work=$(mktemp -d)
cleanup() {
    stop_started
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

"$build/bin/veltrano-db" create "$work/demo.db" --demo >/dev/null
cat >"$work/Veltrano.ini" <<INI
[Veltrano]
DBFILE=$work/demo.db
LANGUAGE=E
VERSION=1.3
APPDAYS=1
EMPCOLS=1
INI

start_display "$work"
export DISPLAY=$display
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" VELTRANO_MACHINE_SETTINGS="$work/Veltrano.ini" VELTRANO_RUNTIME_DIR="$work/runtime"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
pids+=($!)
timeout 300 "$build/bin/veltrano" >"$work/veltrano.log" 2>&1 &
pids+=($!)

main=$(wait_window '^Veltrano  -' 60) \
    || { echo "the main window did not show" >&2; cat "$work/veltrano.log" >&2; exit 1; }
xdotool windowactivate --sync "$main" windowmove --sync "$main" 0 0 windowsize --sync "$main" 1280 800
sleep 2

shoot() {  # shoot <window id> <file>
    sleep 1
    import -window "$1" -frame "$out/$2"
    echo "$out/$2"
}

shoot "$main" planner.png

# View > Clients.
xdotool key --window "$main" alt+v Down Return
shoot "$main" client-cards.png

# Help > Help topics, then a topic of the manual.
xdotool key --window "$main" alt+v Up Return F1
help=$(wait_window '^Help$' 30)
xdotool windowmove --sync "$help" 800 0
xdotool mousemove --window "$help" 40 232 click 1
shoot "$help" help.png

# The printed day sheet: tomorrow in the demo salon, as the print code draws it.
day=$(date -d tomorrow +%F)
"$build/bin/veltrano-db" report schedule "$work/demo.db" --format daily --from "$day" --to "$day" \
    --pdf "$work/day.pdf" >/dev/null
pdftoppm -png -r 70 -f 1 -l 1 -singlefile "$work/day.pdf" "$out/day-sheet"
echo "$out/day-sheet.png"
