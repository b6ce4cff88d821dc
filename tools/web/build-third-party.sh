#!/usr/bin/env bash
# Builds the libraries the game links, for WebAssembly, from Debian's source
# packages: pugixml, libpng, zlib and (unless the tree has its source) Box2D,
# static, into one prefix.
#
#   tools/web/build-third-party.sh PREFIX
#
# The sources are fetched with tools/third-party/fetch-sources.sh into
# PREFIX/../src. A library already in PREFIX is not built again. picojson is a
# single header; Debian's copy is placed beside the others.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${1:?usage: $0 PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
src=$(dirname "$prefix")/src
work=$(dirname "$prefix")/work
jobs=${JOBS:-$(nproc)}

# The top-level build compiles Box2D itself when tools/install-deps.sh has
# fetched its source package into third_party/src (as natively): no copy here then.
packages=(pugixml libpng1.6 zlib)
box2d_in_tree=0
[ -f "$root/third_party/src/box2d/src/dynamics/b2_world.cpp" ] && box2d_in_tree=1
[ $box2d_in_tree = 1 ] || packages+=(box2d)
bash "$root/tools/third-party/fetch-sources.sh" "$src" "${packages[@]}"

# As the native build: no fused multiply-add, so float results match.
flags="-O2 -ffp-contract=off"

cmake_build() {  # NAME SOURCE_DIR CMAKE_ARGS...
    local name=$1 dir=$2
    shift 2
    emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
        { cat "$work/$name.log" >&2; exit 1; }
    cmake --build "$work/$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
        cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
        { cat "$work/$name.log" >&2; exit 1; }
    echo "build-third-party: $name $(cat "$src/$name.version" 2>/dev/null || true)"
}
mkdir -p "$work" "$prefix/include" "$prefix/lib"

# zlib's own CMake does not work on Debian's copy: its C files are built directly.
if [ ! -f "$prefix/lib/libz.a" ]; then
    mkdir -p "$work/zlib"
    objects=()
    for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
        uncompr zutil; do
        emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/zlib/$file.c" -o "$work/zlib/$file.o"
        objects+=("$work/zlib/$file.o")
    done
    emar rcs "$prefix/lib/libz.a" "${objects[@]}"
    cp "$src/zlib/zlib.h" "$src/zlib/zconf.h" "$prefix/include/"
    echo "build-third-party: zlib $(cat "$src/zlib.version")"
fi

[ -f "$prefix/lib/libpng16.a" ] || cmake_build libpng1.6 "$src/libpng1.6" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"

[ -f "$prefix/lib/libpugixml.a" ] || cmake_build pugixml "$src/pugixml" -DPUGIXML_BUILD_TESTS=OFF

[ $box2d_in_tree = 1 ] || [ -f "$prefix/lib/libbox2d.a" ] || cmake_build box2d "$src/box2d" \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

cp /usr/include/picojson.h "$prefix/include/"
