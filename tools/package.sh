#!/usr/bin/env bash
# Builds the Debian package from the native build (cpack's DEB generator,
# packaging/Packaging.cmake), then checks it as a user would meet it:
# apt-get install ./tobrix_*.deb, tobrix --version and a headless tobrix-sim
# game from the installed files, then removes it and checks nothing is left.
# Installing needs root (or sudo). BUILD_DIR names the build (default build/).
#   bash tools/package.sh           build, install, run, remove
#   bash tools/package.sh --build   only build the package (no root needed)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

[ -f "$build/CPackConfig.cmake" ] || { echo "package: no configured build in $build (run the native leg first)" >&2; exit 2; }
cmake --build "$build" --target tobrix tobrix-sim
rm -f "$build"/tobrix_*.deb
(cd "$build" && cpack -G DEB >cpack.log) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/tobrix_*.deb)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Package Version Depends Recommends
[ "${1:-}" = "--build" ] && exit 0

fail() { echo "package: $*" >&2; exit 1; }
$SUDO apt-get install -y -qq --no-install-recommends "$(realpath "$deb")" >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrix-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Run from an empty folder with a clean PATH, so only the installed files serve.
/usr/bin/tobrix --version | grep -qx "tobrix $(dpkg-deb --field "$deb" Version)" || fail "tobrix --version"
printf 'wait 1\ntap 160 138\nwait 1\ntap 160 180\nwait 1\ntap 160 87\nwait 5\nstate\nshot game.png\n' |
  (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work" /usr/bin/tobrix-sim --seed 3) >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the installed tobrix-sim failed"; }
grep -q '"scene":"game"' "$work/run.log" || { cat "$work/run.log"; fail "the installed game did not start"; }
! grep -q 'not found' "$work/run.log" || { grep 'not found' "$work/run.log"; fail "files missing from the package"; }
[ -s "$work/game.png" ] || fail "no screenshot from the installed tobrix-sim"
man -w tobrix >/dev/null 2>&1 || ! command -v man >/dev/null || fail "man tobrix finds no page"

files=$(dpkg -L tobrix)
$SUDO apt-get remove -y -qq --purge tobrix >/dev/null
if dpkg -s tobrix >/dev/null 2>&1; then fail "tobrix is still installed"; fi
left=""
while read -r path; do
  case $path in /usr/bin/* | /usr/share/tobrix* | /usr/share/applications/* | /usr/share/metainfo/* | /usr/share/man/*/tobrix* | /usr/share/icons/hicolor/*/apps/*) [ -e "$path" ] && left+=" $path" ;; esac
done <<<"$files"
[ -z "$left" ] || fail "left behind after removal:$left"
echo "package: installed, ran tobrix --version and a tobrix-sim game, removed cleanly"
