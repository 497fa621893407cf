#!/usr/bin/env bash
# Compiles a test program (default WebCompatTest.cpp) with em++ against cmake/web-compat,
# with src/ and tests/ as include roots and any further sources it needs, and runs it
# under node. Exits 77 (skipped) where emscripten is not installed.
# Usage: run_web_compat_test.sh [TEST_SOURCE [MORE_SOURCES...]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if ! command -v em++ >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  echo "em++ or node missing: web compat test skipped"
  exit 77
fi
sources=("$@")
[ ${#sources[@]} -gt 0 ] || sources=("$here/WebCompatTest.cpp")
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
em++ -std=c++20 -O1 -Wall -Wextra -Werror -Wno-deprecated-experimental-coroutine -sUSE_SDL=0 \
  -isystem "$root/cmake/web-compat" -I "$root/src" -I "$root/tests" -sENVIRONMENT=node -sSINGLE_FILE=1 \
  -sWASM_ASYNC_COMPILATION=0 "${sources[@]}" -o "$out/test.js"
node "$out/test.js"
