#!/usr/bin/env bash
# Sets up, builds the demo program and runs the project's default map headless: it prints each
# road's build report and ground status, writes one screenshot and quits. Extra arguments go to
# the program (a map name, switches).
set -euo pipefail
cd "$(dirname "$0")/.."

bash Scripts/Setup.sh
build=Build/Release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel --target KestraneDemoProgram
"$build/Source/KestraneDemo/KestraneDemo" -ExecCmds="Shot Demo, quit" "$@"
echo "Screenshot: $(pwd)/Saved/Screenshots/Demo.png"
