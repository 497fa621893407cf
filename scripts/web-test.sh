#!/usr/bin/env bash
# Browser test of a web build (scripts/build-web.sh makes build-web/): installs the test's
# node packages (tests/web/package-lock.json, npm's cache kept between runs) and plays the
# page in Debian's headless chromium and, headful under Xvfb, in Debian's Firefox ESR.
# Usage: scripts/web-test.sh [BUILD_WEB_DIR] [SCREENSHOT.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
web="${1:-$root/build-web}"
[ -f "$web/index.html" ] || { echo "web-test: no web build in $web (run scripts/build-web.sh)" >&2; exit 1; }
web="$(cd "$web" && pwd)"
shot="${2:-}"
"$root/scripts/setup.sh"
cd "$root/tests/web"
npm ci --no-audit --no-fund --prefer-offline --loglevel=error
xvfb-run -a -s "-screen 0 1280x1024x24" node smoke.mjs "$web" ${shot:+"$shot"}
