#!/usr/bin/env bash
# The Windows build's checks, run on the X server in DISPLAY (scripts/with_xvfb.sh
# gives one) against the Linux build in LINUX_BUILD: the cross build and its
# zip (scripts/windows.sh --tests), the unit tests under Wine, --smoke-test
# and --capture from the unpacked zip byte for byte the same as the Linux
# build's, the game played under Wine (start, launch, pause, Alt+F4: exit 0),
# the Linux build's replays verified alike (scripts/windows_replays.sh),
# and the zip's contents: the files it should hold, no other, and an
# executable that needs no DLL but Windows' own and the OpenAL DLL beside it.
#   scripts/windows_checks.sh LINUX_BUILD
# Wine runs in a prefix of its own, made here and removed at the end, with
# no dialogs (no Mono or Gecko installers) and no debug chatter.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/played_run.sh"
linux_build=$(cd "$1" && pwd)  # used from other folders below
build="$root/build-windows"
scratch=$(mktemp -d)
wine_pid=
cleanup() {
  if [ -n "$wine_pid" ]; then kill "$wine_pid" 2>/dev/null || true; fi
  WINEPREFIX="$scratch/wine" wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "windows checks: $*" >&2
  exit 1
}

"$root/scripts/windows.sh" --tests

export WINEPREFIX="$scratch/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "-- a Wine prefix"
wineboot --init >/dev/null 2>&1
wineserver -w
# One Wine server for every run below, with Wine's own services started
# once, by a program that ends at once: a game started then starts in a
# fraction of a second, and no service started by a test holds on to the
# output ctest waits on.
wineserver -p
wine cmd /c exit >/dev/null 2>&1 </dev/null

echo "-- unit tests under Wine"
# Each case in a process of its own, as on Linux, one after the other (under
# Wine a visible window takes the focus from another, which pauses its game),
# but for the cases whose premise Windows or Wine does not share:
left_out=(
  # Linux's: with no DISPLAY there is no display. Windows always has its desktop.
  'WindowDeathTest\.WithoutADisplayOnlyAHiddenWindowOpens'
  # Under Wine (on an X server without a window manager) a hidden window
  # keeps its first size when the game resizes it.
  'DisplayWindow\.SmallTextKeepsEveryStrokeOnASmallerWindow'
  'DisplayWindow\.BorderlessFullscreenReturnsToAResizedWindowsSize'
  'DisplayWindow\.OpaquePictureBelowFullSizeShowsItsAverageAndItsLatestPaint'
  # GoogleTest's regular expressions on Windows have no bracket classes
  # ([^\n]); the game prints its one line there as on Linux.
  'AudioWithoutDevice\.AStartAndAnExitSayOneLine'
  # OpenAL Soft on Linux reports a device left open from its library
  # destructor; its DLL says nothing at a Windows process's exit.
  'AudioDeviceOpen\.OpenAlStillReportsOnceTheDeviceIsOpen'
)
# Under a heavy load Wine's OpenGL now and then takes a test's process down
# at its exit, after the case has passed: the failed cases run once more,
# and fail the stage if they fail again.
if ! ctest --test-dir "$build" --output-on-failure --no-tests=error --timeout 300 \
       -E "^($(IFS='|'; echo "${left_out[*]}"))\$"; then
  echo "-- the failed cases once more"
  ctest --test-dir "$build" --output-on-failure --timeout 300 --rerun-failed
fi

# The zip as a player gets it, unpacked into a folder of its own.
echo "-- the zip"
unzip -q "$build/varnek-zolt-win64.zip" -d "$scratch/unpacked"
folder="$scratch/unpacked/varnek-zolt"
want_files="varnek-zolt
varnek-zolt/LICENSE.txt
varnek-zolt/OpenAL32.dll
varnek-zolt/README.txt
varnek-zolt/licenses
varnek-zolt/licenses/MinGW-w64-runtime.txt
varnek-zolt/licenses/OpenAL-Soft-LGPL.txt
varnek-zolt/licenses/OpenAL-Soft-SOURCE.txt
varnek-zolt/licenses/README.txt
varnek-zolt/licenses/SDL2.txt
varnek-zolt/licenses/libepoxy.txt
varnek-zolt/varnek-zolt.exe"
got_files=$(cd "$scratch/unpacked" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
[ "$got_files" = "$want_files" ] || fail "the zip holds:
$got_files"
grep -q "zlib" "$folder/LICENSE.txt" || grep -q "This software is provided 'as-is'" "$folder/LICENSE.txt" ||
  fail "LICENSE.txt is not the game's licence"
grep -q "Sam Lantinga" "$folder/licenses/SDL2.txt" || fail "SDL2.txt is not SDL2's licence"
grep -q "Permission is hereby granted" "$folder/licenses/libepoxy.txt" || fail "libepoxy.txt is not libepoxy's licence"
grep -q "GNU LIBRARY GENERAL PUBLIC LICENSE\|GNU LESSER GENERAL PUBLIC LICENSE" "$folder/licenses/OpenAL-Soft-LGPL.txt" ||
  fail "OpenAL-Soft-LGPL.txt is not the LGPL"
grep -q "orig.tar.gz" "$folder/licenses/OpenAL-Soft-SOURCE.txt" || fail "OpenAL-Soft-SOURCE.txt names no source"
# What a Windows player reads first: the controls, fullscreen among them,
# and the tool modes as each shell runs them.
for line in "F11 or Alt+ENTER" "start /wait varnek-zolt.exe --smoke-test" ".\\varnek-zolt.exe --smoke-test | Out-Host"; do
  grep -qF "$line" "$folder/README.txt" || fail "README.txt lacks '$line'"
done

# Windows' own DLLs (those every Windows 10 and 11 has, API sets included)
# and the one shipped beside the game.
system_dlls='^(kernel32|user32|gdi32|winmm|imm32|ole32|oleaut32|shell32|version|setupapi|advapi32|msvcrt|opengl32|dinput8|dxgi|cfgmgr32|hid|shlwapi|uuid|rpcrt4|ws2_32|avrt|comdlg32|api-ms-win-[a-z0-9-]+)\.dll$'
imports_of() {
  x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print tolower($3) }' | LC_ALL=C sort -u
}
for binary in "$folder/varnek-zolt.exe" "$folder/OpenAL32.dll"; do
  for dll in $(imports_of "$binary"); do
    [ "$dll" = openal32.dll ] && [ "$binary" = "$folder/varnek-zolt.exe" ] && continue
    [[ "$dll" =~ $system_dlls ]] || fail "$(basename "$binary") needs $dll, which Windows does not have"
  done
done
# (Read whole before grep looks: grep -q stops early, and pipefail would
# count the writer's broken pipe.)
game_imports=$(imports_of "$folder/varnek-zolt.exe")
game_headers=$(x86_64-w64-mingw32-objdump -p -h "$folder/varnek-zolt.exe")
game_strings=$(strings -el "$folder/varnek-zolt.exe")
# No link time anywhere in either, the export table's included: a build on
# another day, from other caches, gives the same bytes.
for binary in "$folder/varnek-zolt.exe" "$folder/OpenAL32.dll"; do
  times=$(x86_64-w64-mingw32-objdump -p "$binary" | grep -E '^Time/Date' || true)
  [ -n "$times" ] && ! grep -qvE '(1970|[[:space:]]0+)$' <<<"$times" ||
    fail "$(basename "$binary") carries a link time: $times"
done
grep -qx openal32.dll <<<"$game_imports" || fail "the game does not load OpenAL32.dll"
grep -q "Subsystem.*(Windows GUI)" <<<"$game_headers" || fail "the game is not a desktop (GUI) program"
grep -q "\.rsrc" <<<"$game_headers" || fail "the game has no resources (icon, version, manifest)"
grep -qx "VARNEK//ZOLT" <<<"$game_strings" || fail "the game has no version resource"

# Run from a folder of another name, started from elsewhere: the game needs
# nothing but its own folder.
mv "$folder" "$scratch/unpacked/somewhere else"
folder="$scratch/unpacked/somewhere else"
mkdir -p "$scratch/linux" "$scratch/windows"

echo "-- --smoke-test, as on Linux"
(cd "$scratch/linux" && "$linux_build/varnek-zolt" --smoke-test >smoke.out 2>smoke.err) ||
  fail "the Linux smoke test failed"
# Its output through a pipe, which the shell waits on to its end: what
# README.txt's PowerShell lines (| Out-Host) ask of the game. (Wine's
# powershell.exe is a stub that runs nothing, so those lines themselves
# cannot be run here.)
code=0
(cd "$scratch/windows" && wine "$folder/varnek-zolt.exe" --smoke-test 2>smoke.err | cat >smoke.out) || code=$?
[ "$code" = 0 ] || fail "the Windows smoke test exited with $code: $(cat "$scratch/windows/smoke.err")"
cmp "$scratch/linux/smoke.out" "$scratch/windows/smoke.out" ||
  fail "the smoke test's report differs from Linux's: $(diff "$scratch/linux/smoke.out" "$scratch/windows/smoke.out" | cat -A | head)"
[ ! -s "$scratch/windows/smoke.err" ] || fail "the Windows smoke test wrote to standard error: $(cat "$scratch/windows/smoke.err")"

echo "-- --capture, as on Linux"
(cd "$scratch/linux" && "$linux_build/varnek-zolt" --capture frame.png >capture.out 2>capture.err) ||
  fail "the Linux capture failed: $(cat "$scratch/linux/capture.err")"
code=0
(cd "$scratch/windows" && wine "$folder/varnek-zolt.exe" --capture frame.png >capture.out 2>capture.err) || code=$?
[ "$code" = 0 ] || fail "the Windows capture exited with $code: $(cat "$scratch/windows/capture.err")"
cmp "$scratch/linux/frame.png" "$scratch/windows/frame.png" || fail "the Windows capture differs from Linux's"
[ "$(tail -n 1 "$scratch/windows/capture.out")" = "CAPTURE_OK: frame.png" ] ||
  fail "the Windows capture reported: $(tail -n 1 "$scratch/windows/capture.out" | cat -A)"
# A name in other scripts than Latin, through the command line and the file writer.
name="кадр 画面.png"
(cd "$scratch/windows" && wine "$folder/varnek-zolt.exe" --capture "$name" >capture.out 2>capture.err) ||
  fail "the Windows capture to '$name' failed: $(cat "$scratch/windows/capture.out")"
cmp "$scratch/linux/frame.png" "$scratch/windows/$name" || fail "the Windows capture to '$name' differs from Linux's"
[ "$(tail -n 1 "$scratch/windows/capture.out")" = "CAPTURE_OK: $name" ] ||
  fail "the Windows capture to '$name' reported: $(tail -n 1 "$scratch/windows/capture.out")"
[ -z "$(find "$scratch/windows" -name '*.part')" ] || fail "the Windows capture left a temporary file"

echo "-- replays recorded on Linux, verified under Wine"
"$root/scripts/windows_replays.sh" "$linux_build"

echo "-- the README's Command Prompt lines, as written"
# Every "start /wait" line of README.txt run in one cmd, in a console of its
# own (Wine makes one on a terminal: script gives it one), from the game's
# folder with a replay recorded on Linux as run.vzr, each followed by its
# exit code. Wine draws a space as a cursor move.
readarray -t cmd_lines < <(tr -d '\r' <"$folder/README.txt" | sed -n 's/^  \(start \/wait varnek-zolt\.exe .*\)$/\1/p')
[ "${#cmd_lines[@]}" -ge 3 ] || fail "README.txt gives only ${#cmd_lines[@]} Command Prompt lines"
cp "$linux_build/tests/replay_corpus/won.vzr" "$folder/run.vzr"
script_line=
for line in "${cmd_lines[@]}"; do
  script_line+="$line & echo EXIT=%ERRORLEVEL% & "
done
(cd "$folder" && script -qec "wine cmd /c \"${script_line}exit\"" /dev/null </dev/null) >"$scratch/console.raw" 2>&1 || true
perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[a-zA-Z]//g; s/\r//g' "$scratch/console.raw" >"$scratch/console.out"
[ "$(grep -c '^EXIT=' "$scratch/console.out")" = "${#cmd_lines[@]}" ] && ! grep -q '^EXIT=[^0]' "$scratch/console.out" ||
  fail "the Command Prompt lines did not all exit with 0: $(grep '^EXIT=' "$scratch/console.out" | tr '\n' ' ')"
while IFS= read -r line; do
  grep -qxF "$line" "$scratch/console.out" || fail "start /wait did not print '$line': $(cat "$scratch/console.out")"
done <"$root/tests/smoke_test.expected"
grep -qxF "CAPTURE_OK: x.png" "$scratch/console.out" || fail "start /wait --capture said: $(cat "$scratch/console.out")"
cmp "$scratch/linux/frame.png" "$folder/x.png" || fail "the capture from the Command Prompt differs from Linux's"
grep -qx "REPLAY_MATCHED: run.vzr: $(cat "$linux_build/tests/replay_corpus/won.verified")" "$scratch/console.out" ||
  fail "start /wait --replay --verify said: $(grep REPLAY "$scratch/console.out")"
rm -f "$folder/run.vzr" "$folder/x.png"

echo "-- played under Wine"
# OpenAL Soft's null output: no sound card needed.
ALSOFT_DRIVERS=null wine "$folder/varnek-zolt.exe" >"$scratch/play.out" 2>"$scratch/play.err" &
wine_pid=$!
wait_for_window "$wine_pid" 600 ||
  fail "no game window under Wine; the game said: $(cat "$scratch/play.out" "$scratch/play.err")"
sleep 2
play_short_run "$window"
sleep 1
kill -0 "$wine_pid" 2>/dev/null || fail "the game ended while played: $(cat "$scratch/play.out" "$scratch/play.err")"
xdotool key --window "$window" alt+F4
code=0
for _ in $(seq 300); do
  kill -0 "$wine_pid" 2>/dev/null || break
  sleep 0.1
done
wait "$wine_pid" || code=$?
wine_pid=
[ "$code" = 0 ] || fail "the game under Wine exited with $code: $(cat "$scratch/play.out" "$scratch/play.err")"
grep -q "WINDOW: .*video driver windows" "$scratch/play.out" "$scratch/play.err" ||
  fail "the game did not say it opened its window: $(cat "$scratch/play.out" "$scratch/play.err")"
echo "-- the zip packed again, later, the same"
cp "$build/varnek-zolt-win64.zip" "$scratch/first.zip"
sleep 1
"$root/scripts/windows_zip.sh" "$build" "$(sed -n 's/^VZ_WINDOWS_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")" >/dev/null
cmp "$scratch/first.zip" "$build/varnek-zolt-win64.zip" || fail "the zip packed again differs"
echo "windows checks passed"
