#!/usr/bin/env bash
# System calls per target of a whole run of quillmere-cli, counted by strace over a fixed
# run: TARGETS copies of the real patch Arp2600Basic (4.1 KB) and 8 templates that are it
# with every knob moved, mode both, old assignments kept, so that every target changes.
# One line per way of naming the targets (each by name, or their folder with -r), rule, and
# with and without the undo history; `--detail` adds strace's table.
#   bench/count_syscalls.sh build/cli/quillmere-cli [TARGETS] [--detail]
set -euo pipefail
cli=$(realpath "$1")
targets=${2:-2000}
detail=${3:-}
source_patch=$(dirname "$0")/../../shared/corpus/real/aolney_nord-modular-book_Arp2600Basic.pch
[ -r "$source_patch" ] || { echo "no real corpus at $(dirname "$source_patch")" >&2; exit 1; }
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmere-syscalls-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/templates" "$work/targets" "$work/home"
template_options=()
for shift in 1 2 3 4 5 6 7 8; do
  awk -v shift="$shift" '/^\[KnobMapDump\]/ { in_map = 1; print; next }
    /^\[\/KnobMapDump\]/ { in_map = 0 }
    in_map && NF == 4 { $4 = ($4 + shift) % 18; print $0 " "; next } { print }' \
    "$source_patch" > "$work/templates/t$shift.pch"
  template_options+=(-t "$work/templates/t$shift.pch")
done
for given in names folder; do
for match in names types; do
  for history in on off; do
    rm -rf "$work/targets" "$work/home"
    mkdir "$work/targets" "$work/home"
    for ((i = 0; i < targets; i++)); do cp "$source_patch" "$work/targets/p$i.pch"; done
    chmod u+w "$work/targets"/*.pch
    sync
    options=(assign "${template_options[@]}" --mode both --keep-old --match "$match")
    [ "$history" = on ] || options+=(--no-history)
    if [ "$given" = names ]; then options+=("$work/targets"/*.pch); else options+=(-r "$work/targets"); fi
    HOME=$work/home XDG_STATE_HOME=$work/home/state strace -f -c -o "$work/count" \
      "$cli" "${options[@]}" > "$work/out" 2>&1 || { cat "$work/out" >&2; exit 1; }
    total=$(awk '$NF == "total" { print $(NF-2) }' "$work/count")
    printf '%-6s %-6s history %-3s  %6.2f system calls per target (%d in all, %d targets)\n' \
      "$given" "$match" "$history" "$(echo "$total / $targets" | bc -l)" "$total" "$targets"
    [ -z "$detail" ] || cat "$work/count"
  done
done
done
