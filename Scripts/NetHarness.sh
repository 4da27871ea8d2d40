#!/usr/bin/env bash
# The two-process network run on loopback: a listen server on the Network map (the project's game
# mode) and a client that joins it, each started with -KestraneNet=, on a free port. The server seeds its network with
# 4242; the client waits for that network, presses R once and quits; the server quits at 190 s.
# Waits for both (with a time limit), then judges the run from their logs (in Build/NetHarness/):
# the client saw the seeded network, pressed R, the server received the call and made a new
# network, and the client saw that same new seed with roads.
set -euo pipefail
cd "$(dirname "$0")/.."

bash Scripts/Setup.sh
build=Build/Release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel --target KestraneDemoProgram
program="$build/Source/KestraneDemo/KestraneDemo"
logs=Build/NetHarness
mkdir -p "$logs"

port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
echo "Net harness on port $port; logs in $logs/"

# Both start at once: the client keeps trying until the server listens.
timeout 300 "$program" "Network?listen" -Port="$port" -nullrhi -KestraneNet=server \
  > "$logs/server.log" 2>&1 &
server=$!
timeout 180 "$program" "127.0.0.1:$port" -nullrhi -KestraneNet=client > "$logs/client.log" 2>&1 &
client=$!
client_status=0
wait "$client" || client_status=$?
server_status=0
wait "$server" || server_status=$?

passed=0
failed=0
check() {
  if [ "$2" = yes ]; then
    echo "PASS $1"
    passed=$((passed + 1))
  else
    echo "FAIL $1"
    failed=$((failed + 1))
  fi
}
yes_if() { if "$@"; then echo yes; else echo no; fi; }
# The seed and road count of the first "seed S, N roads" line after the first line matching $2 in log $1.
seed_after() { awk -v mark="$2" 'found && /KestraneNet: seed [0-9]+, [0-9]+ roads/ { for (i = 1; i <= NF; ++i) if ($i == "seed") { s = $(i + 1); n = $(i + 2) } sub(",", "", s); print s, n; exit } index($0, mark) { found = 1 }' "$1"; }

check "the client exits on its own with status 0 (status $client_status)" "$(yes_if [ "$client_status" -eq 0 ])"
check "the server exits on its own with status 0 (status $server_status)" "$(yes_if [ "$server_status" -eq 0 ])"
check "the client connects and joins the server's map" "$(yes_if grep -q "KestraneNet: connected on Network" "$logs/client.log")"
check "the client sees the server's seeded network (seed 4242) with roads" "$(yes_if grep -Eq "KestraneNet: seed 4242, [1-9][0-9]* roads" "$logs/client.log")"
check "the client presses R" "$(yes_if grep -q "KestraneNet: R pressed" "$logs/client.log")"
check "the server receives the client's ServerNewNetwork" "$(yes_if grep -Eq "Remote call .*ServerNewNetwork from peer" "$logs/server.log")"
read -r server_seed server_roads <<< "$(seed_after "$logs/server.log" "ServerNewNetwork from peer")" || true
read -r client_seed client_roads <<< "$(seed_after "$logs/client.log" "KestraneNet: R pressed")" || true
check "the server makes a new network (seed ${server_seed:-none}, ${server_roads:-no} roads)" \
  "$(yes_if [ -n "${server_seed:-}" ] && [ "$server_seed" != 4242 ] && [ "${server_roads:-0}" -gt 0 ])"
check "the client sees the server's new network (seed ${client_seed:-none}, ${client_roads:-no} roads)" \
  "$(yes_if [ -n "${client_seed:-}" ] && [ "$client_seed" = "${server_seed:-}" ] && [ "${client_roads:-0}" = "${server_roads:-}" ])"

if [ "$failed" -gt 0 ]; then
  echo "--- client log (last lines)"
  grep -v "^LogKestrane: " "$logs/client.log" | tail -n 30 || true
  echo "--- server log (last lines)"
  grep -v "^LogKestrane: " "$logs/server.log" | tail -n 30 || true
fi
echo "NetHarness: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
