#!/usr/bin/env bash
# The game in a real window under Xvfb: the start scene's menu draws and answers the X server's
# pointer (the button under it lights, a click on "New game" starts the game), and the level
# loads and draws; each picture is checked not to be blank.
#
#   tests/app/window_smoke.sh LURK CONTENT_DIR
#
# What it looks at is named here, so it can be pointed at another menu or level.
set -euo pipefail

MENU_SCENE="MainMenu"          # the first scene with a menu, reached from the start scene
LOADING_SCENE="LoadScene"      # what the menu's new game goes through
LEVEL_SCENE="House"            # the level it leads to
# The "New game" button and a button beside it, in window pixels from the top left, at 1280x720:
# the menu lays its buttons out from the screen's centre (New game 60 px above it, Settings
# 100 px below it, each 320x64).
NEW_GAME_X=640 NEW_GAME_Y=300
BESIDE_X=640 BESIDE_Y=460
# 1 when the level shows a picture of its own a few seconds in (the house does, once its lives
# screen has gone); 0 checks only its size and its loading.
LEVEL_DRAWS_PICTURE="${LEVEL_DRAWS_PICTURE:-1}"
LEVEL_SECONDS=6                # how long after its first frame the level's picture is taken
MIN_DEVIATION=0.02             # pixel standard deviation (0..1) of a picture that is not blank
SCREEN="1280x720"

lurk="$(realpath "$1")"
content="$(realpath "$2")"
here="$(dirname "$(realpath "$0")")"

fail() { echo "window_smoke: $*" >&2; exit 1; }
# shellcheck source=window_game.sh
. "$here/window_game.sh"
under_xvfb 55 "$0" "$@"

start_dir="$PWD"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

deviation() { identify -format "%[fx:standard_deviation]" "$1"; }
not_blank() {
  local d
  d="$(deviation "$1")"
  above "$d" "$MIN_DEVIATION" || fail "$1 is blank (pixel deviation $d, at most $MIN_DEVIATION)"
  echo "window_smoke: $1 varies (pixel deviation $d)"
}

# The menu, from the start scene, with the pointer of the X server over "New game".
"${launch[@]}" "$lurk" --content "$content" --data-dir "$work/data" --width 1280 --height 720 --stats --quit-after 40 \
  --screenshot start.png --after 1 > out.txt 2> err.txt &
game=$!
wait_for "first frame of \"$MENU_SCENE\"" 20 || { cat out.txt err.txt >&2; fail "no first frame of $MENU_SCENE"; }
window="$(xdotool search --sync --name '^Lurk$' | head -n 1)"
xdotool mousemove --window "$window" "$NEW_GAME_X" "$NEW_GAME_Y"
sleep 1
import -window root menu.png
not_blank menu.png
wait_for "screenshot start.png" 10 || fail "the game saved no screenshot start.png"
not_blank start.png
# The button under the pointer is lit; one beside it is not (their left ends hold no text).
hovered="$(mean menu.png "40x40+$(( NEW_GAME_X - 155 ))+$(( NEW_GAME_Y - 20 ))")"
other="$(mean menu.png "40x40+$(( BESIDE_X - 155 ))+$(( BESIDE_Y - 20 ))")"
above "$hovered" "$(awk -v o="$other" 'BEGIN { print o + 0.01 }')" ||
  fail "the button under the pointer is not lit (brightness $hovered beside $other)"
echo "window_smoke: the button under the pointer is lit ($hovered beside $other)"

# New game: through the loading scene to the level.
xdotool click 1
wait_for "first frame of \"$LEVEL_SCENE\"" 25 || { cat out.txt >&2; fail "the click on New game did not lead to $LEVEL_SCENE"; }
grep -qF "first frame of \"$LOADING_SCENE\"" out.txt || fail "the game did not go through $LOADING_SCENE"
sleep "$LEVEL_SECONDS"
import -window root level.png
end_game
[ "$(identify -format "%wx%h" level.png)" = "$SCREEN" ] || fail "level.png is not $SCREEN"
if [ "$LEVEL_DRAWS_PICTURE" = 1 ]; then
  not_blank level.png
fi
grep -E "frames per second|peak memory" out.txt || true
# The pictures stay beside the test's run (build/.../tests/window_smoke/) for a person to look at.
mkdir -p "$start_dir/window_smoke"
cp menu.png start.png level.png "$start_dir/window_smoke/"
echo "window_smoke: passed; pictures in $start_dir/window_smoke"
