#!/usr/bin/env bash
# Board reads under load: the top 100 of a board with PLAYERS players (100,000),
# read by wrk over keep-alive connections, on SQLite and on PostgreSQL (a
# throw-away server, tests/board/postgresql.sh); requests per second and p99.
# Each twice: without rate limits, and with the default ones behind a proxy,
# every request from another of 65,536 addresses (board-reads-addresses.lua),
# so that each read passes the per-address limit shared through the database.
#
#   bash bench/board-reads.sh [BUILD_DIR] [PLAYERS] [SECONDS]
#
# Build first: cmake --build BUILD_DIR --target tobrix-board board_fill
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
players=${2:-100000}
seconds=${3:-10}
board="$build/apps/tobrix-board/tobrix-board"
fill="$build/bench/board_fill"
for program in "$board" "$fill"; do
    [ -x "$program" ] || { echo "board-reads: no $program (cmake --build $build --target tobrix-board board_fill)" >&2; exit 1; }
done
command -v wrk >/dev/null || { echo "board-reads: wrk is missing (Debian's wrk)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tobrix-board-bench-XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -f "$work/postgresql.state" ] && bash tests/board/postgresql.sh stop "$work/postgresql.state"
    rm -rf "$work"
}
trap cleanup EXIT

# Starts a board with the given options; its port in $port. (Not in a
# command substitution: the board must be a child of this shell, so that the
# cleanup stops it.)
start_board() {
    local log=$1
    shift
    "$board" --port 0 --threads "${THREADS:-32}" "$@" >"$log.out" 2>"$log.err" &
    pids+=($!)
    for _ in $(seq 600); do
        grep -q listening "$log.out" 2>/dev/null && break
        sleep 0.05
    done
    port=$(sed -n 's/.*:\([0-9]*\)\/$/\1/p' "$log.out")
}

# wrk against the board on $port: NAME, then wrk's own options.
measure() {
    local name=$1
    shift
    local path="/api/v1/boards/endless?limit=100"
    wrk -t "${WRK_THREADS:-4}" -c "${CONNECTIONS:-32}" -d "${seconds}s" --latency "$@" "http://127.0.0.1:$port$path" \
        >"$work/$name.wrk"
    local rate p99 refused
    rate=$(awk '/Requests\/sec/ { print $2 }' "$work/$name.wrk")
    p99=$(awk '$1 == "99%" { print $2 }' "$work/$name.wrk")
    refused=$(awk '/Non-2xx/ { print $5 }' "$work/$name.wrk")
    echo "$name: top 100 of $players players: $rate requests/s, p99 $p99, ${refused:-0} not 200" \
        "(wrk, ${CONNECTIONS:-32} connections, ${seconds} s)"
}

read_board() {
    local name=$1 url=$2
    local started=$SECONDS
    "$fill" "$url" "$players"
    echo "$name: $players players filled in $((SECONDS - started)) s"
    start_board "$work/$name" --db "$url" --reads-per-minute 0
    curl -sf "http://127.0.0.1:$port/api/v1/boards/endless?limit=100" -o "$work/$name.json"
    echo "$name: $(head -c 120 "$work/$name.json")..."
    measure "$name"
    start_board "$work/$name-limited" --db "$url" --behind-proxy
    measure "$name-limited" -s bench/board-reads-addresses.lua
}

read_board sqlite "sqlite:$work/board.sqlite3"
bash tests/board/postgresql.sh start "$work/postgresql.state"
if [ "$(head -1 "$work/postgresql.state")" = skip ]; then
    echo "postgresql: $(sed -n 2p "$work/postgresql.state"); not measured"
else
    read_board postgresql "$(head -1 "$work/postgresql.state")"
fi
