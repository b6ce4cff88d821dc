#!/bin/sh
# Regenerates resources/sd (sprite sheets, bitmap fonts, sounds, shape file)
# from the sources in tools/art, then checks the result, and redraws the
# contact sheets of every screen (tools/art/contact-*.png) with tobrix-sim.
# Needs the packages of tools/art/install-deps.sh; the contact sheets need a
# built tobrix-sim ($TOBRIX_SIM, default build/apps/tobrix-sim/tobrix-sim),
# the desktop one the player ($TOBRIX_PLAYER) and xvfb-run.
set -e
cd "$(dirname "$0")/../.."
PY=/usr/bin/python3
$PY tools/art/build.py "$@"
$PY tools/art/web_art.py
$PY tools/art/desktop_art.py
[ -L resources/hd ] || ln -s sd resources/hd
$PY -m unittest discover -s tools/art -p "test_*.py"
$PY tools/art/check.py resources/sd
SIM=${TOBRIX_SIM:-build/apps/tobrix-sim/tobrix-sim}
PLAYER=${TOBRIX_PLAYER:-build/apps/tobrix/tobrix}
if [ -x "$SIM" ] && [ -x "$PLAYER" ] && command -v xvfb-run >/dev/null; then
    $PY tools/art/contact.py "$SIM" --player "$PLAYER"
elif [ -x "$SIM" ]; then
    echo "desktop contact sheet not redrawn: it needs the player at $PLAYER and xvfb-run"
    $PY tools/art/contact.py "$SIM"
else
    echo "contact sheets not redrawn: no tobrix-sim at $SIM (build it, or set TOBRIX_SIM)"
fi
