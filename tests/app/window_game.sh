# What the windowed tests (window_smoke.sh, window_course.sh, window_looks.sh) share: their own X
# server, the game launched under the sanitizers, its output waited on, pictures measured, and
# levels derived from the House. Sourced after the script has set $here (this folder), $lurk (the
# game), $SCREEN (WxH) and its own fail(); derive_level also wants $content and $levels.

# Runs the calling script again under a fresh Xvfb of $SCREEN, ended after $1 seconds, unless it
# runs there already: under_xvfb SECONDS "$0" "$@".
under_xvfb() {
  local seconds="$1"
  shift
  [ -n "${LURK_WINDOW_TEST_DISPLAY:-}" ] && return 0
  export LURK_WINDOW_TEST_DISPLAY=1
  exec timeout "$seconds" xvfb-run -a -s "-screen 0 ${SCREEN}x24" "$@"
}

# SDL's use of D-Bus leaves one allocation at exit that is not ours.
export LSAN_OPTIONS="suppressions=$here/window_smoke.lsan${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Mesa's software GL driver is loaded with the GL context and unloaded when it closes; what it
# still held then looks lost to the leak checker of a sanitizer build. Kept loaded (after the
# sanitizer's runtime, which must come first), its memory stays reachable and the check still
# covers all of ours.
asan_runtime="$(ldd "$lurk" | awk '/libasan/ { print $3 }')"
gl_driver="$(find /usr/lib -name swrast_dri.so 2>/dev/null | head -n 1)"
# env execs the game, so $! of a game in the background is the game itself.
launch=(env)
if [ -n "$asan_runtime" ] && [ -n "$gl_driver" ]; then
  launch+=("LD_PRELOAD=$asan_runtime $gl_driver${LD_PRELOAD:+ $LD_PRELOAD}")
fi

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# The mean brightness (0..1) of a w x h strip at x,y of a picture.
mean() { convert "$1" -crop "$2" +repage -format "%[fx:mean]" info:; }

# Waits up to $2 seconds for a line in the game's output (out.txt) that is there $3 times (1).
wait_for() {
  for _ in $(seq $(( $2 * 10 ))); do
    [ "$(grep -cF "$1" out.txt 2>/dev/null)" -ge "${3:-1}" ] && return 0
    sleep 0.1
  done
  return 1
}

# SDL turns SIGTERM into a request to quit: the game ($game) ends as when its window is closed,
# and a sanitizer build checks for leaks on the way out.
end_game() {
  kill -TERM "$game"
  wait "$game" || { cat err.txt >&2; fail "the game did not end cleanly when asked to quit"; }
}

# Writes game/scenes/$1.json: House.json with the edits of $levels/$1.edits, each "-" line's text
# (found exactly once) replaced by the "+" line's after it.
derive_level() {
  local scene from="" line
  scene="$(cat "$content/scenes/House.json")"
  while IFS= read -r line; do
    case "$line" in
      "- "*) from="${line#- }" ;;
      "+ "*)
        [ "$(grep -cF -- "$from" "$content/scenes/House.json")" = 1 ] ||
          fail "$1.edits: House.json no longer holds this text once: $from"
        scene="${scene/"$from"/"${line#+ }"}" ;;
    esac
  done < "$levels/$1.edits"
  printf '%s\n' "$scene" > "game/scenes/$1.json"
}
