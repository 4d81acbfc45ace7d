#!/usr/bin/env bash
# Builds the game for a browser into build-web/ (installing what it needs)
# and serves that folder on this machine, printing the address to open.
#   scripts/web.sh               - build, then serve on 127.0.0.1 (PORT, default 8000)
#   scripts/web.sh --build-only  - only build
# build-web/ holds the whole page (index.html, varnek-zolt.js, varnek-zolt.wasm)
# and can be put on any static web host as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" web

# Debian's Emscripten runs its JS optimiser on node with Debian's acorn.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$root/build-emscripten" -DCMAKE_BUILD_TYPE=Release \
  -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF -DVZ_RELATIVE_PATHS=ON -DVZ_WEB_DIR="$root/build-web" >/dev/null
cmake --build "$root/build-emscripten" -j"$(nproc)"
echo "Built $root/build-web"

if [ "${1:-}" = "--build-only" ]; then
  exit 0
fi
port=${PORT:-8000}
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
cd "$root/build-web"
exec python3 -m http.server --bind 127.0.0.1 "$port"
