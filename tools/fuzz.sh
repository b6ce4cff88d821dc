#!/usr/bin/env bash
# Fuzzes one reader for a while with libFuzzer (clang), under AddressSanitizer
# and UndefinedBehaviorSanitizer with leak checking:
#   bash tools/fuzz.sh TARGET SECONDS     TARGET: property-list, sprite-sheet,
#   bitmap-font, shape-file, saved-document, or all (each for SECONDS)
# The seed corpus is our own files of that kind (resources/, tests/data/,
# fuzz/seeds/). Fails on a crash, a leak, a timeout or running out of memory;
# the input is then in build-fuzz/artifacts/ and belongs in a unit test.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS" >&2
  exit 2
fi
target=$1 seconds=$2
build=${BUILD_DIR:-build-fuzz}
targets=(property-list sprite-sheet bitmap-font shape-file saved-document)

seeds_of() {
  case $1 in
    property-list) ls resources/sd/*.plist tests/data/engine/plist/*.plist tests/data/engine/sheets/*.plist \
                      tests/data/game/*.plist ;;
    sprite-sheet) ls resources/sd/*_parts*.plist tests/data/engine/sheets/*.plist tests/data/engine/sheets/*/*.plist ;;
    bitmap-font) ls resources/sd/*.fnt tests/data/engine/fonts/*.fnt ;;
    shape-file) ls resources/sd/ps_*.plist tests/data/game/shapes_*.plist ;;
    saved-document) ls fuzz/seeds/saved-document/* ;;
    *) return 1 ;;
  esac
}

if [ "$target" = all ]; then
  for t in "${targets[@]}"; do bash "$0" "$t" "$seconds"; done
  exit 0
fi
if ! seeds_of "$target" >/dev/null 2>&1; then
  echo "tools/fuzz.sh: unknown target \"$target\" (one of: ${targets[*]} all)" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DTOBRIX_FUZZ=ON >/dev/null
program=fuzz_${target//-/_}
cmake --build "$build" --target "$program" -j"$(nproc)"

corpus=$build/corpus/$target
mkdir -p "$corpus" "$build/artifacts"
seeds_of "$target" | xargs cp -t "$corpus"
if [ -d "fuzz/regressions/$target" ]; then cp fuzz/regressions/"$target"/* "$corpus"/; fi

echo "fuzzing $target for $seconds s"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# FUZZ_SEED fixes libFuzzer's random choices (CI sets one, so its run is a
# prefix of any longer run with that seed); unset, every run explores afresh.
seed_option=()
if [ -n "${FUZZ_SEED:-}" ]; then seed_option=(-seed="$FUZZ_SEED"); fi
"$build/fuzz/$program" "${seed_option[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$corpus"
