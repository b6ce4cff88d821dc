#!/usr/bin/env bash
# Builds the desktop player and opens the game in a window.
# Extra arguments go to tobrix (e.g. --fullscreen, --size 480x720).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tobrix -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "play.sh: to play headless, run tobrix-sim (see README), e.g.:" >&2
  echo "  cmake --build $build --target tobrix-sim && $build/apps/tobrix-sim/tobrix-sim" >&2
  exit 1
fi
exec "$build/apps/tobrix/tobrix" "$@"
