#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pg-test-server.sh start|stop FOLDER: a throwaway PostgreSQL server for the
# tests, data and Unix socket in FOLDER, no TCP port. Started by root it runs
# as the postgres account (the server refuses root). Without the server
# binaries it leaves a note in FOLDER, and the server tests skip.
set -euo pipefail
command=${1:-}; folder=${2:-}
if [ -z "$command" ] || [ -z "$folder" ]; then
    echo "usage: $0 start|stop FOLDER" >&2
    exit 1
fi

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)

as_server() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop() {
    if [ -n "$bindir" ] && [ -f "$folder/data/postmaster.pid" ]; then
        as_server "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null || true
    fi
    rm -rf "$folder"
}

case $command in
start)
    stop
    mkdir -p "$folder"
    if [ -z "$bindir" ] || [ ! -x "$bindir/pg_ctl" ]; then
        echo "PostgreSQL server binaries (initdb, pg_ctl) are not installed." | tee "$folder/absent"
        exit 0
    fi
    [ "$(id -u)" -eq 0 ] && chown postgres "$folder"
    as_server "$bindir/initdb" -D "$folder/data" -U veltrano -A trust -E UTF8 --locale=C.UTF-8 --no-sync \
        >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
    as_server "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
        -o "-k $folder -c listen_addresses= -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null || { cat "$folder/server.log" >&2; exit 1; }
    echo "PostgreSQL test server on socket folder $folder"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop FOLDER" >&2
    exit 1
    ;;
esac
