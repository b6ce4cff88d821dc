#!/usr/bin/env bash
# Runs the engine suite shuffled and repeated three times, and the whole game
# suite shuffled, each in one process: a test that leans on what an earlier
# one left behind fails here. The order comes from a fixed seed (TEST_SEED,
# default 1), so a failing order can be replayed. Needs a built BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
seed=${TEST_SEED:-1}
"$build/engine_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat=3 --gtest_brief=1
"$build/game_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
