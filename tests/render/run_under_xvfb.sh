#!/usr/bin/env sh
# Runs a window test on a virtual X display. Exit 77 tells CTest the test was skipped.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run not found; install xvfb (scripts/setup.sh does) to run the window smoke test"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
