#!/usr/bin/env bash
# Builds the game for the browser with Debian's emscripten into build-web/ (or BUILD_DIR):
# index.html (the page), index.js, index.wasm and index.data (the packed assets), a static
# folder any web server can serve (scripts/serve-web.sh serves it on localhost).
# The C libraries come from scripts/web-deps.sh's cache (FORGEYARD_WEB_CACHE, default
# ~/.cache/forgeyard-web), built there from Debian's sources the first time.
# Usage: scripts/build-web.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build-web}"
shift || true
"$root/scripts/setup.sh"
# Debian's emscripten finds its node modules (acorn) in Debian's node module folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
deps="$("$root/scripts/web-deps.sh")"
prefixes="$(sed -n 's/^prefixes=//p' <<<"$deps")"
headers="$(sed -n 's/^headers=//p' <<<"$deps")"
# Libraries found in prefixes that have since been replaced would stay in CMake's cache.
mkdir -p "$build_dir/CMakeFiles"
if [ "$(cat "$build_dir/CMakeFiles/web-prefixes.txt" 2>/dev/null)" != "$prefixes $headers" ]; then
  rm -f "$build_dir/CMakeCache.txt"
  echo "$prefixes $headers" >"$build_dir/CMakeFiles/web-prefixes.txt"
fi
emcmake cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Release}" \
  -DCMAKE_FIND_ROOT_PATH="$prefixes" -DFORGEYARD_WEB_HEADERS="$headers" -DFORGEYARD_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" --parallel "${FORGEYARD_JOBS:-4}"
# The manifest, icons and offline worker beside the page.
"$root/scripts/stage-web-page.sh" "$build_dir"
echo "build-web: the page is $build_dir/index.html (serve it with scripts/serve-web.sh)"
