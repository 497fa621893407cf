#!/usr/bin/env bash
# Builds the libFuzzer programs with clang, AddressSanitizer and UBSan, and runs each
# fuzz target for SECONDS (default 60), all four side by side.
# Usage: scripts/fuzz.sh [SECONDS] [BUILD_DIR]; FORGEYARD_FUZZ_SEED=N repeats a run's
# mutations (CI uses 1; 0, the default, lets libFuzzer pick).
# Seeds: the shipped tables, templates and layouts, plus tests/fuzz/corpus/. A crash, hang
# or sanitizer report leaves its input in BUILD_DIR/crashes/<target>/ and fails the run;
# fix the fault, then copy the input into tests/fuzz/corpus/<target>/ so every build
# replays it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build_dir="${2:-$root/build-fuzz}"
seed="${FORGEYARD_FUZZ_SEED:-0}"

CC=clang CXX=clang++ CMAKE_BUILD_TYPE=RelWithDebInfo "$root/scripts/build.sh" "$build_dir" \
  -DFORGEYARD_FUZZ=ON -DFORGEYARD_TESTS=OFF -DFORGEYARD_BENCH=OFF -DFORGEYARD_RENDER=OFF -DFORGEYARD_WERROR=ON

seed_tables() {
  local out="$1" index=0
  for table in shop floor melt units order build floorlevel miner floorinfo; do
    { printf "\\x$(printf %02x $index)"; cat "$root/assets/refdata/$table.txt"; } >"$out/$table"
    index=$((index + 1))
  done
}

seed_templates() {
  local out="$1"
  find "$root/assets" -name '*.json' -print0 | while IFS= read -r -d '' file; do
    cp "$file" "$out/$(echo "${file#"$root"/assets/}" | tr '/ ' '__')"
  done
}

run_target() {
  local name="$1" corpus="$build_dir/corpus/$1" crashes="$build_dir/crashes/$1"
  mkdir -p "$corpus" "$crashes"
  case "$name" in
    tables) seed_tables "$corpus" ;;
    template) seed_templates "$corpus" ;;
  esac
  cp "$root/tests/fuzz/corpus/$name/"* "$corpus/" 2>/dev/null || true
  local dict=()
  if [ -f "$root/fuzz/$name.dict" ]; then
    dict=(-dict="$root/fuzz/$name.dict")
  fi
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build_dir/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -seed="$seed" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "${dict[@]}" >"$build_dir/fuzz_$name.log" 2>&1
}

status=0
pids=()
names=(tables save script template)
for name in "${names[@]}"; do
  run_target "$name" &
  pids+=($!)
done
for i in "${!names[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: no fault in ${seconds}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build_dir/fuzz_${names[$i]}.log" | grep -o '[0-9]*$') inputs)"
  else
    echo "fuzz ${names[$i]}: FAULT, see $build_dir/fuzz_${names[$i]}.log and $build_dir/crashes/${names[$i]}/" >&2
    status=1
  fi
done
exit $status
