#!/usr/bin/env bash
# A bounded load test of the dedicated server on the loopback interface, from the build in
# build/ (make build first; BUILD_DIR=build-release for the release configuration):
#   scripts/load_test.sh [rooms=100] [client processes=4] [seconds=60]
#       rooms of 8 scripted players race at 20 states a second; prints the server's CPU (share of
#       one core over the racing window), its resident memory and what the players received
#       (15 snapshots a second each means the server held its 30 ticks a second).
#   scripts/load_test.sh --idle [seconds=60]
#       the CPU of a server without players.
# Every process it starts runs on 127.0.0.1, with a temporary user folder, and is ended by it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status_kb() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"; }
now_s() { date +%s.%N; }

# Starts the server on a free port; sets server_pid and port.
start_server() {
  local extra=("$@")
  for _ in 1 2 3 4 5; do
    port=$((30000 + RANDOM % 30000))
    # Line-buffered, so the ready line shows at once in the file.
    ZOVAKRANT_USER_DIR="$work/server" stdbuf -oL "./$build/zovakrant" --server --port=$port "${extra[@]}" >"$work/server.out" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
      grep -q "ready on port $port" "$work/server.out" && { pids+=("$server_pid"); return 0; }
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  done
  echo "load_test: the server did not start"; cat "$work/server.out"; exit 1
}

# CPU share of one core used by the server while sleeping `$1` seconds.
measure_cpu() {
  local hz t0 c0 t1 c1
  hz=$(getconf CLK_TCK)
  t0=$(now_s); c0=$(cpu_ticks "$server_pid")
  sleep "$1"
  t1=$(now_s); c1=$(cpu_ticks "$server_pid")
  awk -v c="$((c1 - c0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {printf "%.2f", 100 * c / hz / (t1 - t0)}'
}

if [ "${1:-}" = "--idle" ]; then
  seconds=${2:-60}
  start_server
  sleep 2  # past start-up
  cpu=$(measure_cpu "$seconds")
  echo "load_test: idle server, no players: ${cpu}% of one core over ${seconds} s, resident $(( $(status_kb "$server_pid" VmRSS) / 1024 )) MB"
  exit 0
fi

rooms=${1:-100}
procs=${2:-4}
seconds=${3:-60}
if [ $((rooms % procs)) -ne 0 ]; then echo "load_test: $rooms rooms do not split over $procs processes"; exit 2; fi
per=$((rooms / procs))
start_server --max-rooms="$rooms" --max-connections=$((rooms * 8 + 16)) --min-players=2

for i in $(seq 0 $((procs - 1))); do
  ZOVAKRANT_USER_DIR="$work/client$i" stdbuf -oL "./$build/net_load" --port=$port --rooms=$per --seconds=$((seconds + 10)) \
    --first=$((i * per * 8)) >"$work/client$i.out" 2>&1 &
  pids+=("$!")
done
client_pids=("${pids[@]:1}")

# Measured once every player races.
for _ in $(seq 900); do
  racing=$(cat "$work"/client*.out | grep -c "racing" || true)
  [ "$racing" -eq "$procs" ] && break
  for pid in "${client_pids[@]}"; do
    kill -0 "$pid" 2>/dev/null || { echo "load_test: a client ended early"; cat "$work"/client*.out; exit 1; }
  done
  sleep 0.1
done
[ "$racing" -eq "$procs" ] || { echo "load_test: the players never all raced"; cat "$work"/client*.out; exit 1; }

cpu=$(measure_cpu "$seconds")
rss=$(( $(status_kb "$server_pid" VmRSS) / 1024 ))
peak=$(( $(status_kb "$server_pid" VmHWM) / 1024 ))
failed=0
for pid in "${client_pids[@]}"; do wait "$pid" || failed=1; done
cat "$work"/client*.out | grep "net_load:" | grep -v "racing" || true
echo "load_test: $rooms rooms of 8 racing over $procs client processes: server ${cpu}% of one core over ${seconds} s, resident ${rss} MB (peak ${peak} MB)"
if [ "$failed" -ne 0 ]; then echo "load_test: a client saw corrections, errors or lost connections"; exit 1; fi
