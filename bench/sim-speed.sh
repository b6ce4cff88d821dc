#!/usr/bin/env bash
# Headless speed: game seconds tobrix-sim plays per CPU second (user + system),
# on bench/sim-speed.sim, best and median of several runs.
#
#   bash bench/sim-speed.sh [BUILD_DIR] [RUNS]     # default build, 5 runs
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
sim="$build/apps/tobrix-sim/tobrix-sim"
script=bench/sim-speed.sim
[ -x "$sim" ] || { echo "sim-speed: no $sim (cmake --build $build --target tobrix-sim)" >&2; exit 1; }

# Game time the script covers: its waits, and one frame per tap.
game=$(awk '$1 == "wait" { s += $2 } $1 == "tap" { s += 1 / 60 } $1 == "frames" { s += $2 / 60 }
            END { printf "%.2f", s }' "$script")
speeds=()
for _ in $(seq "$runs"); do
    cpu=$({ /usr/bin/time -f "%U %S" "$sim" --seed 7 "$script" >/dev/null; } 2>&1 | tail -n1 | awk '{ print $1 + $2 }')
    speeds+=("$(awk -v g="$game" -v c="$cpu" 'BEGIN { printf "%.0f", (c > 0 ? g / c : 0) }')")
done
sorted=$(printf '%s\n' "${speeds[@]}" | sort -n)
best=$(echo "$sorted" | tail -n1)
median=$(echo "$sorted" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "headless speed: ${game} game seconds per run; best ${best}x, median ${median}x real time over ${runs} runs"
