#!/usr/bin/env bash
# Screenshot tours, headless, as CI runs them: the two example views on the default map, then the
# showcase tour of the Junctions map (every showcase, then the drive). Both play the example game:
# a project of the tree's content and plug-in whose game mode is the example game mode. Fails
# unless each run quits by itself and every screenshot exists and is not one flat colour. The
# pictures stay in Build/Tour/Saved/Screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash Scripts/Setup.sh
build=Build/Release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel --target KestraneDemoProgram KestraneShotCheck
demo="$build/Source/KestraneDemo/KestraneDemo"
check="$build/Source/KestraneDemo/KestraneShotCheck"
project=Build/Tour
rm -rf "$project"
mkdir -p "$project"
ln -s ../../Content "$project/Content"
ln -s ../../Plugins "$project/Plugins"
cat > "$project/KestraneTour.uproject" <<'JSON'
{
	"FileVersion": 3,
	"GameDefaultMap": "/Game/Maps/Demo",
	"GlobalDefaultGameMode": "/Script/Kestrane.KestraneExampleGameMode"
}
JSON
shots="$project/Saved/Screenshots"

# Frames of 1/30 s of game time, uncapped, keep a tour to seconds; a run that does not quit fails.
run() {
  if ! timeout 600 "$demo" "$project/KestraneTour.uproject" "$@" -KestraneShots -FixedDelta=0.0333 -MaxFPS=0; then
    echo "Tour: the demo program failed or did not quit: $*" >&2
    exit 1
  fi
}

run "-KestraneViews=0,0,+500,1000,0,+0;100,100,800,0,0,0,60"
"$check" "$shots/view_01.png" "$shots/view_02.png"

map=Junctions
count=$(grep -c '"/Script/Kestrane.KestraneExampleShowcase"' "Content/Maps/$map.json" || true)
run "$map"
files=()
for ((i = 1; i <= count; i++)); do
  files+=("$(printf '%s/%s_%02d.png' "$shots" "$map" "$i")")
done
files+=("$shots/${map}_drive.png")
"$check" "${files[@]}"
echo "Tour: 2 view and ${#files[@]} tour screenshots in $(pwd)/$shots"
