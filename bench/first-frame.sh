#!/usr/bin/env bash
# Start-up against the platform's floor, best and median of several launches:
#  - the desktop player: wall time from launching `tobrix` to its first frame
#    on screen (the line "DesktopPlatform: first frame shown"), beside
#    window_floor, which opens a window of the same size with a GLES2 context
#    through the same EGL path, clears it and swaps once;
#  - tobrix-sim: wall time from launch to exit of a run whose only command is
#    `shot FILE`, beside offscreen_floor, which makes the same surfaceless EGL
#    context, clears it and writes a PNG of the same size.
# Uses $DISPLAY, else a private Xvfb (the tobrix-sim half needs no display).
#
# Mesa keeps the machine code it compiles for shaders in an on-disk cache,
# which makes a second launch much faster than the very first. Every launch
# here gets a cache folder of the bench's own: "warm" (the default) fills it
# with one untimed launch of each program first, as on a machine that has
# run them before; "cold" gives each launch a new empty folder, as on a
# fresh machine or after a driver update.
#
#   bash bench/first-frame.sh [BUILD_DIR] [RUNS] [warm|cold]   # default build, 9 runs, warm
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-9}
cache=${3:-warm}
[ "$cache" = warm ] || [ "$cache" = cold ] || {
    echo "first-frame: the shader cache is warm or cold, not $cache" >&2
    exit 2
}
player="$build/apps/tobrix/tobrix"
sim="$build/apps/tobrix-sim/tobrix-sim"
window_floor="$build/bench/window_floor"
offscreen_floor="$build/bench/offscreen_floor"
for program in "$player" "$sim" "$window_floor" "$offscreen_floor"; do
    [ -x "$program" ] || {
        echo "first-frame: no $program (cmake --build $build --target tobrix tobrix-sim window_floor offscreen_floor)" >&2
        exit 1
    }
done
work=$(mktemp -d)
xvfb=""  # set by bench/xvfb.sh when it starts one
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
. bench/xvfb.sh 93
echo "frames 1" >"$work/one.sim"
echo "shot $work/shot.png" >"$work/shot.sim"

# The shader cache of the next launch: the shared warm one, or a new empty one.
launches=0
use_cache() {
    if [ "$cache" = warm ]; then
        export MESA_SHADER_CACHE_DIR="$work/shader-cache"
    else
        launches=$((launches + 1))
        export MESA_SHADER_CACHE_DIR="$work/shader-cache-$launches"
    fi
}

# Milliseconds from launching "$@" to its line $line (or, with line "", to its exit).
line=""
time_to_line() {
    local start shown="" output
    start=$EPOCHREALTIME
    while IFS= read -r output; do
        if [ -z "$shown" ] && [ -n "$line" ] && [ "$output" = "$line" ]; then shown=$EPOCHREALTIME; fi
    done < <("$@" 2>/dev/null)
    if [ -z "$line" ]; then
        shown=$EPOCHREALTIME
        wait $! || { echo "first-frame: $1 failed" >&2; exit 1; }
    fi
    [ -n "$shown" ] || { echo "first-frame: $1 showed no frame" >&2; exit 1; }
    awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}

# Launches alternate between the programs and their floors, so all see the same load.
declare -A times
measure() {
    local name=$1
    shift
    use_cache  # here, not in the subshell below, so that the count of launches goes on
    times[$name]+="$(time_to_line "$@") "
}
best() { printf '%s\n' ${times[$1]} | sort -n | head -n1; }
median() { printf '%s\n' ${times[$1]} | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
report() {
    local name=$1 label=$2
    printf '%-34s best %6.1f ms, median %6.1f ms\n' "$label" "$(best "$name")" "$(median "$name")"
}
above() {
    awk -v a="$(median "$1")" -v b="$(median "$2")" \
        'BEGIN { printf "  above the floor: %+.1f ms (median), %.2fx\n", a - b, (b > 0 ? a / b : 0) }'
}

use_cache
size=$("$player" --seed 1 --data "$work/data" --script "$work/one.sim" 2>/dev/null |
    sed -n 's/^DesktopPlatform: window \([0-9]*x[0-9]*\) .*/\1/p' | head -n1)
size=${size:-480x720}
if [ "$cache" = warm ]; then  # the window's floor and the offscreen pair fill the cache too
    "$window_floor" "$size" >/dev/null 2>&1
    "$sim" --seed 1 --script "$work/shot.sim" >/dev/null 2>&1
    "$offscreen_floor" "$work/floor.png" 320x480 >/dev/null 2>&1
fi
launch() {
    case $1 in
        tobrix) line="DesktopPlatform: first frame shown" measure tobrix "$player" --seed 1 --data "$work/data" --script "$work/one.sim" ;;
        window) line="floor: first frame shown" measure window "$window_floor" "$size" ;;
        sim) line="" measure sim "$sim" --seed 1 --script "$work/shot.sim" ;;
        offscreen) line="" measure offscreen "$offscreen_floor" "$work/floor.png" 320x480 ;;
    esac
}
# Each round launches the four in a new order (the same from run to run of
# the bench): a launch right after a heavier one runs slower (the machine is
# still giving its memory back, the X server closing its window), and a
# fixed order would always slow the same ones.
RANDOM=1
for _ in $(seq "$runs"); do
    order=(tobrix window sim offscreen)
    for ((i = ${#order[@]} - 1; i > 0; i--)); do
        j=$((RANDOM % (i + 1)))
        swap=${order[i]}
        order[i]=${order[j]}
        order[j]=$swap
    done
    for name in "${order[@]}"; do launch "$name"; done
done
echo "start-up over $runs launches each ($size window, 320x480 offscreen, $cache shader cache):"
report tobrix "first frame of tobrix"
report window "  floor: window_floor"
above tobrix window
report sim "first shot of tobrix-sim (to exit)"
report offscreen "  floor: offscreen_floor"
above sim offscreen
