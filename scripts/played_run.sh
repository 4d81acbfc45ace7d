# Sourced by the scripts that play the game on an X server through xdotool
# (scripts/x_server_checks.sh, scripts/portable_checks.sh,
# scripts/windows_checks.sh): the game's window found, and the short run
# each of them plays.

# wait_for_window PID [TENTHS]: sets window to the game's window once it
# shows, waiting up to TENTHS tenths of a second (300 unless told); fails,
# window empty, when the game ends first or no window came in time.
wait_for_window() {
  local pid=$1 tenths=${2:-300}
  window=
  for _ in $(seq "$tenths"); do
    window=$(xdotool search --name '^VARNEK//ZOLT' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# play_short_run WINDOW [LAST_KEY]: a run started from the title, aimed,
# the Round launched, the game paused and resumed, then LAST_KEY (Escape
# unless told: paused once more; r restarts the run).
play_short_run() {
  local window=$1 last=${2:-Escape}
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool mousemove --window "$window" 700 400 key Return
  sleep 1
  xdotool mousemove --window "$window" 900 600 click 1
  sleep 1
  xdotool key Escape sleep 0.5 key Escape sleep 0.5 key "$last"
}
