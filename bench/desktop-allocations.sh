#!/usr/bin/env bash
# Heap allocations in our code per steady frame of the desktop player (and of
# tobrix-sim beside it), counted by the allocation counter preloaded into the
# program (allocation_counter_preload): each plays the same lead-in into an
# endless game, then either frames left alone or a drag across empty ground
# (a finger moving every frame, touching no treat), once for ten seconds and
# once for twenty; the difference, per frame, is what a steady frame costs
# (the scripts have the same lines, so reading them costs the same).
# Uses $DISPLAY, else a private Xvfb; the sound device is SDL's dummy.
# With TRACE=1 it also prints the call stacks that the longer drags allocate
# from more often (bench/allocation-stacks.py over the counter's traces).
#
#   bash bench/desktop-allocations.sh [BUILD_DIR]     # default build
#   TRACE=1 bash bench/desktop-allocations.sh build-release
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
player="$build/apps/tobrix/tobrix"
sim="$build/apps/tobrix-sim/tobrix-sim"
counter="$build/bench/liballocation_counter_preload.so"
for file in "$player" "$sim" "$counter"; do
    [ -e "$file" ] || {
        echo "desktop-allocations: no $file (cmake --build $build --target tobrix tobrix-sim allocation_counter_preload)" >&2
        exit 1
    }
done
work=$(mktemp -d)
xvfb=""  # set by bench/xvfb.sh when it starts one
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
. bench/xvfb.sh 92
export SDL_AUDIODRIVER=dummy
frames=600
printf 'frames 2\ntap 160 130\nwait 0.5\ntap 160 180\nwait 0.5\ntap 160 90\nwait 6\n' >"$work/lead-in.sim"
for kind in short long; do
    n=$([ $kind = short ] && echo "$frames" || echo $((2 * frames)))
    { cat "$work/lead-in.sim"; echo "frames $n"; } >"$work/idle-$kind.sim"
    { cat "$work/lead-in.sim"; echo "drag 40 420 40 300 $((n / 60))"; } >"$work/drag-$kind.sim"
done

# Our allocations over a whole run of "$@" (traced into $work/$trace when TRACE=1).
trace=""
ours() {
    local traced=()
    [ "${TRACE:-}" = 1 ] && [ -n "$trace" ] && traced=(ALLOCATION_TRACE="$work/$trace")
    env "${traced[@]}" LD_PRELOAD="$(realpath "$counter")" "$@" 2>&1 >/dev/null |
        sed -n 's/^allocations: ours \([0-9]*\) .*/\1/p'
}
per_frame() { awk -v a="$1" -v b="$2" -v n="$frames" 'BEGIN { printf "%.3f", (b - a) / n }'; }

echo "allocations in our code per steady frame (goal 0), over $frames frames:"
for program in player sim; do
    if [ $program = player ]; then
        run=("$player" --seed 1 --data "$work/data-$program")
        name="tobrix (desktop, scripted)"
    else
        run=("$sim" --seed 1)
        name="tobrix-sim (headless, every record on)"
    fi
    idle=$(per_frame "$(ours "${run[@]}" --script "$work/idle-short.sim")" \
        "$(ours "${run[@]}" --script "$work/idle-long.sim")")
    trace=$program-drag-short.trace
    short=$(ours "${run[@]}" --script "$work/drag-short.sim")
    trace=$program-drag-long.trace
    long=$(ours "${run[@]}" --script "$work/drag-long.sim")
    trace=""
    drag=$(per_frame "$short" "$long")
    printf '  %-40s left alone %s, dragging %s\n' "$name" "$idle" "$drag"
done
if [ "${TRACE:-}" = 1 ]; then
    for program in player sim; do
        echo
        echo "$program, dragging twice as long:"
        python3 bench/allocation-stacks.py "$work/$program-drag-short.trace" "$work/$program-drag-long.trace"
    done
fi
