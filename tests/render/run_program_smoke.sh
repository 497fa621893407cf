#!/usr/bin/env sh
# Runs the game for a few seconds in a window on a virtual X display, saves a screenshot
# and checks it. Usage: run_program_smoke.sh FORGEYARD TEST_RENDER. Exit 77: skipped.
set -e
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run not found; install xvfb (scripts/setup.sh does) to run the window smoke test"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" "$1" --memory-save --seconds 4 --screenshot "$dir/smoke.png"
FORGEYARD_SMOKE_SCREENSHOT="$dir/smoke.png" "$2" --gtest_filter='ProgramScreenshot.*'
