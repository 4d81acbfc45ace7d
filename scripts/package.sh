#!/usr/bin/env bash
# Builds the game in Release and makes its Debian package with CPack, in a
# build folder of its own (build-package/), and prints where the .deb is.
# Install it with:  sudo apt-get install ./build-package/varnek-zolt_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-package"
"$root/scripts/deps.sh" package

# No path of this machine's in the game, and the package's times the last
# commit's: the same sources make the same package in any folder.
. "$root/scripts/archive.sh"
SOURCE_DATE_EPOCH=$(archive_time)
export SOURCE_DATE_EPOCH
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF \
  -DVZ_RELATIVE_PATHS=ON -DCMAKE_C_FLAGS= -DCMAKE_CXX_FLAGS= >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/varnek-zolt_*.deb
(cd "$build" && cpack -G DEB)

debs=("$build"/varnek-zolt_*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "package.sh: expected one varnek-zolt_*.deb in $build" >&2
  exit 1
fi
echo "Package: ${debs[0]}"
