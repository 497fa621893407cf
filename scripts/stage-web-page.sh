#!/usr/bin/env bash
# Puts the page's own files beside a web build: the manifest and icons, and the offline
# worker stamped with the build (a hash of every file it keeps) and the list of them.
# Usage: scripts/stage-web-page.sh BUILD_WEB_DIR   (after the page, script, .wasm and data are there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: stage-web-page.sh BUILD_WEB_DIR}"
[ -d "$out" ] || { echo "stage-web-page: no folder $out" >&2; exit 1; }

cp "$root/web/manifest.webmanifest" "$root/web/icon-192.png" "$root/web/icon-512.png" "$out/"
rm -f "$out/sw.js"
mapfile -t files < <(cd "$out" && find . -maxdepth 1 -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.data' \
  -o -name '*.webmanifest' -o -name '*.png' \) ! -name sw.js \
  -printf '%f\n' | LC_ALL=C sort)
stamp="$(cd "$out" && cat -- "${files[@]}" "$root/web/sw.js" | sha256sum | cut -c1-16)"
list="$(printf '"%s", ' "${files[@]}")"
list="${list%, }"
sed -e "s/@BUILD_STAMP@/$stamp/" -e "s|@BUILD_FILES@|$list|" "$root/web/sw.js" > "$out/sw.js"
echo "stage-web-page: $out/sw.js keeps ${#files[@]} files, build $stamp"
