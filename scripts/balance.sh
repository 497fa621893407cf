#!/usr/bin/env bash
# Lets the game play itself for a game day (or HOURS) and plots the timeline.
# Usage: scripts/balance.sh [HOURS] [OUT_DIR]   (default 24 hours, into build/balance)
# Writes OUT_DIR/timeline.csv and OUT_DIR/timeline.png and prints the milestone times.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
hours="${1:-24}"
out="${2:-$root/build/balance}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" >/dev/null
mkdir -p "$out"
"$root/build/src/forgeyard" simulate --hours "$hours" --csv "$out/timeline.csv" --dt 0.0166667 --seed 1 \
    --log "$out/simulate.log" >/dev/null 2>&1 || { echo "balance: the simulation failed, see $out/simulate.log" >&2; exit 1; }
/usr/bin/python3 "$root/scripts/plot_timeline.py" "$out/timeline.csv" "$out/timeline.png"
echo "timeline: $out/timeline.csv, plot: $out/timeline.png"
