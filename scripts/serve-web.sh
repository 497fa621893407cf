#!/usr/bin/env bash
# Serves the browser build (build-web/, or FOLDER) on http://127.0.0.1:PORT/ until stopped,
# with the WebAssembly MIME type browsers need to compile the program while it downloads.
# Usage: scripts/serve-web.sh [PORT] [FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8080}"
folder="${2:-$root/build-web}"
if [ ! -f "$folder/index.html" ]; then
  echo "serve-web: no page in $folder: build it with scripts/build-web.sh" >&2
  exit 1
fi
echo "serve-web: http://127.0.0.1:$port/ serves $folder"
exec /usr/bin/python3 - "$port" "$folder" <<'PY'
import functools
import http.server
import sys

port, folder = int(sys.argv[1]), sys.argv[2]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
    }


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
server.serve_forever()
PY
