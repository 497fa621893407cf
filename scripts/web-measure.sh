#!/usr/bin/env bash
# Measures the web build against the native program in one run: the download (each file as
# stored, gzip -9 and brotli), the time to the first drawn frame and the first visit's transfer
# in headless chromium through scripts/serve-web.sh, the full factory's frame rate and CPU time
# per frame in the browser (at device pixel ratios 1 and 3) and in a window under Xvfb, and
# Lighthouse's mobile audit (performance and accessibility) of the served page.
# Usage: scripts/web-measure.sh [BUILD_WEB_DIR] [NATIVE_BUILD_DIR] [SECONDS]
# (scripts/build-web.sh and scripts/build.sh make them; run scripts/web-test.sh once first for
# the node packages. Lighthouse is installed from npm into $FORGEYARD_WEB_CACHE the first time.)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
web="$(cd "${1:-$root/build-web}" && pwd)"
native="${2:-$root/build}/src/forgeyard"
seconds="${3:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== download (bytes: as stored, gzip -9, brotli 11)"
total=(0 0 0)
for file in "$web"/index.html "$web"/index.js "$web"/index.wasm "$web"/index.data "$web"/sounds.data "$web"/sw.js \
            "$web"/manifest.webmanifest "$web"/icon-192.png "$web"/icon-512.png; do
  [ -f "$file" ] || continue
  raw="$(stat -c %s "$file")"
  gz="$(gzip -9 -c "$file" | wc -c)"
  br="$(node -e '
    const fs = require("fs"), zlib = require("zlib");
    const bytes = fs.readFileSync(process.argv[1]);
    console.log(zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }).length);
  ' "$file")"
  printf '%-22s %10d %10d %10d\n' "$(basename "$file")" "$raw" "$gz" "$br"
  total=($((total[0] + raw)) $((total[1] + gz)) $((total[2] + br)))
done
printf '%-22s %10d %10d %10d\n' total "${total[@]}"

echo "== the full factory save"
staged="$work/staged.db"
"$root/scripts/full_factory_save.sh" "$native" "$staged"
# The browser's copy uses a rollback journal: the same file without its write-ahead log.
python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("PRAGMA journal_mode=DELETE"); c.close()' "$staged"

echo "== native window under Xvfb, 540 x 1170, the same save ($seconds s and 2 s runs, difference)"
native_run() {
  cp "$staged" "$work/run.db"
  rm -f "$work/run.log"
  /usr/bin/time -o "$work/time.txt" -f '%e %U %S' xvfb-run -a -s "-screen 0 540x1170x24" "$native" \
    --save "$work/run.db" --window 540x1170 --seconds "$1" --log "$work/run.log" "${@:2}" >/dev/null 2>&1
  local frames
  frames="$(grep -o 'Run ended after [0-9]* frames' "$work/run.log" | tail -1 | tr -dc '0-9')"
  echo "$frames $(tail -1 "$work/time.txt")"
}
for cap in 60 1000; do
  long="$(native_run "$seconds" --fps "$cap")"
  short="$(native_run 2 --fps "$cap")"
  python3 - "$cap" $long $short <<'PY'
import sys
cap = sys.argv[1]
lf, lw, lu, ls, sf, sw, su, ss = (float(v) for v in sys.argv[2:])
frames, wall, cpu = lf - sf, lw - sw, (lu + ls) - (su + ss)
print(f"native --fps {cap}: {frames / wall:.1f} frames a second, {1000 * wall / frames:.2f} ms a frame, "
      f"process CPU {1000 * cpu / frames:.2f} ms a frame")
PY
done

port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$root/scripts/serve-web.sh" "$port" "$web" >/dev/null 2>&1 &
server=$!
trap 'kill "$server"; rm -rf "$work"' EXIT
url="http://127.0.0.1:$port/"
for _ in $(seq 50); do
  /usr/bin/python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1])' "$url" 2>/dev/null && break
  sleep 0.2
done

for ratio in 1 3; do
  echo "== headless chromium, 540 x 1170 at device pixel ratio $ratio, served by scripts/serve-web.sh"
  (cd "$root/tests/web" && node measure.mjs "$web" "$staged" "$seconds" "$ratio" "$url")
done

lighthouse_version=12.8.2
echo "== Lighthouse $lighthouse_version, mobile preset, fresh save"
lighthouse_dir="${FORGEYARD_WEB_CACHE:-$HOME/.cache/forgeyard-web}/lighthouse-$lighthouse_version"
if [ ! -x "$lighthouse_dir/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$lighthouse_dir"
  npm install --no-audit --no-fund --loglevel=error --prefix "$lighthouse_dir" "lighthouse@$lighthouse_version" >&2
fi
CHROME_PATH=/usr/bin/chromium "$lighthouse_dir/node_modules/.bin/lighthouse" "$url" --quiet \
  --only-categories=performance,accessibility --output=json --output-path="$work/lighthouse.json" \
  --chrome-flags="--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader --ignore-gpu-blocklist"
node -e '
  const report = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  const score = (name) => Math.round(100 * report.categories[name].score);
  const audit = (name) => report.audits[name];
  console.log(JSON.stringify({ performance: score("performance"), accessibility: score("accessibility"),
    totalBlockingTimeMs: Math.round(audit("total-blocking-time").numericValue),
    largestContentfulPaintMs: Math.round(audit("largest-contentful-paint").numericValue),
    totalByteWeight: audit("total-byte-weight").numericValue,
    failedAccessibility: report.categories.accessibility.auditRefs
      .filter((ref) => ref.weight > 0 && report.audits[ref.id].score !== null && report.audits[ref.id].score < 1)
      .map((ref) => ref.id) }));
' "$work/lighthouse.json"
