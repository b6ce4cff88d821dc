#!/usr/bin/env bash
# Verification figures of tobrix-board: game seconds replayed per CPU second
# in one worker (a 60-second short game, best of RUNS), and verified
# 60-second games per second through the HTTP API with the board's workers
# on every core (board_submit_bench; SQLite).
#
#   bash bench/board-verify.sh [BUILD_DIR] [GAMES] [RUNS]
#
# Build first: cmake --build BUILD_DIR --target tobrix-board board_submit_bench
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
games=${2:-600}
runs=${3:-5}
board="$build/apps/tobrix-board/tobrix-board"
submit="$build/bench/board_submit_bench"
for program in "$board" "$submit"; do
    [ -x "$program" ] || { echo "board-verify: no $program" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrix-board-verify-XXXXXX")
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# One worker: 3700 frames of 1/60 s (61.7 game seconds) from launch of the worker to its verdict.
printf 'options --platform android --size 640x960\ngame short 1234 0\nframes 3700\n' >"$work/game.txt"
best=0
for _ in $(seq "$runs"); do
    cpu=$({ /usr/bin/time -f "%U %S" "$board" --verify-worker <"$work/game.txt" >/dev/null; } 2>&1 | tail -n1 |
        awk '{ print $1 + $2 }')
    speed=$(awk -v c="$cpu" 'BEGIN { printf "%.0f", (c > 0 ? 3700 / 60 / c : 0) }')
    [ "$speed" -gt "$best" ] && best=$speed
done
echo "worker: ${best} game seconds per CPU second (best of $runs; the whole worker process, start to verdict)"

cores=$(nproc)
"$board" --db "sqlite:$work/board.sqlite3" --port 0 --workers "$cores" --threads $((cores * 4)) \
    --games-per-minute 0 --tickets-per-minute 0 --player-games-per-minute 0 >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 600); do
    grep -q listening "$work/out" 2>/dev/null && break
    sleep 0.05
done
port=$(sed -n 's/.*:\([0-9]*\)\/$/\1/p' "$work/out")
"$submit" "$port" "$games" $((cores * 2))
echo "($cores cores, $cores workers)"
