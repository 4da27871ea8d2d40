#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, does the same under AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

config=Release
sanitize=OFF
if [ "${1:-}" = "--sanitize" ]; then
  config=Sanitize
  sanitize=ON
fi

bash Scripts/Setup.sh
build="Build/$config"
build_type=Release
[ "$sanitize" = ON ] && build_type=RelWithDebInfo
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DKESTRANE_SANITIZE="$sanitize"
cmake --build "$build" --parallel
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
