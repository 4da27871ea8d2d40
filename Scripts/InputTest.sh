#!/usr/bin/env bash
# Plays the demo's scripted input test on the network map and on the hand-laid map, each rendered
# and under -nullrhi, and fails unless every report ends with a PASS summary and every rendered run
# wrote its screenshots. Reports: Saved/InputTest/<Map>[_nullrhi].txt; screenshots:
# Saved/Screenshots/InputTest/<Map>_<name>.png. Builds the demo program first (Build/Release).
#   bash Scripts/InputTest.sh [--nullrhi | --rendered]   (both by default)
set -euo pipefail
cd "$(dirname "$0")/.."

modes=(rendered nullrhi)
case "${1:-}" in
  --nullrhi) modes=(nullrhi) ;;
  --rendered) modes=(rendered) ;;
  "") ;;
  *) echo "usage: $0 [--nullrhi | --rendered]" >&2; exit 2 ;;
esac

bash Scripts/Setup.sh
cmake -S . -B Build/Release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build Build/Release --parallel --target KestraneDemoProgram KestraneShotCheck

program=Build/Release/Source/KestraneDemo/KestraneDemo
shotcheck=Build/Release/Source/KestraneDemo/KestraneShotCheck
reports=Saved/InputTest
shots=Saved/Screenshots/InputTest
mkdir -p "$reports"
failed=0

for map in Network HandLaid; do
  for mode in "${modes[@]}"; do
    name="$map"
    switches=()
    if [ "$mode" = nullrhi ]; then
      name="${map}_nullrhi"
      switches=(-nullrhi)
    fi
    report="$reports/$name.txt"
    rm -f "$report" "$shots/${name}_"*.png
    echo "== input test: $name"
    status=0
    # The run takes about 40 s (hand-laid) to 80 s (network); the limit only catches a hang.
    timeout 600 "$program" "$map" "${switches[@]}" -KestraneInputTest "-KestranePrefix=InputTest/${name}_" "-KestraneResult=$report" \
      >"$reports/$name.log" 2>&1 || status=$?
    grep -E '^(PASS|FAIL|SKIP|map|KESTRANE_INPUT_RESULT)' "$reports/$name.log" || true
    last=""
    [ -f "$report" ] && last="$(tail -n 1 "$report" | tr -d '\r')"
    if [ "$status" -ne 0 ] || [[ "$last" != KESTRANE_INPUT_RESULT=PASS* ]]; then
      echo "FAILED: $name (exit status $status, last report line: ${last:-no report}); log: $reports/$name.log" >&2
      failed=1
      continue
    fi
    if [ "$mode" = rendered ]; then
      expected=(start car_driving surface_changed rain)
      if [ "$map" = Network ]; then
        expected+=(after_r car_after_r)
      else
        expected+=(handlaid_r)
      fi
      files=()
      for shot in "${expected[@]}"; do
        files+=("$shots/${name}_$shot.png")
      done
      if ! "$shotcheck" "${files[@]}"; then
        echo "FAILED: $name: screenshots" >&2
        failed=1
      fi
    fi
  done
done

exit "$failed"
