#!/usr/bin/env bash
# Builds and runs every benchmark in the Release build. With --brief, each benchmark runs once for
# a moment (CI uses it to see that none is broken); without it, with Google Benchmark's defaults.
# Extra arguments go to every benchmark program (e.g. --benchmark_filter=Rebuild).
set -euo pipefail
cd "$(dirname "$0")/.."

brief=()
if [ "${1:-}" = "--brief" ]; then
  brief=(--benchmark_min_time=0.001 --benchmark_repetitions=1)
  shift
fi

bash Scripts/Setup.sh
build=Build/Release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel
for program in "$build"/Benchmarks/*Benchmark; do
  echo "== $(basename "$program")"
  "$program" "${brief[@]}" "$@"
done
