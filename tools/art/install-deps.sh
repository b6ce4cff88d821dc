#!/bin/sh
# Installs what the art, font, sound and shape generators need (Debian packages only).
set -e
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
    python3 python3-cairo python3-numpy \
    fonts-dejavu-core \
    lame \
    mpg123 sox libsox-fmt-mp3   # decode the MP3s to measure them (gapless and not)
