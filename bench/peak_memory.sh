#!/usr/bin/env bash
# Peak resident memory of `quillmere-cli assign` over 1,000 and 10,000 copies of one patch,
# from GNU time (Debian package `time`). The templates stay in memory and the targets pass
# one at a time, so the two figures should differ only by the longer list of names.
#   bench/peak_memory.sh [path/to/quillmere-cli]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

source "$top/bench/find_cli.sh"
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }

# The largest real patch when the corpus is there, else a small one of ours.
corpus="$top/../shared/corpus/real"
patch=$(ls -S "$corpus"/*.pch 2>/dev/null | head -n 1 || true)
[ -n "$patch" ] || patch="$top/tests/data/cli/target.pch"
template="$top/tests/data/cli/template_a.pch"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "patch: $patch ($(stat -c %s "$patch") bytes); cli: $cli"
for count in 1000 10000; do
  rm -rf "$work/targets" && mkdir "$work/targets"
  for ((i = 0; i < count; i++)); do cp "$patch" "$work/targets/target$i.pch"; done
  /usr/bin/time -v -o "$work/time.txt" "$cli" assign -t "$template" --mode both \
    -- "$work"/targets/*.pch >/dev/null 2>&1
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
  echo "$count targets: peak $peak KB, $wall wall clock"
done
