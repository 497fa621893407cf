#!/usr/bin/env bash
# Configures and builds Forgeyard into a build folder.
# Usage: scripts/build.sh [BUILD_DIR] [extra cmake options...]
# FORGEYARD_TARGET=NAME builds that target alone (and what it needs) instead of everything.
# A new folder is configured as CMAKE_BUILD_TYPE (default RelWithDebInfo); a folder made
# before keeps its build type unless CMAKE_BUILD_TYPE names one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build}"
shift || true
"$root/scripts/setup.sh"
type_option=()
if [[ -n "${CMAKE_BUILD_TYPE:-}" || ! -f "$build_dir/CMakeCache.txt" ]]; then
    type_option=(-DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}")
fi
cmake -S "$root" -B "$build_dir" -G Ninja "${type_option[@]}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "${FORGEYARD_JOBS:-$(nproc)}" ${FORGEYARD_TARGET:+--target "$FORGEYARD_TARGET"}
