#!/usr/bin/env bash
# Checks that every generated asset is what its generator makes: runs each scripts/make_*.py
# in a copy of the tracked files and compares every file it wrote with the tree's. Names each
# file that differs (or that the tree lacks) with its generator, and exits with 1 then.
# Usage: scripts/check-generated.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT

# The working tree's tracked files, so an edit not yet committed is checked too.
git -C "$root" ls-files -z | (cd "$root" && xargs -0 cp --parents -t "$copy")
find "$copy" -type f -print0 | xargs -0 touch -d @0

faults=0
for generator in "$root"/scripts/make_*.py; do
  name="scripts/$(basename "$generator")"
  (cd "$copy" && python3 "$name") || { echo "generated assets: $name failed" >&2; faults=$((faults + 1)); continue; }
  # What the generator wrote is newer than the copy's epoch stamps.
  while IFS= read -r -d '' file; do
    relative="${file#"$copy"/}"
    if [ ! -f "$root/$relative" ]; then
      echo "generated assets: $relative is made by $name but not in the tree" >&2
      faults=$((faults + 1))
    elif ! cmp -s "$file" "$root/$relative"; then
      echo "generated assets: $relative differs from what $name makes (run: python3 $name)" >&2
      faults=$((faults + 1))
    fi
    touch -d @0 "$file"
  done < <(find "$copy" -type f -newermt @1 ! -path "$copy/scripts/*" -print0)
done
if [ "$faults" -gt 0 ]; then
  echo "generated assets: $faults problem(s)" >&2
  exit 1
fi
echo "generated assets: every file matches its generator"
