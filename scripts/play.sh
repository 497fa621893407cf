#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: a window where a display exists,
# headless autoplay otherwise. Extra arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" "$root/build"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$root/build/src/forgeyard" --autoplay "$@"
fi
exec "$root/build/src/forgeyard" "$@"
