#!/usr/bin/env bash
# The game as a web page (emscripten, Debian's package).
#
#   tools/web.sh build    builds the page into $WEB_BUILD_DIR (build-web/) and
#                         tobrix-sim for node beside it
#   tools/web.sh serve    builds, then serves the page and its leaderboard
#                         (tobrix-board, built natively in $BUILD_DIR, SQLite in
#                         $WEB_BUILD_DIR/board.sqlite3) on 127.0.0.1 and prints
#                         the address (PORT=8080 by default; 0 picks a free one)
#   tools/web.sh test     builds, then runs the browser and node tests (tests/web)
#   tools/web.sh bench    builds, then measures size, first frame and frame time
#                         (bench.mjs), the frames of a screen change
#                         (bench-screens.mjs), the frame's WebGL submission and
#                         the JavaScript heap over 10 games (bench-play.mjs), the
#                         step lines of a recorded game (bench-steps.mjs), and
#                         the C++ frame beside the native one (bench-frame.mjs)
#
# The page is $WEB_BUILD_DIR/apps/tobrix-web/index.html with index.js,
# index.wasm and index.data (the packed resources/sd). Needs
# tools/web/install-deps.sh once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${WEB_BUILD_DIR:-build-web}
command=${1:-build}

# Debian's emscripten works offline from its own prebuilt libraries: leave
# EM_CACHE alone (an empty cache makes every compile fail). The machine's node
# sees Debian's node modules (which emscripten uses) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
unset EM_CACHE

build_page() {
    command -v emcmake >/dev/null || { echo "web.sh: emscripten is missing; run tools/web/install-deps.sh" >&2; exit 1; }
    bash tools/web/build-third-party.sh "$build/third-party/prefix"
    emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_FIND_ROOT_PATH="$root/$build/third-party/prefix" \
        -DTOBRIX_WERROR="${TOBRIX_WERROR:-OFF}" >/dev/null
    cmake --build "$build" -j"${JOBS:-$(nproc)}" --target tobrix-web tobrix-sim
    echo "web.sh: page in $build/apps/tobrix-web/index.html"
}

case $command in
    build)
        build_page
        ;;
    serve)
        build_page
        native=${BUILD_DIR:-build}
        [ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        cmake --build "$native" -j"${JOBS:-$(nproc)}" --target tobrix-board >/dev/null
        exec "$native/apps/tobrix-board/tobrix-board" --db "sqlite:$build/board.sqlite3" \
            --page "$build/apps/tobrix-web" --port "${PORT:-8080}"
        ;;
    test)
        build_page
        # The native tobrix-sim is the reference the page and the node build are held to.
        native=${BUILD_DIR:-build}
        [ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        cmake --build "$native" -j"${JOBS:-$(nproc)}" --target tobrix-sim >/dev/null
        [ -d tests/web/node_modules ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
        WEB_BUILD_DIR=$build BUILD_DIR=$native node --test tests/web/
        ;;
    bench)
        build_page
        WEB_BUILD_DIR=$build node tools/web/bench.mjs
        # The frames of the how-to to game screen change.
        WEB_BUILD_DIR=$build node tools/web/bench-screens.mjs
        # Playing: the frame's WebGL submission, the JavaScript heap over 10 games.
        WEB_BUILD_DIR=$build node tools/web/bench-play.mjs
        # The frame clock: the step lines of a recorded game, the CPU throttled or not.
        WEB_BUILD_DIR=$build node tools/web/bench-steps.mjs
        # The C++ frame beside the native build's, on the same replayed game.
        cmake --build "$build" -j"${JOBS:-$(nproc)}" --target replay_bench >/dev/null
        native=${BUILD_DIR:-build-release}
        [ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
        cmake --build "$native" -j"${JOBS:-$(nproc)}" --target tobrix-sim replay_bench >/dev/null
        WEB_BUILD_DIR=$build BUILD_DIR=$native node tools/web/bench-frame.mjs
        ;;
    *)
        echo "usage: $0 build|serve|test|bench" >&2
        exit 2
        ;;
esac
