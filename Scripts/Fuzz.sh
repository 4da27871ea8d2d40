#!/usr/bin/env bash
# Builds the content loader's fuzz target with clang (libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, in Build/Fuzz) and runs it for a bounded time, seeded with every
# shipped content file. Usage: Scripts/Fuzz.sh [seconds, default 60], or Scripts/Fuzz.sh --runs N
# for a fixed number of inputs from a fixed random seed, so that a run can be repeated exactly (CI
# uses it). Fails on any finding; the input that caused it is kept in Build/Fuzz/Findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time="${1:-60}")
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="${2:?--runs takes a count}" -seed=1)
fi
fixed=no
[ "${1:-}" = "--runs" ] && fixed=yes
bash Scripts/Setup.sh
build=Build/Fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKESTRANE_FUZZ=ON -DKESTRANE_WERROR=OFF
cmake --build "$build" --parallel --target ContentLoaderFuzz

seeds="$build/Seeds"
corpus="$build/Corpus"
findings="$build/Findings"
rm -rf "$seeds"
# A repeatable run starts from the seeds alone, not from what earlier runs kept.
[ "$fixed" = yes ] && corpus="$build/FixedCorpus" && rm -rf "$corpus"
mkdir -p "$seeds" "$corpus" "$findings"
find Content Plugins/Kestrane/Content -name '*.json' -exec cp {} "$seeds/" \;

export ASAN_OPTIONS="abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# New inputs go to the corpus (kept between runs); the seeds are read only. Most inputs are
# refused with one error line each, so the run's output goes to a file: its end is shown, and on
# a finding that end is the report.
log="$build/Fuzz.log"
status=0
"$build/Fuzz/ContentLoaderFuzz" "${limit[@]}" -timeout=30 -rss_limit_mb=4096 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$seeds" > "$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 150 "$log"
  echo "Fuzz: a finding (status $status); the input is in $findings/, the whole output in $log"
  exit "$status"
fi
grep -E '^(Done|stat::)' "$log"
