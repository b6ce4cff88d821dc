#!/usr/bin/env bash
# Soak run (not part of the tests): thousands of games back to back in one
# process, endless and short, with pause, background and the back key; prints
# games per second and memory at the start, the end and the peak.
#   bash tools/soak.sh [GAMES [SHORT_EVERY]]      (defaults: 2000 games, every 10th short)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target soak
"$build/bench/soak" "$@"
