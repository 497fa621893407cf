#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: a window where a display exists,
# headless autoplay otherwise. Extra arguments go to the program. Builds the program alone
# (scripts/test.sh builds the tests, benchmarks and fuzz targets), and a new build folder
# without debug information, which compiles in a quarter less time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ ! -f "$root/build/CMakeCache.txt" ]]; then
    export CMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Release}"
fi
FORGEYARD_TARGET=forgeyard "$root/scripts/build.sh" "$root/build"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display: the game plays itself headless at real speed, a status line once a game minute" \
         "(--quiet hides it, --verbose shows the log's info lines; Ctrl+C stops)." >&2
    exec "$root/build/src/forgeyard" --autoplay "$@"
fi
exec "$root/build/src/forgeyard" "$@"
