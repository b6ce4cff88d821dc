#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, Debug at -O1) and runs every test with leak checking on. The
# first report fails its test. Third-party leaks are listed, with the reason,
# in tools/sanitizers/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD_DIR:-build-asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DTOBRIX_SANITIZE=ON -DTOBRIX_WERROR="${TOBRIX_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)"
# verify_asan_link_order=0: the window tests preload Mesa's GL driver ahead of
# the runtime (tests/desktop/CMakeLists.txt).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
ASAN_OPTIONS+=:verify_asan_link_order=0
export LSAN_OPTIONS=suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A failed test runs once more: LeakSanitizer's own tracer now and then
# faults while it stops a process's threads at exit ("Tracer caught signal
# 11"), which says nothing about our code; a real report repeats.
ctest --test-dir "$build" --output-on-failure --timeout 600 -j"$(nproc)" --repeat until-pass:2 "$@"
BUILD_DIR=$build bash tools/test-one-process.sh
