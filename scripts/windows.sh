#!/usr/bin/env bash
# Builds the game for 64-bit Windows on Debian 12 (installing what it needs)
# and packs it as build-windows/varnek-zolt-win64.zip.
#   scripts/windows.sh          - the zip
#   scripts/windows.sh --tests  - the zip and the unit tests (build-windows/)
#
# SDL2, libepoxy and OpenAL Soft have no Windows builds in Debian; their
# Debian source tarballs, pinned by version and checksum in
# scripts/debian_sources.sh, are fetched
# through apt and cross-built with MinGW-w64. The built libraries are kept
# in a folder named after those versions and the recipe (VZ_WINDOWS_CACHE,
# by default ~/.cache/varnek-zolt/windows), so they are built once per
# machine; a missing folder is built from nothing. SDL2 and libepoxy are
# linked into the game; OpenAL Soft, which is LGPL, stays a DLL beside it
# that a player may replace.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_tests=OFF
[ "${1:-}" = "--tests" ] && build_tests=ON
"$root/scripts/deps.sh" windows
jobs=$(nproc)
started=$SECONDS
# With SOURCE_DATE_EPOCH set, MinGW's linker writes it into every DLL's and
# executable's headers, the cached libraries' too, whatever commit they
# were built at; without it, --no-insert-timestamp (the toolchain file)
# writes 0 everywhere, so the bytes depend on the sources alone.
unset SOURCE_DATE_EPOCH

# GoogleTest for the unit tests: the sources libgtest-dev puts on this machine.
gtest_source=/usr/src/googletest
gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)

cache=${VZ_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/varnek-zolt/windows}
. "$root/scripts/debian_sources.sh"

# Raised whenever the way the libraries are built below changes.
recipe=5
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpversion)
key=$(printf '%s\n' "$recipe" "$compiler_version" "$sdl2_version" "$epoxy_version" \
        "$openal_version" "$gtest_version" | sha256sum | cut -c1-16)
prefix="$cache/prefix-$key"

# ---- Building the libraries ------------------------------------------------
build_dependencies() {
  local work="$cache/work-$$" stage="$prefix.part-$$"
  rm -rf "$work" "$stage"
  mkdir -p "$work" "$stage" "$cache/sources"
  trap 'rm -rf "$work" "$stage"' EXIT
  fetch_all "$work"
  library_options=(-DVZ_WINDOWS_PREFIX="$stage" -DCMAKE_INSTALL_PREFIX="$stage")
  library_destdir=

  echo "-- SDL2 $sdl2_version (static)"
  cmake_library "$work/libsdl2_${sdl2_version%-*}" "$work/build-sdl2" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_STATIC_PIC=OFF
  echo "-- libepoxy $epoxy_version (static)"
  cat >"$work/meson-cross.txt" <<EOF
[binaries]
c = 'x86_64-w64-mingw32-gcc-posix'
ar = 'x86_64-w64-mingw32-ar'
strip = 'x86_64-w64-mingw32-strip'
windres = 'x86_64-w64-mingw32-windres'
pkgconfig = 'pkg-config'
[properties]
pkg_config_libdir = '$stage/lib/pkgconfig'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  meson_library "$work/libepoxy_${epoxy_version%-*}" "$work/build-epoxy" "$work/meson-cross.txt" "$stage" \
    -Dglx=no -Degl=no -Dx11=false
  echo "-- OpenAL Soft $openal_version (DLL)"
  cmake_library "$work/openal-soft_$openal_upstream" "$work/build-openal" \
    -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF \
    -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF \
    -DALSOFT_INSTALL_EXAMPLES=OFF -DALSOFT_INSTALL_UTILS=OFF -DALSOFT_BACKEND_WAVE=ON \
    -DCMAKE_SHARED_LINKER_FLAGS="-static -Wl,--no-insert-timestamp"
  # Under the name a static link looks for (-static), as MinGW's own import
  # libraries of Windows' DLLs are named.
  cp "$stage/lib/libOpenAL32.dll.a" "$stage/lib/libOpenAL32.a"
  echo "-- GoogleTest $gtest_version (static)"
  cmake_library "$gtest_source" "$work/build-gtest" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF

  copy_notices "$work" "$stage"
  # Built for the folder they end in: the pkg-config and CMake files say so.
  grep -rlIF "$stage" "$stage" | xargs sed -i "s|$stage|$prefix|g"
  rm -rf "$prefix"
  mv "$stage" "$prefix"
  rm -rf "$work"
  trap - EXIT
  echo "-- libraries built in $((SECONDS - started)) s: $prefix"
}

if [ ! -d "$prefix" ]; then
  echo "== Windows libraries (not in $cache yet: building them)"
  build_dependencies
fi

# ---- The game ---------------------------------------------------------------
build="$root/build-windows"
echo "== Windows build"
# No path of this machine's in the game: the same sources build the same
# bytes in any folder.
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVZ_WINDOWS_PREFIX="$prefix" \
  -DVZ_RELATIVE_PATHS=ON -DCMAKE_C_FLAGS= -DCMAKE_CXX_FLAGS= \
  -DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_TESTS=$build_tests -DVZ_BUILD_BENCH=OFF \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build "$build" -j"$jobs" >"$build/build.log" 2>&1 || { tail -60 "$build/build.log"; exit 1; }

# OpenAL's DLL beside the programs built, so they run where they are.
cp "$prefix/bin/OpenAL32.dll" "$build/"
if [ "$build_tests" = ON ]; then cp "$prefix/bin/OpenAL32.dll" "$build/tests/"; fi

# ---- The zip ----------------------------------------------------------------
"$root/scripts/windows_zip.sh" "$build" "$prefix"
echo "Built $build/varnek-zolt-win64.zip in $((SECONDS - started)) s"
