#!/usr/bin/env bash
# Replays verified by the Windows build under Wine as the Linux build in
# LINUX_BUILD verifies them: every run of the replay corpus
# (tests/proof/replay_corpus_test.cpp, written into the Linux build), and
# any replay files named after it (the page's runs), must end with the same
# words and checksum on both.
#   scripts/windows_replays.sh LINUX_BUILD [MORE.vzr ...]
# Needs the Windows build's zip (scripts/windows.sh). Runs in the Wine prefix
# WINEPREFIX names (scripts/windows_checks.sh sets one up), else in one of
# its own, removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux_build=$(cd "$1" && pwd)
shift
scratch=$(mktemp -d)
own_prefix=0
cleanup() {
  if [ "$own_prefix" = 1 ]; then wineserver -k 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "windows replays: $*" >&2
  exit 1
}
if [ -z "${WINEPREFIX:-}" ]; then
  own_prefix=1
  export WINEPREFIX="$scratch/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot --init >/dev/null 2>&1
  wineserver -w
fi
unzip -q "$root/build-windows/varnek-zolt-win64.zip" -d "$scratch/unpacked"
exe="$scratch/unpacked/varnek-zolt/varnek-zolt.exe"

# What a build says of a replay past its name: "won after 3462 steps, ...".
on_windows() {
  local line
  line=$(wine "$exe" --replay "$(winepath -w "$1")" --verify </dev/null 2>&1 | tr -d '\r') ||
    fail "$(basename "$1") under Wine: $line"
  echo "${line#*.vzr: }"
}
on_linux() {
  local line
  line=$("$linux_build/varnek-zolt" --replay "$1" --verify 2>&1) || fail "$(basename "$1") on Linux: $line"
  echo "${line#*.vzr: }"
}

corpus="$linux_build/tests/replay_corpus"
"$linux_build/tests/test_proof" --gtest_filter='ReplayCorpus.*' >/dev/null
checked=0
for replay in "$corpus"/*.vzr; do
  want=$(cat "${replay%.vzr}.verified")
  got=$(on_windows "$replay")
  [ "$got" = "$want" ] || fail "$(basename "$replay"): Windows says '$got', Linux '$want'"
  checked=$((checked + 1))
done
[ "$checked" -ge 5 ] || fail "only $checked replays in $corpus"
for replay in "$@"; do
  want=$(on_linux "$replay")
  got=$(on_windows "$replay")
  [ "$got" = "$want" ] || fail "$(basename "$replay"): Windows says '$got', Linux '$want'"
  checked=$((checked + 1))
done
echo "windows replays: $checked replays verify under Wine as on Linux"
