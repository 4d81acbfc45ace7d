#!/usr/bin/env bash
# Runs a command on an X server of its own, started here and stopped when the
# command ends, however it ends: Xvfb on a display number it picks itself
# (-displayfd), so runs side by side never meet.
#   scripts/with_xvfb.sh [--screen WxHxDEPTH] COMMAND [ARGS...]
# The command sees DISPLAY set and SDL_VIDEODRIVER unset; the exit code is
# the command's.
set -euo pipefail
screen=1920x1080x24
if [ "${1:-}" = "--screen" ]; then
  screen=$2
  shift 2
fi
if [ "$#" -eq 0 ]; then
  echo "usage: $0 [--screen WxHxDEPTH] COMMAND [ARGS...]" >&2
  exit 2
fi

scratch=$(mktemp -d)
xvfb_pid=
stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
# Xvfb writes its display number once it accepts connections.
for _ in $(seq 200); do
  if [ -s "$scratch/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    break
  fi
  sleep 0.05
done
display=$(tr -d '[:space:]' <"$scratch/display")
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
echo "(on Xvfb :$display, $screen)"
env -u SDL_VIDEODRIVER DISPLAY=":$display" "$@"
