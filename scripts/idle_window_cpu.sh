#!/usr/bin/env bash
# The window's CPU while nobody touches it, with the battery saver on and off side by side:
# each round starts both at once under their own Xvfb on the full factory save and reads the
# process's CPU time over one idle minute, from 15 s after the start (the saver waits 10 s),
# and the run's frames a second. Prints each round and the medians. Both windows draw on
# Mesa's software rasteriser (without multisampling, as the renderer does there); where it
# still cannot draw 60 frames a second (a small or busy machine: see the frames a second)
# the run without the saver is slower than its cap and the saving is smaller than half.
# Usage: scripts/idle_window_cpu.sh [BUILD_DIR] [ROUNDS] [WxH]   (default: build, 3, 540x960)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
native="${1:-$root/build}/src/forgeyard"
rounds="${2:-3}"
window="${3:-540x960}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
settle=15
minute=60

staged="$work/staged.db"
"$root/scripts/full_factory_save.sh" "$native" "$staged"

# Prints the CPU seconds the window spent in the idle minute and its frames a second over
# the whole run; $1 is the saver's switch.
idle_cpu() {
  local save="$work/saver$1-$2.db"
  cp "$staged" "$save"
  "$native" prefs set BatterySaver "$1" --kind int --save "$save" >/dev/null
  local seconds=$((settle + minute + 5))
  xvfb-run -a -s "-screen 0 ${window}x24" bash -c '
    ticks() { awk "{print \$14 + \$15}" "/proc/$1/stat"; }
    "$0" --save "$1" --seconds "$2" --window "$5" --log "$1.log" >/dev/null 2>&1 &
    pid=$!
    sleep "$3"; before=$(ticks $pid)
    sleep "$4"; after=$(ticks $pid)
    wait $pid
    echo "$before $after $(getconf CLK_TCK)"' "$native" "$save" "$seconds" "$settle" "$minute" "$window" |
    awk '{printf "%.2f", ($2 - $1) / $3}'
  grep -o 'Run ended after [0-9]* frames' "$save.log" | tail -1 | tr -dc '0-9' | awk -v s="$seconds" '{printf " %.1f\n", $1 / s}'
}

off=()
on=()
for round in $(seq "$rounds"); do
  idle_cpu 0 "$round" >"$work/off" &
  idle_cpu 1 "$round" >"$work/on" &
  wait
  read -r off_cpu off_fps <"$work/off"
  read -r on_cpu on_fps <"$work/on"
  off+=("$off_cpu")
  on+=("$on_cpu")
  echo "round $round: saver off $off_cpu s CPU ($off_fps frames/s), on $on_cpu s CPU ($on_fps frames/s)"
done
python3 - "${off[*]}" "${on[*]}" <<'PY'
import statistics, sys
off = statistics.median(float(v) for v in sys.argv[1].split())
on = statistics.median(float(v) for v in sys.argv[2].split())
print(f"median CPU in an idle minute: saver off {off:.2f} s, on {on:.2f} s, {100 * (1 - on / off):.0f} % lower")
PY
