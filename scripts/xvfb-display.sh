# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that drive the program on a virtual screen
# (check-package.sh, take-screenshots.sh):
#   pids                        the processes to end when the script ends
#   stop_started                ends them
#   start_display FOLDER        Xvfb on a free display (its number is written
#                               to FOLDER/display); sets display=:N
#   wait_window PATTERN SECONDS the id of a visible window so named

pids=()

stop_started() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}

# Xvfb names the display it took.
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$1/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
    [ -s "$1/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    display=:$(cat "$1/display")
}

# Polled: a search over windows that come and go (splash, message box) can
# fail on one that vanished under it.
wait_window() {
    local id
    for _ in $(seq $(($2 * 4))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.25
    done
    return 1
}
