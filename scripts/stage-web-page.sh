#!/usr/bin/env bash
# Puts the page's own files beside a web build: the manifest and icons, and the offline
# worker stamped with the build (a hash of every file it keeps) and the list of them. Writes
# the program's and the assets' sizes into the page (its loading text counts both downloads),
# then a brotli (.br) and a gzip (.gz) copy beside every file, for servers that send them
# (scripts/serve-web.sh does).
# Usage: scripts/stage-web-page.sh BUILD_WEB_DIR   (after the page, script, .wasm and data are there)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: stage-web-page.sh BUILD_WEB_DIR}"
[ -d "$out" ] || { echo "stage-web-page: no folder $out" >&2; exit 1; }

cp "$root/web/manifest.webmanifest" "$root/web/icon-192.png" "$root/web/icon-512.png" "$out/"
rm -f "$out/sw.js" "$out"/*.br "$out"/*.gz
sed -i -e "s/@WASM_BYTES@/$(stat -c %s "$out/index.wasm")/" -e "s/@DATA_BYTES@/$(stat -c %s "$out/index.data")/" \
  "$out/index.html"
mapfile -t files < <(cd "$out" && find . -maxdepth 1 -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.data' \
  -o -name '*.webmanifest' -o -name '*.png' \) ! -name sw.js \
  -printf '%f\n' | LC_ALL=C sort)
stamp="$(cd "$out" && cat -- "${files[@]}" "$root/web/sw.js" | sha256sum | cut -c1-16)"
list="$(printf '"%s", ' "${files[@]}")"
list="${list%, }"
sed -e "s/@BUILD_STAMP@/$stamp/" -e "s|@BUILD_FILES@|$list|" "$root/web/sw.js" > "$out/sw.js"
echo "stage-web-page: $out/sw.js keeps ${#files[@]} files, build $stamp"

/usr/bin/python3 - "$out" "${files[@]}" sw.js <<'PY'
import brotli
import gzip
import os
import sys

folder, names = sys.argv[1], sys.argv[2:]
sizes = [0, 0, 0]
for name in names:
    path = os.path.join(folder, name)
    data = open(path, "rb").read()
    copies = {".br": brotli.compress(data, quality=11), ".gz": gzip.compress(data, compresslevel=9, mtime=0)}
    for suffix, packed in copies.items():
        with open(path + suffix, "wb") as out:
            out.write(packed)
    sizes = [sizes[0] + len(data), sizes[1] + len(copies[".br"]), sizes[2] + len(copies[".gz"])]
print(f"stage-web-page: {len(names)} files of {sizes[0]} bytes, {sizes[1]} with brotli, {sizes[2]} with gzip")
PY
