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
  libsdl2-dev libsdl2-mixer-dev \
  xvfb xauth \
  openjdk-17-jdk-headless default-jdk \
  >/dev/null
