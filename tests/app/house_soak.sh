#!/usr/bin/env bash
# An hour of the House in one process: the demo's input script replayed every LOOP seconds, the
# level loaded again each time, at the demo's frame time. Every loop must end in the win (so the
# House is played for real the whole hour), no sanitizer may report, and the memory in use may
# grow at most MAX_GROWTH_PERCENT from minute FROM_MINUTE to the last minute.
#
#   tests/app/house_soak.sh LURK CONTENT_DIR
set -euo pipefail

SCENE="House"
LOOP=90               # seconds of one play-through: the demo wins at 86.5 s
MINUTES=60
FROM_MINUTE=5         # the level's first loads and the allocator's first growth are over by then
MAX_GROWTH_PERCENT=5
WIN_LINE="enemy: the player won"

lurk="$(realpath "$1")"
content="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "house_soak: $*" >&2; exit 1; }

status=0
"$lurk" run "$SCENE" --content "$content" --data-dir "$work/data" --input "$content/demo/house.input" \
  --seconds $((MINUTES * 60)) --loop "$LOOP" --trace enemy --memory-report > "$work/out.txt" 2> "$work/err.txt" ||
  status=$?
grep "memory at" "$work/err.txt" || true
if [ "$status" != 0 ] || grep -qE "Sanitizer|runtime error" "$work/err.txt"; then
  tail -n 60 "$work/err.txt" >&2
  fail "the run ended with status $status or a sanitizer report"
fi

loops=$((MINUTES * 60 / LOOP))
wins="$(grep -cF "$WIN_LINE" "$work/out.txt" || true)"
[ "$wins" = "$loops" ] || fail "$wins of $loops play-throughs reached the win"

mib_at() {
  sed -n "s/^lurk: memory at $1 min: \([0-9.]*\) MiB.*/\1/p" "$work/err.txt"
}
from="$(mib_at "$FROM_MINUTE")"
to="$(mib_at "$MINUTES")"
[ -n "$from" ] && [ -n "$to" ] || fail "no memory report at minute $FROM_MINUTE or $MINUTES"
growth="$(awk -v a="$from" -v b="$to" 'BEGIN { printf "%.2f", (b - a) * 100 / a }')"
awk -v g="$growth" -v m="$MAX_GROWTH_PERCENT" 'BEGIN { exit !(g <= m) }' ||
  fail "memory grew $growth % from minute $FROM_MINUTE ($from MiB) to minute $MINUTES ($to MiB), more than $MAX_GROWTH_PERCENT %"
echo "house_soak: $wins play-throughs; memory $from MiB at minute $FROM_MINUTE, $to MiB at minute $MINUTES ($growth %)"
