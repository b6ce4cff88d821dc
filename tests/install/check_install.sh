#!/usr/bin/env bash
# check_install.sh BUILD BINDIR DATADIR MANDIR LIBDIR: installs BUILD into a
# temporary prefix and checks what is there and that it runs on its own.
set -euo pipefail
build=$1 bindir=$2 datadir=$3 mandir=$4 libdir=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrix-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "check_install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }

id=org.tobrix.tobrix
expected=(
  "$bindir/tobrix" "$bindir/tobrix-sim" "$libdir/tobrix/tobrix-board-http.so"
  "$datadir/applications/$id.desktop" "$datadir/metainfo/$id.metainfo.xml"
  "$mandir/man6/tobrix.6" "$mandir/man6/tobrix-sim.6"
  "$datadir/doc/tobrix/README.md" "$datadir/doc/tobrix/CREDITS.md"
  "$datadir/tobrix/resources/sd/game_parts1.plist" "$datadir/tobrix/resources/sd/game_bgm.mp3"
  "$datadir/tobrix/resources/sd/ps_ground.plist"
)
for size in 16 24 32 48 64 128 256 512; do expected+=("$datadir/icons/hicolor/${size}x$size/apps/$id.png"); done
for file in "${expected[@]}"; do [ -f "$prefix/$file" ] || fail "not installed: $file"; done
[ "$(readlink "$prefix/$datadir/tobrix/resources/hd")" = sd ] || fail "resources/hd is not a link to sd"
for size in 16 48 512; do
  # a PNG of the size its folder names (width and height at bytes 16..23)
  got=$(od -An -tu1 -j16 -N8 "$prefix/$datadir/icons/hicolor/${size}x$size/apps/$id.png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$got" = "${size}x$size" ] || fail "the ${size}x$size icon is $got"
done

"$prefix/$bindir/tobrix" --version | grep -qx 'tobrix [0-9]*\.[0-9]*\.[0-9]*' || fail "tobrix --version"
"$prefix/$bindir/tobrix-sim" --version | grep -qx 'tobrix-sim [0-9]*\.[0-9]*\.[0-9]*' || fail "tobrix-sim --version"

# The installed runner finds the installed resources by itself: a whole run
# to the mode select screen goes clean, and once a sheet is taken from the
# installed copy (the source tree still has it) the run misses it.
script='wait 1\ntap 160 138\nwait 1\nstate\n'
printf "$script" | (cd "$work" && "$prefix/$bindir/tobrix-sim") >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the installed tobrix-sim failed"; }
grep -q '"scene":"mode"' "$work/run.log" || { cat "$work/run.log"; fail "the run did not reach the mode screen"; }
! grep -q 'not found' "$work/run.log" || { grep 'not found' "$work/run.log"; fail "the installed run misses files"; }
# The installed player likewise, in a window of its own (Xvfb), when there is one.
# -noreset: a server reset at the player's exit signals xvfb-run, which can then
# fail its own clean-up (tests/support/RunProgram.h).
player() {
  printf 'wait 1\ntap 160 138\nwait 1\n' >"$work/player.script"
  (cd "$work" && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-noreset -screen 0 1280x1024x24' "$prefix/$bindir/tobrix" --data "$work/data" --opener true \
    --script "$work/player.script") >"$1" 2>&1
}
if command -v xvfb-run >/dev/null; then
  player "$work/player.log" || { cat "$work/player.log"; fail "the installed tobrix failed"; }
  ! grep -q 'not found' "$work/player.log" || { grep 'not found' "$work/player.log"; fail "the installed player misses files"; }
  # Given a board (none listens there), it loads the installed module for the requests.
  (cd "$work" && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-noreset -screen 0 1280x1024x24' "$prefix/$bindir/tobrix" --data "$work/data" --opener true \
    --board http://127.0.0.1:9 --script "$work/player.script") >"$work/board.log" 2>&1 ||
    { cat "$work/board.log"; fail "the installed tobrix failed with a board"; }
  grep -q 'board: http://127.0.0.1:9 cannot be reached' "$work/board.log" &&
    ! grep -q 'cannot load the board' "$work/board.log" || { cat "$work/board.log"; fail "the installed player did not load its board module"; }
fi
rm "$prefix/$datadir/tobrix/resources/sd/other_parts1.plist"
printf "$script" | (cd "$work" && "$prefix/$bindir/tobrix-sim") >"$work/run2.log" 2>&1 || true
grep -q 'other_parts1.plist" not found' "$work/run2.log" || fail "the installed tobrix-sim did not read the installed resources"
if command -v xvfb-run >/dev/null; then
  player "$work/player2.log" || true
  grep -q 'other_parts1.plist" not found' "$work/player2.log" || fail "the installed tobrix did not read the installed resources"
fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/$datadir/applications/$id.desktop" || fail "desktop entry"
else
  echo "check_install: desktop-file-validate missing (desktop-file-utils), desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic --explain "$prefix/$datadir/metainfo/$id.metainfo.xml" || fail "AppStream metadata"
else
  echo "check_install: appstreamcli missing (appstream), metadata not validated"
fi
if command -v groff >/dev/null; then
  for page in tobrix tobrix-sim; do
    warnings=$(groff -man -ww -z "$prefix/$mandir/man6/$page.6" 2>&1)
    [ -z "$warnings" ] || fail "$page.6: $warnings"
  done
fi
echo "check_install: installed and ran from $prefix"
