#!/usr/bin/env bash
# Peak resident memory of `quillmere-cli assign --dry-run -r` against the run it foresees,
# `assign -r` with its undo history, and the `undo` of that run, over COUNT copies of a small
# patch in folders of 1,000, from GNU time (Debian package `time`). What the dry run and the
# undo hold should not grow with the library faster than what the run holds.
#   bench/dry_run_memory.sh [path/to/quillmere-cli [COUNT]]   (COUNT: 100000)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

source "$top/bench/find_cli.sh"
count=${2:-100000}
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }

patch="$top/tests/data/cli/target.pch"
template="$top/tests/data/cli/template_a.pch"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The run's undo history goes here, not to the user's own.
export XDG_DATA_HOME="$work/data"
mkdir -p "$work/library/0"
for ((i = 0; i < 1000 && i < count; i++)); do cp "$patch" "$work/library/0/target$i.pch"; done
for ((f = 1; f * 1000 < count; f++)); do cp -r "$work/library/0" "$work/library/$f"; done
echo "$count copies of $patch ($(stat -c %s "$patch") bytes); cli: $cli"

# The dry run first, while every target still has changes to foresee.
measure() {
  local what=$1
  shift
  /usr/bin/time -v -o "$work/time.txt" "$cli" "$@" >/dev/null 2>&1 || true
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
  echo "$what: peak $peak KB, $wall wall clock"
}
assign=(assign -t "$template" --mode both -r "$work/library")
measure "assign --dry-run -r" "${assign[@]}" --dry-run
measure "assign -r" "${assign[@]}"
measure "undo" undo
