#!/bin/sh
# Instructions of ten busy window frames and ten backdrop-only ones, counted
# by callgrind, and their ratio: a measure that does not move with the
# machine's other load, for comparing two builds of the frame.
#
#     bench/frame_instructions.sh [VZ_BENCH]
#
# VZ_BENCH defaults to build/bench/vz_bench. Each frame kind takes about half
# a minute (the window and llvmpipe's shaders are made uncounted, at
# valgrind's pace).
set -eu
bench=${1:-build/bench/vz_bench}
if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind is missing; as root: apt-get install -y valgrind" >&2
    exit 1
fi
if [ ! -x "$bench" ]; then
    echo "no benchmark binary at $bench" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() {
    SDL_VIDEODRIVER=offscreen valgrind --tool=callgrind --instr-atstart=no \
        --callgrind-out-file="$work/out.$1" "$bench" \
        --benchmark_filter="BM_WindowFrameCounted/backdrop:$1/" >/dev/null 2>"$work/log.$1"
    # The counted frames are the dump the benchmark asked for (out.N.1);
    # the file valgrind writes at exit holds what came after them.
    sed -n 's/^totals: *//p' "$work/out.$1.1"
}
busy=$(count 0)
backdrop=$(count 1)
echo "busy frames:          $busy instructions"
echo "backdrop-only frames: $backdrop instructions"
awk -v b="$busy" -v d="$backdrop" 'BEGIN { printf "busy / backdrop-only: %.2f\n", b / d }'
