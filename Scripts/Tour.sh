#!/usr/bin/env bash
# Screenshot tours, headless, as CI runs them: the two example views on the project's default map,
# then the showcase tour (every showcase, then the drive) of the hand-laid map. Fails unless each
# run quits by itself and every screenshot exists and is not one flat colour. The pictures stay in
# Saved/Screenshots/Tour/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash Scripts/Setup.sh
build=Build/Release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel --target KestraneDemoProgram KestraneShotCheck
demo="$build/Source/KestraneDemo/KestraneDemo"
check="$build/Source/KestraneDemo/KestraneShotCheck"
shots=Saved/Screenshots/Tour
rm -rf "$shots"

# Frames of 1/30 s of game time, uncapped, keep a tour to seconds; a run that does not quit fails.
run() {
  if ! timeout 600 "$demo" "$@" -KestraneShots -KestranePrefix=Tour/ -FixedDelta=0.0333 -MaxFPS=0; then
    echo "Tour: the demo program failed or did not quit: $*" >&2
    exit 1
  fi
}

run "-KestraneViews=0,0,+500,1000,0,+0;100,100,800,0,0,0,60"
"$check" "$shots/view_01.png" "$shots/view_02.png"

map=HandLaid
count=$(grep -c '"/Script/Kestrane.KestraneExampleShowcase"' "Content/Maps/$map.json" || true)
run "$map"
files=()
for ((i = 1; i <= count; i++)); do
  files+=("$(printf '%s/%s_%02d.png' "$shots" "$map" "$i")")
done
files+=("$shots/${map}_drive.png")
"$check" "${files[@]}"
echo "Tour: 2 view and ${#files[@]} tour screenshots in $(pwd)/$shots"
