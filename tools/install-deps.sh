#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the desktop player need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config clang-format \
  libbox2d-dev picojson-dev libpugixml-dev \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  libpng-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri \
  libsdl2-dev libsdl2-mixer-dev xdg-utils \
  xvfb xauth \
  openjdk-17-jdk-headless default-jdk \
  python3 python3-numpy python3-cairo fonts-dejavu-core \
  >/dev/null
# The validators of the desktop entry and the AppStream metadata that
# `cmake --install` puts in place (tests/install).
$SUDO apt-get install -y -qq --no-install-recommends desktop-file-utils appstream >/dev/null
# The format leg's Python formatter and shell linter (tools/check-format.sh).
$SUDO apt-get install -y -qq --no-install-recommends black shellcheck >/dev/null
# clang with its sanitizer and libFuzzer runtimes: the fuzz targets (tools/fuzz.sh).
$SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null

# The board server (apps/tobrix-board): cpp-httplib for HTTP, SQLite, libpqxx and a
# PostgreSQL server its tests start, OpenSSL's SHA-256; wrk for its benchmark.
$SUDO apt-get install -y -qq --no-install-recommends \
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev postgresql wrk >/dev/null

# Box2D's Debian source package: CMake builds it with the game's flags and no
# profiling clock (headless runs are a fifth faster). Without it the build
# uses Debian's libbox2d above, with the same results.
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/third-party/fetch-sources.sh" "$root/third_party/src" box2d ||
  echo "install-deps: Box2D's source package was not fetched; the build uses Debian's libbox2d" >&2

# The web page's compiler, browser and test runner.
bash "$root/tools/web/install-deps.sh"

# The format leg's JavaScript formatter, prettier, pinned in
# tools/format/package-lock.json (node and npm come with the web's packages above).
(cd "$root/tools/format" && npm ci --no-audit --no-fund --loglevel=error)
