#!/usr/bin/env bash
# Start-up of the desktop player: wall time from launching `tobrix` to its
# first frame on screen (the line "DesktopPlatform: first frame shown"),
# best and median of several launches. Uses $DISPLAY, else a private Xvfb.
#
#   bash bench/first-frame.sh [BUILD_DIR] [RUNS]     # default build, 9 runs
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-9}
player="$build/apps/tobrix/tobrix"
[ -x "$player" ] || { echo "first-frame: no $player (cmake --build $build --target tobrix)" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
if [ -z "${DISPLAY:-}" ]; then
    Xvfb :93 -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=:93
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
echo "frames 1" >"$work/one.sim"

times=()
for _ in $(seq "$runs"); do
    start=$EPOCHREALTIME
    shown=""
    while IFS= read -r line; do
        if [ -z "$shown" ] && [ "$line" = "DesktopPlatform: first frame shown" ]; then shown=$EPOCHREALTIME; fi
    done < <("$player" --seed 1 --data "$work/data" --script "$work/one.sim" 2>/dev/null)
    [ -n "$shown" ] || { echo "first-frame: the player showed no frame" >&2; exit 1; }
    times+=("$(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "first frame of tobrix: best $(echo "$sorted" | head -n1) ms, median $(echo "$sorted" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }') ms over ${runs} launches"
