#!/usr/bin/env bash
# What the House looks like in a real window under Xvfb: the hall at the start (plaster walls,
# board floor, the doors' models) and the stalker coming down the hall at the player and seizing
# him, each picture compared with a reference (tests/app/looks/*.png) within a tolerance, not
# byte for byte: as a whole, and in the patch that must show the walls' texture or the
# stalker's silhouette. The game steps a fixed 0.02 s a frame (--dt), so each picture is of the
# same moment of play however fast the machine draws.
#
#   tests/app/window_looks.sh LURK CONTENT_DIR
#   LURK_UPDATE_LOOKS=1 tests/app/window_looks.sh LURK CONTENT_DIR   makes the references anew
#
# Look at new references before committing them: they are what the test then holds the game to.
set -euo pipefail

SCREEN="1280x720"
COMPARE_SIZE="640x360"   # pictures are compared, and references kept, at half size
CAUGHT_LEVEL="CourseCaught"
MAX_PICTURE_RMSE=0.02    # root mean square difference (0..1) of a whole picture from its reference
MAX_PATCH_RMSE=0.04      # of the patch that must show what the picture is for
MIN_TEXTURE=0.03         # pixel deviation (0..1) of a wall patch that is not one flat colour

lurk="$(realpath "$1")"
content="$(realpath "$2")"
here="$(dirname "$(realpath "$0")")"
levels="$here/../scenes/app/course"
references="$here/looks"

fail() { echo "window_looks: $*" >&2; keep_pictures; exit 1; }
# shellcheck source=window_game.sh
. "$here/window_game.sh"
under_xvfb 170 "$0" "$@"

start_dir="$PWD"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
say() { echo "window_looks: $*"; }
keep_pictures() {
  mkdir -p "$start_dir/window_looks"
  cp ./*.png "$start_dir/window_looks/" 2>/dev/null || true
}

# The real content with the level where the enemy starts a step ahead of the player.
rm -rf game && mkdir -p game/scenes
for entry in "$content"/*; do [ "$(basename "$entry")" = scenes ] || ln -s "$entry" game/; done
for scene in "$content"/scenes/*.json; do [ "$(basename "$scene")" = index.json ] || ln -s "$scene" game/scenes/; done
derive_level "$CAUGHT_LEVEL"
sed "s/]/, \"$CAUGHT_LEVEL\"]/" "$content/scenes/index.json" > game/scenes/index.json

# Plays scene $1 from its start with the pictures "NAME@SECONDS" that follow, each saved as
# NAME.png and a half-size NAME-small.png.
play() {
  local scene="$1" shot args=()
  shift
  for shot in "$@"; do args+=(--screenshot "${shot%@*}.png" --after "${shot#*@}"); done
  local last="${*: -1}"
  "${launch[@]}" "$lurk" --content "$work/game" --data-dir "$work/data-$scene" --scene "$scene" --dt 0.02 \
    --width 1280 --height 720 "${args[@]}" --quit-after "$(awk -v t="${last#*@}" 'BEGIN { print t + 0.1 }')" \
    > "out-$scene.txt" 2> "err-$scene.txt" || { cat "out-$scene.txt" "err-$scene.txt" >&2; fail "$scene did not play"; }
  for shot in "$@"; do
    [ -f "${shot%@*}.png" ] || fail "no picture ${shot%@*}.png of $scene"
    convert "${shot%@*}.png" -resize "$COMPARE_SIZE!" "${shot%@*}-small.png"
  done
}
rmse() { { compare -metric RMSE "$@" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'; }

# Compares NAME-small.png with its reference, as a whole and in the patch $2 (WxH+X+Y at half
# size) that shows $3.
check() {
  local name="$1" patch="$2" what="$3" reference="$references/$1.png" whole part
  if [ -n "${LURK_UPDATE_LOOKS:-}" ]; then
    mkdir -p "$references"
    cp "$name-small.png" "$reference"
    say "wrote $reference"
    return 0
  fi
  [ -f "$reference" ] || fail "no reference $reference (LURK_UPDATE_LOOKS=1 makes it)"
  whole="$(rmse "$name-small.png" "$reference")"
  convert "$name-small.png" -crop "$patch" +repage "$name-patch.png"
  convert "$reference" -crop "$patch" +repage "$name-reference-patch.png"
  part="$(rmse "$name-patch.png" "$name-reference-patch.png")"
  above "$whole" "$MAX_PICTURE_RMSE" && fail "$name.png is $whole from its reference (at most $MAX_PICTURE_RMSE)"
  above "$part" "$MAX_PATCH_RMSE" && fail "$name.png's $what is $part from the reference's (at most $MAX_PATCH_RMSE)"
  say "$name.png: $whole from its reference, $part in the patch of $what"
}

play House hall@7
play "$CAUGHT_LEVEL" coming@3.3 seized@3.7

wall="$(convert hall-small.png -crop 60x120+160+90 +repage -colorspace Gray -format "%[fx:standard_deviation]" info:)"
above "$wall" "$MIN_TEXTURE" || fail "the hall's west wall is one flat colour (deviation $wall, at least $MIN_TEXTURE)"
say "the hall's west wall shows its texture (deviation $wall)"
check hall 60x120+160+90 "west wall"
check coming 140x300+250+50 "stalker coming down the hall"
check seized 260x330+190+20 "stalker seizing the player"
keep_pictures
say "passed; pictures in $start_dir/window_looks"
