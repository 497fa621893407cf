#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: a window where a display exists,
# headless autoplay otherwise. Extra arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/src/forgeyard" "$@"
