#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kill_loop.sh TOOL [KILLS]: runs "TOOL stress" on one database, kills it with
# SIGKILL at a random moment, checks the database against the log after
# every kill, and starts it again; KILLS times (30 unless given).
set -euo pipefail
tool=$1
kills=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db=$work/salon.db
log=$work/stress.log
"$tool" create "$db" --demo >/dev/null
: >"$log"

for ((kill = 1; kill <= kills; kill++)); do
    "$tool" stress "$db" --seconds 3600 --log "$log" >/dev/null 2>"$work/stress.err" &
    pid=$!
    # Every other kill lands while the run is changing the database (once
    # its run line is written), the rest anywhere, opening included.
    if ((kill % 2 == 0)); then
        size=$(stat -c %s "$log")
        for ((wait = 0; wait < 600 && $(stat -c %s "$log") == size; wait++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
    fi
    sleep "$(printf '0.%03d' $((RANDOM % 550 + 50)))"
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        echo "stress ended on its own (exit $status) before kill $kill:"
        cat "$work/stress.err"
        exit 1
    fi
    kill -9 "$pid"
    { wait "$pid"; } 2>/dev/null || true
    if ! "$tool" stress "$db" --check --log "$log" >"$work/check.out" 2>&1; then
        echo "check failed after kill $kill:"
        cat "$work/check.out"
        exit 1
    fi
done
echo "$kills kills survived: $(cat "$work/check.out")"
