#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
# Usage: scripts/test.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build-test}"
shift || true
"$root/scripts/build.sh" "$build_dir" -DFORGEYARD_WERROR=ON "$@"
ctest --test-dir "$build_dir" --output-on-failure --parallel "${FORGEYARD_JOBS:-$(nproc)}"
