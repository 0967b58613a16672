#!/usr/bin/env bash
# The House as a player meets it, in a real window under Xvfb, driven only by the X server's
# keys and pointer: from the start scene to the main menu, New game, caught, the next-life panel
# shown and its "Try again" clicked, caught on the last life, the game-over panel shown and its
# button back to the main menu; then a second game that walks into the exit and wins, and the
# win panel's button back to the main menu. A panel counts as shown when its button's rectangle
# is lit and its text drawn in a screenshot of the window.
#
#   tests/app/window_course.sh LURK CONTENT_DIR
#
# The levels are the House itself with a few literal edits (tests/scenes/app/course/*.edits), so
# what is checked is the House's own screen layer: its fade, its lives screen and its panels.
set -euo pipefail

SCREEN="1280x720"
MENU_SCENE="MainMenu"
CAUGHT_LEVEL="CourseCaught"    # the enemy catches the player as each of his two lives starts
WIN_LEVEL="CourseWin"          # the player starts a step and a half before the exit zone
# Window pixels from the top left at 1280x720. The menu's "New game" sits 60 px above the centre;
# a panel's buttons are 320x64, "Try again" 40 px below the centre, the game-over and win panels'
# "Main menu" 60 px below it; each panel's title is 800x80, 120 px above the centre.
NEW_GAME_X=640 NEW_GAME_Y=300
TRY_AGAIN_X=640 TRY_AGAIN_Y=400
MAIN_MENU_X=640 MAIN_MENU_Y=420
TITLE_CROP="800x80+240+200"
LIVES_CROP="400x200+440+240"   # the lives screen's label and count, at the centre
LIVES_AFTER=2                  # seconds after a level's first frame: the lives screen is up
PANEL_SECONDS=30               # how long a catch may take to end at a panel
MAX_AROUND=0.04                # mean brightness (0..1) of the game darkened by a panel
MIN_LIT=0.05                   # mean brightness of a button's background that is not black
MAX_EVEN=0.02                  # pixel deviation (0..1) of a button's background without text
MIN_TEXT=0.06                  # pixel deviation of a button's rectangle that shows its text

lurk="$(realpath "$1")"
content="$(realpath "$2")"
here="$(dirname "$(realpath "$0")")"
levels="$here/../scenes/app/course"

fail() { echo "window_course: $*" >&2; report_problems || true; keep_pictures; exit 1; }
# shellcheck source=window_game.sh
. "$here/window_game.sh"
under_xvfb 115 "$0" "$@"

start_dir="$PWD"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

say() { echo "window_course: $*"; }
# A check the course can go on after: it is listed, and the test fails at the end.
problems=()
problem() { echo "window_course: FAILED: $*" >&2; problems+=("$*"); }
report_problems() {
  [ ${#problems[@]} -eq 0 ] && return 0
  echo "window_course: ${#problems[@]} check(s) failed:" >&2
  printf '  %s\n' "${problems[@]}" >&2
  return 1
}
# The pictures stay beside the test's run (build/.../tests/window_course/), passed or not.
keep_pictures() {
  mkdir -p "$start_dir/window_course"
  cp ./*.png "$start_dir/window_course/" 2>/dev/null || true
}
deviation() { convert "$1" -crop "$2" +repage -format "%[fx:standard_deviation]" info:; }
# The 320x64 rectangle of a button centred at x,y; a 24x24 patch at its left end, which holds no
# text; and a 100x64 strip of the panel beside it.
button_crop() { echo "320x64+$(( $1 - 160 ))+$(( $2 - 32 ))"; }
button_edge() { echo "24x24+$(( $1 - 150 ))+$(( $2 - 12 ))"; }
beside_button() { echo "100x64+$(( $1 - 280 ))+$(( $2 - 32 ))"; }
# Whether the panel title in a picture is drawn red (the game-over panel's) or not.
title_red() {
  local rg
  rg="$(convert "$1" -crop "$TITLE_CROP" +repage -format "%[fx:mean.r] %[fx:mean.g]" info:)"
  awk -v r="${rg% *}" -v g="${rg#* }" 'BEGIN { exit !(r > 2 * g + 0.01) }'
}

# Waits for the panel whose button is centred at $2,$3 to show, and keeps that picture as
# $1.png. Shown means: the panel darkens the game around the button, the button's background is
# lit and even, and its rectangle shows its text. $4 is "red" when the panel's title must be red,
# "plain" when it must not (which tells the game-over panel from the others).
wait_for_panel() {
  local name="$1" x="$2" y="$3" title="$4" around="" lit="" even="" text=""
  for _ in $(seq $(( PANEL_SECONDS * 2 ))); do
    import -window root "$name.png"
    around="$(mean "$name.png" "$(beside_button "$x" "$y")")"
    lit="$(mean "$name.png" "$(button_edge "$x" "$y")")"
    even="$(deviation "$name.png" "$(button_edge "$x" "$y")")"
    text="$(deviation "$name.png" "$(button_crop "$x" "$y")")"
    if above "$MAX_AROUND" "$around" && above "$lit" "$MIN_LIT" && above "$MAX_EVEN" "$even" && above "$text" "$MIN_TEXT"; then
      if { [ "$title" = red ] && title_red "$name.png"; } || { [ "$title" = plain ] && ! title_red "$name.png"; }; then
        say "the $name panel shows (beside the button $around, its background $lit, its text deviation $text)"
        return 0
      fi
    fi
    sleep 0.5
  done
  fail "no $name panel within $PANEL_SECONDS s: beside the button $around (below $MAX_AROUND under a panel), its background $lit (above $MIN_LIT when lit) deviating $even (below $MAX_EVEN when even), its text deviation $text (above $MIN_TEXT when drawn); see $name.png"
}

click_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.3
  xdotool click 1
}
# Clicks the button of panel $1 at $2,$3 as a player does: the pointer comes from beside it onto
# it, and the button lights under it. A pointer held by the view (locked for mouse look) stays
# where it was last free and lights nothing, however the mouse moves.
click_panel_button() {
  local name="$1" x="$2" y="$3" idle lit
  xdotool mousemove --window "$window" $(( x - 300 )) "$y"
  sleep 0.4
  import -window root "$name-idle.png"
  xdotool mousemove --window "$window" "$x" "$y"
  sleep 0.4
  import -window root "$name-hover.png"
  idle="$(mean "$name-idle.png" "$(button_edge "$x" "$y")")"
  lit="$(mean "$name-hover.png" "$(button_edge "$x" "$y")")"
  if above "$lit" "$(awk -v i="$idle" 'BEGIN { print i + 0.01 }')"; then
    say "the $name panel's button lights under the pointer ($lit beside $idle)"
  else
    problem "the $name panel's button does not light under the pointer ($lit, $idle with the pointer beside it): the pointer is not free"
  fi
  xdotool click 1
}

# A content folder the game can run: the real content with the derived levels added to the scene
# list, and the main menu's new game pointed at the level of $1.
make_content() {
  rm -rf game && mkdir -p game/scenes
  for entry in "$content"/*; do
    [ "$(basename "$entry")" = scenes ] || ln -s "$entry" game/
  done
  for scene in "$content"/scenes/*.json; do
    case "$(basename "$scene")" in
      index.json | "$MENU_SCENE.json") ;;
      *) ln -s "$scene" game/scenes/ ;;
    esac
  done
  sed "s/\"levelSceneName\": \"[^\"]*\"/\"levelSceneName\": \"$1\"/" "$content/scenes/$MENU_SCENE.json" > "game/scenes/$MENU_SCENE.json"
  grep -qF "\"levelSceneName\": \"$1\"" "game/scenes/$MENU_SCENE.json" || fail "$MENU_SCENE.json has no levelSceneName to point at $1"
  for level in "$CAUGHT_LEVEL" "$WIN_LEVEL"; do derive_level "$level"; done
  sed "s/]/, \"$CAUGHT_LEVEL\", \"$WIN_LEVEL\"]/" "$content/scenes/index.json" > game/scenes/index.json
}

# Starts the game at its start scene, with its own data directory $1, and waits for the menu.
start_game() {
  rm -f out.txt
  "${launch[@]}" "$lurk" --content "$work/game" --data-dir "$work/$1" --width 1280 --height 720 --stats \
    > out.txt 2> err.txt &
  game=$!
  wait_for "first frame of \"$MENU_SCENE\"" 25 || { cat out.txt err.txt >&2; fail "no first frame of $MENU_SCENE"; }
  window="$(xdotool search --sync --name '^Lurk$' | head -n 1)"
}
# New game from the menu, to the level $1; the lives screen shows over the intro's black.
new_game() {
  sleep 1
  click_at "$NEW_GAME_X" "$NEW_GAME_Y"
  wait_for "first frame of \"$1\"" 30 || { cat out.txt >&2; fail "New game did not lead to $1"; }
  sleep "$LIVES_AFTER"
  import -window root "$1-lives.png"
  local d
  d="$(deviation "$1-lives.png" "$LIVES_CROP")"
  above "$d" "$MIN_TEXT" || fail "the lives screen does not show over the intro in $1 (deviation $d at the centre); see $1-lives.png"
  say "the lives screen shows in $1 (deviation $d at the centre)"
}
back_to_menu() {
  wait_for "first frame of \"$MENU_SCENE\"" 20 2 || { cat out.txt >&2; fail "$1 did not lead back to $MENU_SCENE"; }
  sleep 1
  import -window root "$2.png"
  say "$1 led back to $MENU_SCENE"
}

# Caught twice: next life, then game over, then the menu.
make_content "$CAUGHT_LEVEL"
start_game data-caught
import -window root menu.png
new_game "$CAUGHT_LEVEL"
wait_for_panel next-life "$TRY_AGAIN_X" "$TRY_AGAIN_Y" plain
click_panel_button next-life "$TRY_AGAIN_X" "$TRY_AGAIN_Y"
wait_for_panel game-over "$MAIN_MENU_X" "$MAIN_MENU_Y" red
click_panel_button game-over "$MAIN_MENU_X" "$MAIN_MENU_Y"
back_to_menu "the game-over panel's Main menu" menu-after-game-over
end_game
cat out.txt >> all-out.txt

# Walked out: the win, then the menu.
make_content "$WIN_LEVEL"
start_game data-win
new_game "$WIN_LEVEL"
sleep 1.5                      # the intro's fade clears and the player may move
xdotool keydown w
wait_for_panel win "$MAIN_MENU_X" "$MAIN_MENU_Y" plain
xdotool keyup w
# The one button of the panel has the keyboard's focus: Enter presses it.
xdotool key Return
if wait_for "first frame of \"$MENU_SCENE\"" 4 2; then
  say "Enter on the win panel led back to $MENU_SCENE"
else
  problem "Enter on the win panel did not press its button"
  click_panel_button win "$MAIN_MENU_X" "$MAIN_MENU_Y"
fi
back_to_menu "the win panel's Main menu" menu-after-win
end_game
cat out.txt >> all-out.txt

grep -E "frames per second|peak memory" all-out.txt || true
keep_pictures
report_problems || exit 1
say "passed; pictures in $start_dir/window_course"
