#!/usr/bin/env bash
# Replays recorded by the Linux build, verified by the WebAssembly step under
# Node: every run of the replay corpus (tests/proof/replay_corpus_test.cpp,
# written into the Linux build) must end with the same words and checksum as
# the Linux build's --verify said. The step is the browser build's, compiled
# by Debian's Emscripten with the page's flags (tests/wasm/).
#   scripts/wasm_replays.sh LINUX_BUILD [MORE.vzr ...]
# Replays named after the build are verified too, and must match.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux_build=$(cd "$1" && pwd)
shift
"$root/scripts/deps.sh" web
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$root/build-emscripten" -DCMAKE_BUILD_TYPE=Release \
  -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF -DVZ_WEB_DIR="$root/build-web" >/dev/null
cmake --build "$root/build-emscripten" -j"$(nproc)" --target vz_replay_verify_node >/dev/null
verifier="$root/build-emscripten/vz_replay_verify_node.js"

corpus="$linux_build/tests/replay_corpus"
"$linux_build/tests/test_proof" --gtest_filter='ReplayCorpus.*' >/dev/null
fail() {
  echo "wasm replays: $*" >&2
  exit 1
}
checked=0
for replay in "$corpus"/*.vzr; do
  want=$(cat "${replay%.vzr}.verified")
  got=$(node "$verifier" "$replay") || fail "$(basename "$replay"): $got"
  [ "${got#*.vzr: }" = "$want" ] || fail "$(basename "$replay"): WebAssembly says '$got', Linux '$want'"
  checked=$((checked + 1))
done
for replay in "$@"; do
  got=$(node "$verifier" "$replay") || fail "$(basename "$replay"): $got"
  linux=$("$linux_build/varnek-zolt" --replay "$replay" --verify) || fail "$(basename "$replay") on Linux: $linux"
  [ "${got#*.vzr: }" = "${linux#*.vzr: }" ] || fail "$(basename "$replay"): WebAssembly says '$got', Linux '$linux'"
  checked=$((checked + 1))
done
[ "$checked" -ge 5 ] || fail "only $checked replays in $corpus"
echo "wasm replays: $checked replays verify under Node as on Linux"
