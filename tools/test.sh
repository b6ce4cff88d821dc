#!/usr/bin/env bash
# Builds everything and runs every test, leg by leg:
#   format       every C++ file in the .clang-format style
#   native       the whole CTest suite (engine, game, renderer, desktop window
#                under Xvfb, tobrix-sim scripts, shipped data, tools, JNI bridge)
#   package      the Debian package built, installed with apt-get, run and removed
#                (tools/package.sh; needs root or sudo)
#   one-process  the engine and game suites shuffled, each in one process
#   sanitize     the whole suite under AddressSanitizer and UBSan (build-asan/)
#   fuzz         every reader fuzzed for FUZZ_SECONDS (30) with libFuzzer (build-fuzz/),
#                from the fixed FUZZ_SEED (1)
#   web          the page in headless Chromium, tobrix-sim as WebAssembly (build-web/)
# TOBRIX_LEGS picks some, e.g. TOBRIX_LEGS="format native" for a quick run.
# Warnings are errors (but in the sanitizer build) unless TOBRIX_WERROR=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
legs=${TOBRIX_LEGS:-format native package one-process sanitize fuzz web}
export TOBRIX_WERROR=${TOBRIX_WERROR:-ON}

for leg in $legs; do
  echo "== tests: $leg"
  case $leg in
    format) bash tools/check-format.sh ;;
    native)
      cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOBRIX_WERROR="$TOBRIX_WERROR" >/dev/null
      cmake --build "$build" -j"$(nproc)"
      ctest --test-dir "$build" --output-on-failure --timeout 300 -j"$(nproc)"
      ;;
    package) BUILD_DIR=$build bash tools/package.sh ;;
    one-process) BUILD_DIR=$build bash tools/test-one-process.sh ;;
    # The other legs keep their own build folders. The sanitizer build keeps
    # warnings as warnings: at -O1 with the sanitizers GCC reports
    # maybe-uninitialized inside its own <regex> and <functional>.
    sanitize) env -u BUILD_DIR TOBRIX_WERROR=OFF bash tools/sanitize.sh ;;
    # A fixed seed: a slower machine runs a prefix of the inputs tried here.
    fuzz) env -u BUILD_DIR FUZZ_SEED="${FUZZ_SEED:-1}" bash tools/fuzz.sh all "${FUZZ_SECONDS:-30}" ;;
    web) BUILD_DIR=$build bash tools/web.sh test ;;
    *)
      echo "tools/test.sh: unknown leg \"$leg\" (format native package one-process sanitize fuzz web)" >&2
      exit 2
      ;;
  esac
done
echo "== tests: all passed ($legs)"
