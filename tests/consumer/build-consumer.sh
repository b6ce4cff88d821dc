#!/usr/bin/env bash
# Configures tests/consumer/project (which adds tobrix with add_subdirectory)
# in BUILD, builds its example and runs it: the run must write a PNG.
# Usage: build-consumer.sh TOBRIX_SOURCE BUILD
set -euo pipefail
source_dir=$1
build=$2
cmake -S "$source_dir/tests/consumer/project" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTOBRIX_SOURCE="$source_dir"
if [ -e "$build/tobrix/CTestTestfile.cmake" ] && grep -q engine_tests "$build/tobrix/CTestTestfile.cmake"; then
  echo "build-consumer: the tests were configured in a subproject" >&2
  exit 1
fi
cmake --build "$build" --target consumer_sprite_action -j2
picture="$build/sprite.png"
rm -f "$picture"
"$build/consumer_sprite_action" "$picture"
if [ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "build-consumer: $picture is not a PNG" >&2
  exit 1
fi
echo "build-consumer: the example built by the consumer wrote $picture"
