#!/usr/bin/env bash
# Serves the browser build (build-web/, or FOLDER) on http://127.0.0.1:PORT/ until stopped.
# Sends a file's brotli (FILE.br) or gzip (FILE.gz) copy where the browser accepts that
# encoding, with the original's type (the WebAssembly type lets the browser compile the
# program while it downloads) and "Vary: Accept-Encoding"; every answer is revalidated
# ("Cache-Control: no-cache" with an ETag), so a new build is seen on the next load and an
# unchanged file is not sent again.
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
import os
import sys

port, folder = int(sys.argv[1]), sys.argv[2]
# The encodings of the copies beside the files, in the order they are preferred.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header allows (a q of 0 refuses one)."""
    allowed = set()
    for part in header.split(","):
        name, _, parameters = part.strip().partition(";")
        quality = parameters.strip()
        if quality.startswith("q=") and float(quality[2:] or 0) == 0:
            continue
        allowed.add(name.strip().lower())
    return allowed


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".html": "text/html; charset=utf-8",
        ".wasm": "application/wasm",
        ".js": "text/javascript; charset=utf-8",
        ".data": "application/octet-stream",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            return super().send_head()
        allowed = accepted(self.headers.get("Accept-Encoding", ""))
        for encoding, suffix in ENCODINGS:
            if encoding in allowed and os.path.isfile(path + suffix):
                return self.send_copy(path, path + suffix, encoding)
        return self.send_copy(path, path, None)

    def send_copy(self, original, sent, encoding):
        status = os.stat(sent)
        tag = f'"{status.st_mtime_ns:x}-{status.st_size:x}-{encoding or "identity"}"'
        if tag in (part.strip() for part in self.headers.get("If-None-Match", "").split(",")):
            self.send_response(304)
            self.send_common_headers(tag)
            self.end_headers()
            return None
        body = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(original))
        self.send_header("Content-Length", str(status.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_common_headers(tag)
        self.end_headers()
        return body

    def send_common_headers(self, tag):
        # Revalidated on every use: an unchanged file costs a 304 answer only.
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
server.serve_forever()
PY
