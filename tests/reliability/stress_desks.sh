#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# stress_desks.sh TOOL SECONDS [PGHOST]: three "TOOL stress" processes at once
# on one salon database for SECONDS, as three desks would, then a check of
# each one's log. Every change must be stored (a refusal such as "database is
# locked" reaching a user fails), and each check must be clean: every
# acknowledged change present, none twice, card points as the rules give,
# database intact. On a SQLite file, and with PGHOST (the test server's socket
# folder) also on a database of that server.
set -euo pipefail
tool=$1
seconds=$2
pghost=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

desks() {
    local db=$1 name=$2
    "$tool" create "$db" --demo >/dev/null
    local pids=()
    for desk in 1 2 3; do
        "$tool" stress "$db" --seconds "$seconds" --log "$work/$name$desk.log" \
            >"$work/$name$desk.out" 2>&1 &
        pids+=($!)
    done
    local failed=0
    for desk in 1 2 3; do
        if ! wait "${pids[desk - 1]}"; then
            echo "$name desk $desk: not every change was stored:"
            cat "$work/$name$desk.out"
            grep '^fail' "$work/$name$desk.log" || true
            failed=1
        fi
    done
    for desk in 1 2 3; do
        if ! "$tool" stress "$db" --check --log "$work/$name$desk.log" >"$work/check.out" 2>&1; then
            echo "$name desk $desk: the check failed:"
            cat "$work/check.out"
            failed=1
        else
            echo "$name desk $desk: $(cat "$work/check.out")"
        fi
    done
    return $failed
}

status=0
desks "$work/salon.db" sqlite || status=1

if [ -n "$pghost" ]; then
    if [ -f "$pghost/absent" ]; then
        echo "PostgreSQL server binaries are not installed; only the SQLite file was stressed."
    else
        psql=$(command -v psql || ls /usr/lib/postgresql/*/bin/psql | sort -V | tail -n 1)
        database="stress_desks_$$"
        "$psql" -h "$pghost" -U veltrano -d postgres -qc "CREATE DATABASE $database"
        desks "postgresql:///$database?host=$pghost&user=veltrano" postgresql || status=1
        "$psql" -h "$pghost" -U veltrano -d postgres -qc "DROP DATABASE $database WITH (FORCE)"
    fi
fi
exit $status
