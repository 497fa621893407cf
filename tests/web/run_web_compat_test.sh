#!/usr/bin/env bash
# Compiles WebCompatTest.cpp with em++ against cmake/web-compat and runs it under node.
# Exits 77 (skipped) where emscripten is not installed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if ! command -v em++ >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  echo "em++ or node missing: web compat test skipped"
  exit 77
fi
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
em++ -std=c++20 -O1 -Wall -Wextra -Werror -Wno-deprecated-experimental-coroutine -sUSE_SDL=0 \
  -isystem "$root/cmake/web-compat" -sENVIRONMENT=node -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0 \
  "$here/WebCompatTest.cpp" -o "$out/test.js"
node "$out/test.js"
