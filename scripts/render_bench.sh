#!/usr/bin/env bash
# Renderer frame time under Xvfb (Mesa llvmpipe): the full factory against an empty scene,
# both measured in one run of bench/RenderBench, and their ratio. The drawing thread's own
# CPU time is printed beside the frame time: Mesa rasterizes on worker threads.
# Usage: scripts/render_bench.sh [BUILD_DIR]   (default: build-bench, a Release build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFORGEYARD_TESTS=OFF >/dev/null
ninja -C "$build" -j4 RenderBench >/dev/null
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/RenderBench" \
  --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
python3 - "$out" <<'PY'
import json, sys
runs = {b["run_name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
full, empty = runs["RenderFullFactory"], runs["RenderEmptyScene"]
ratio = full["real_time"] / empty["real_time"]
def figures(run):
    return (f"{run['real_time']:.2f} ms/frame ({run['cpu_time']:.2f} ms on the drawing thread, "
            f"{run['draw_calls']:.0f} draw calls)")
print(f"full factory {figures(full)}, empty scene {figures(empty)}, ratio {ratio:.1f}")
PY
