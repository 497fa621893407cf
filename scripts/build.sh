#!/usr/bin/env bash
# Configures and builds Forgeyard into a build folder.
# Usage: scripts/build.sh [BUILD_DIR] [extra cmake options...]
# FORGEYARD_TARGET=NAME builds that target alone (and what it needs) instead of everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build}"
shift || true
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "${FORGEYARD_JOBS:-$(nproc)}" ${FORGEYARD_TARGET:+--target "$FORGEYARD_TARGET"}
