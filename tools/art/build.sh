#!/bin/sh
# Regenerates resources/sd (sprite sheets, bitmap fonts, sounds, shape file)
# from the sources in tools/art, then checks the result.
# Needs the packages of tools/art/install-deps.sh.
set -e
cd "$(dirname "$0")/../.."
PY=/usr/bin/python3
$PY tools/art/build.py "$@"
[ -L resources/hd ] || ln -s sd resources/hd
$PY -m unittest discover -s tools/art -p "test_*.py"
$PY tools/art/check.py resources/sd
