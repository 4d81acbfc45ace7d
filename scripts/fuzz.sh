#!/usr/bin/env bash
# Fuzzes the replay reader with libFuzzer (clang) for a bounded time, headless:
#   scripts/fuzz.sh [SECONDS]    (default 120)
# Builds into build-fuzz/, seeds the corpus with true replays, and fails on
# the first input that crashes the reader, trips AddressSanitizer or
# UndefinedBehaviorSanitizer, or that the reader accepts but no game could
# play. Crashing inputs are kept in build-fuzz/ to run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
out="$root/build-fuzz"
cmake -S "$root/fuzz" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j"$(nproc)" >/dev/null
corpus="$out/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
"$out/replay_seeds" "$corpus"
cd "$out"
"$out/replay_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$corpus" 2>"$out/fuzz.log" || {
  tail -n 40 "$out/fuzz.log" >&2
  echo "fuzz: the replay reader failed on an input kept in $out" >&2
  exit 1
}
grep -E '^stat::number_of_executed_units|^Done' "$out/fuzz.log" || true
