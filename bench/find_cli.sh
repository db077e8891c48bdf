# Sourced by the bench scripts: sets `cli` to the quillmere-cli named as $1, else to the
# first one built under build*/, or stops. Not a sanitizer or fuzz build: its own
# bookkeeping would be most of any figure.
cli=${1:-}
if [ -z "$cli" ]; then
  cli=$(ls "$top"/build*/cli/quillmere-cli 2>/dev/null | grep -v -e sanitize -e fuzz |
    head -n 1 || true)
fi
[ -x "$cli" ] || { echo "build quillmere-cli first, or name it: $0 PATH" >&2; exit 1; }
