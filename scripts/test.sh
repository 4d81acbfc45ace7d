#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test: first the
# normal build, then the Debian package and its checks, then the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer; the Windows build is
# checked under Wine, the portable Linux build inside a minimal Debian 11,
# the browser build is tested in Chromium, Firefox and WebKit in between, and
# the replay reader is fuzzed for two minutes.
# Headless: no display or
# sound card is needed. What only a real X server shows (the game's own loop, a
# capture, its last word when the display goes, the browsers that need a
# window) runs on an Xvfb started and stopped here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/deps.sh" test

# Tests never need a display: hidden windows use SDL's offscreen driver.
export SDL_VIDEODRIVER=offscreen

echo "== build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_BUILD_TESTS=ON -DVZ_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
echo "== tests"
ctest --test-dir "$root/build" --output-on-failure --no-tests=error -j"$jobs"
echo "== on an X server (Xvfb)"
"$root/scripts/with_xvfb.sh" "$root/scripts/x_server_checks.sh" "$root/build"
# The Windows build, cross-built and checked under Wine. Its first run on a
# machine builds SDL2, libepoxy and OpenAL Soft for Windows (about eight
# minutes) and keeps them; VZ_SKIP_WINDOWS=1 leaves the stage out.
if [ "${VZ_SKIP_WINDOWS:-0}" != "1" ]; then
  echo "== Windows build (MinGW-w64), checked under Wine on Xvfb against the build above"
  "$root/scripts/with_xvfb.sh" "$root/scripts/windows_checks.sh" "$root/build"
fi

# The portable Linux build, checked inside a minimal Debian 11 against the
# build above, and built once more from another folder to the same bytes.
# Its first run on a machine makes two Debian 11 roots and builds SDL2,
# libepoxy and OpenAL Soft against one (about ten minutes) and keeps them;
# VZ_SKIP_PORTABLE=1 leaves the stage out.
if [ "${VZ_SKIP_PORTABLE:-0}" != "1" ]; then
  echo "== portable Linux build, checked in Debian 11 on Xvfb against the build above"
  "$root/scripts/with_xvfb.sh" "$root/scripts/portable_checks.sh" "$root/build"
fi

echo "== package (Release build, Debian package, its checks)"
"$root/scripts/package.sh"
cmake -DPACKAGE_DIR="$root/build-package" -DSOURCE_DIR="$root/tests" \
      -DWORK_DIR="$root/build-package/check" -P "$root/tests/package/deb_checks.cmake"

# The browser build, played in Chromium (headless), Firefox and WebKit (in
# windows on an Xvfb of their own). Debian's own python3 has selenium;
# another python3 earlier on the PATH may not.
echo "== browser build"
"$root/scripts/web.sh" --build-only
echo "== browser tests"
# The runs the page shares are kept as replay files, for the desktop below.
export VZ_PAGE_REPLAYS="$root/build/page-replays"
rm -rf "$VZ_PAGE_REPLAYS"
"$root/scripts/with_xvfb.sh" /usr/bin/python3 "$root/tests/browser/page_test.py"
/usr/bin/python3 "$root/tests/browser/touch_test.py"
/usr/bin/python3 "$root/tests/browser/faults_test.py"
echo "== replays across platforms: Linux's in WebAssembly, the page's on Linux, in WebAssembly and under Wine"
page_runs=("$VZ_PAGE_REPLAYS"/*.vzr)
[ -e "${page_runs[0]}" ] || { echo "the browser tests kept no page run" >&2; exit 1; }
"$root/scripts/wasm_replays.sh" "$root/build" "${page_runs[@]}"
if [ "${VZ_SKIP_WINDOWS:-0}" != "1" ]; then
  "$root/scripts/with_xvfb.sh" "$root/scripts/windows_replays.sh" "$root/build" "${page_runs[@]}"
fi

echo "== fuzzing the replay reader (libFuzzer)"
"$root/scripts/fuzz.sh" "${VZ_FUZZ_SECONDS:-120}"

if [ "${VZ_SKIP_SANITIZERS:-0}" != "1" ]; then
  echo "== sanitizer build (address, undefined)"
  cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVZ_SANITIZE=ON -DVZ_BUILD_TESTS=ON -DVZ_BUILD_BENCH=OFF >/dev/null
  cmake --build "$root/build-asan" -j"$jobs"
  echo "== tests under sanitizers"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # LeakSanitizer's own tracer now and then crashes at a process's exit
  # ("Tracer caught signal 11"), after the test has passed: a fault of the
  # sanitizer's, not of the game. Where every failure is that crash, the
  # failed tests run once more; anything else fails as it stands.
  asan_log="$root/build-asan/ctest.log"
  if ! ctest --test-dir "$root/build-asan" --output-on-failure --no-tests=error -j"$jobs" 2>&1 | tee "$asan_log"; then
    failed=$(grep -c . "$root/build-asan/Testing/Temporary/LastTestsFailed.log" || true)
    tracer=$(grep -c 'LeakSanitizer has encountered a fatal error' "$asan_log" || true)
    if [ "$failed" -gt 0 ] && [ "$tracer" -ge "$failed" ]; then
      echo "== $failed test(s) lost to LeakSanitizer's tracer crash: running them again"
      ctest --test-dir "$root/build-asan" --output-on-failure --rerun-failed
    else
      exit 1
    fi
  fi
  echo "== on an X server (Xvfb), under sanitizers"
  "$root/scripts/with_xvfb.sh" "$root/scripts/x_server_checks.sh" "$root/build-asan"
fi
