#!/usr/bin/env bash
# What only a real X server shows, run against one build folder on the X
# server in DISPLAY (scripts/with_xvfb.sh gives one): a capture; the game's
# icon on its window; the game played through its real loop by xdotool and
# ended by SIGTERM, which it takes as a quit request (exit 0, and under the
# sanitizers a clean leak check); a run recorded, verified and watched; and
# the game's own last word when its window is destroyed from outside or its
# connection is cut.
#   scripts/x_server_checks.sh BUILD_FOLDER
set -euo pipefail
build=$1
. "$(dirname "$0")/played_run.sh"
game="$build/varnek-zolt"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "x server checks: $*" >&2
  exit 1
}

echo "-- capture"
"$game" --capture "$scratch/frame.png" >"$scratch/out" || fail "capture exited with $?"
last=$(tail -n 1 "$scratch/out")
[ "$last" = "CAPTURE_OK: $scratch/frame.png" ] || fail "capture reported '$last'"

# Starts the game and waits for its window: sets pid and window. A game that
# ends before its window shows is said and started once more (seen once on a
# loaded machine, right after the previous game ended). The game's
# environment is game_env: OpenAL's silent null device unless said otherwise.
game_env=(ALSOFT_DRIVERS=null)
game_args=()
start_game() {
  local attempt
  for attempt in 1 2; do
    env "${game_env[@]}" "$game" "${game_args[@]}" >"$scratch/play.out" 2>"$scratch/play.err" &
    pid=$!
    if wait_for_window "$pid" 200; then
      sleep 1
      return
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "x server checks: no game window (attempt $attempt); the game said: $(cat "$scratch/play.err")" >&2
  done
  fail "no game window appeared"
}

echo "-- the play loop"
start_game
# The window carries the game's icon: the 64 px pixels compiled in, as the
# window manager reads them (_NET_WM_ICON: width, height, then ARGB words).
want_icon="64, 64, $(od -An -v -tu1 -w4 "$(dirname "$0")/../packaging/icons/varnek-zolt-64.rgba" |
  awk '{ printf "%s%.0f", (NR > 1 ? ", " : ""), $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }')"
got_icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //')
[ "$got_icon" = "$want_icon" ] || fail "the window's icon is not the game's: $(echo "$got_icon" | cut -c1-80)"
play_short_run "$window" r
sleep 1
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
[ "$code" = 0 ] || fail "the game exited with $code after SIGTERM: $(cat "$scratch/play.err")"

# A run recorded with --record and ended by R, the game's check of its
# replay, and the replay watched: SPACE, the arrows, then ESC leaves.
echo "-- a run recorded, verified and watched"
game_args=(--record "$scratch/run.vzr")
start_game
xdotool mousemove --window "$window" 700 400 key Return
sleep 1
xdotool keydown d sleep 0.6 mousemove --window "$window" 900 600 click 1 sleep 1 keyup d
xdotool key r
sleep 1
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
[ "$code" = 0 ] || fail "--record exited with $code: $(cat "$scratch/play.err")"
grep -q "^REPLAY_WRITTEN: $scratch/run.vzr: restarted, " "$scratch/play.out" ||
  fail "--record did not say it wrote the run: $(cat "$scratch/play.out" "$scratch/play.err")"
code=0
"$game" --replay "$scratch/run.vzr" --verify >"$scratch/verify.out" || code=$?
[ "$code" = 0 ] || fail "--verify exited with $code: $(cat "$scratch/verify.out")"
grep -q "^REPLAY_MATCHED: $scratch/run.vzr: restarted after " "$scratch/verify.out" ||
  fail "--verify said: $(cat "$scratch/verify.out")"
game_args=(--replay "$scratch/run.vzr")
start_game
xdotool key space sleep 0.3 key Right sleep 0.3 key Left sleep 0.3 key space sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the replay's window closed before ESC: $(cat "$scratch/play.err")"
xdotool key Escape
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "ESC did not leave the replay"
code=0
wait "$pid" || code=$?
[ "$code" = 0 ] || fail "--replay exited with $code: $(cat "$scratch/play.err")"
game_args=()

# As on a machine without a sound card (CI's): ALSA finds no device to
# open, whatever this machine has. The game says so in one line of its own;
# nothing comes from ALSA or OpenAL, and nothing at the exit.
echo "-- a start without a sound device"
printf '[general]\ndrivers = alsa\n[alsa]\ndevice = vz-no-such-device\n' >"$scratch/no-sound.conf"
game_env=(ALSOFT_CONF="$scratch/no-sound.conf")
start_game
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
[ "$code" = 0 ] || fail "the game without sound exited with $code: $(cat "$scratch/play.err")"
[ ! -s "$scratch/play.err" ] || fail "the game without sound wrote to standard error: $(cat "$scratch/play.err")"
said=$(grep -i -E 'audio|sound|alsa|AL lib' "$scratch/play.out" || true)
[ "$said" = "WARNING: AUDIO: No sound device to play on; the game runs silent" ] ||
  fail "the game without sound said: $said"
game_env=(ALSOFT_DRIVERS=null)

# The game on screen, then its window taken away by another client.
#   xdotool windowclose: the window destroyed (an X error for the game)
#   xdotool windowkill: the game's connection closed (the display lost)
# want: a pattern for the one line on standard error.
expect_end() {
  local how=$1 want=$2
  start_game
  xdotool "$how" "$window"
  local code=0
  wait "$pid" || code=$?
  [ "$code" = 1 ] || fail "xdotool $how: the game exited with $code"
  # shellcheck disable=SC2053 # want is a pattern
  [[ "$(cat "$scratch/play.err")" == $want ]] || fail "xdotool $how: standard error was: $(cat "$scratch/play.err")"
}
echo "-- a window destroyed from outside, a lost display"
expect_end windowclose "varnek-zolt: the display reported an error (X error * on request *); the game cannot go on"
expect_end windowkill "varnek-zolt: the connection to the display was lost; the game cannot go on"
echo "x server checks passed"
