#!/usr/bin/env bash
# Wall-clock time of `quillmere-cli undo` against the run it undoes, `assign` with its undo
# history, over COUNT copies of a real-size patch, in PASSES alternating passes of one
# library: an undo writes as many files as the run, and should take about as long.
#   bench/undo_speed.sh [path/to/quillmere-cli [COUNT [PASSES]]]   (2000, 5)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

source "$top/bench/find_cli.sh"
count=${2:-2000}
passes=${3:-5}

corpus="$top/../shared/corpus/real"
patch=$(ls -S "$corpus"/*.pch 2>/dev/null | head -n 1 || true)
[ -n "$patch" ] || patch="$top/tests/data/cli/target.pch"
template="$top/tests/data/cli/template_a.pch"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
mkdir "$work/library"
for ((i = 0; i < count; i++)); do cp "$patch" "$work/library/target$i.pch"; done
echo "$count copies of $patch; cli: $cli; load: $(cut -d' ' -f1-3 /proc/loadavg)"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
for ((pass = 1; pass <= passes; pass++)); do
  run=$(seconds "$cli" assign -t "$template" --mode both -r "$work/library")
  undo=$(seconds "$cli" undo)
  printf 'pass %d: assign %.2f s, undo %.2f s, undo/assign %.2f\n' "$pass" "$run" "$undo" \
    "$(echo "$undo / $run" | bc -l)"
done
