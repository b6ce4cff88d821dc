#!/usr/bin/env bash
# Builds the desktop player and opens the game in a window.
# Extra arguments go to tobrix (e.g. --fullscreen, --size 480x720; --help).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$build" --target tobrix-sim -j"$(nproc)"
  echo "play.sh: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open." >&2
  echo "play.sh: play headless with tobrix-sim instead (see README), e.g. a screenshot of the title:" >&2
  echo "  printf 'frames 10\\nshot title.png\\n' | $build/apps/tobrix-sim/tobrix-sim" >&2
  exit 1
fi
cmake --build "$build" --target tobrix -j"$(nproc)"
exec "$build/apps/tobrix/tobrix" "$@"
