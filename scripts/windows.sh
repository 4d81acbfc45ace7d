#!/usr/bin/env bash
# Builds the game for 64-bit Windows on Debian 12 (installing what it needs)
# and packs it as build-windows/varnek-zolt-win64.zip.
#   scripts/windows.sh          - the zip
#   scripts/windows.sh --tests  - the zip and the unit tests (build-windows/)
#
# SDL2, libepoxy and OpenAL Soft have no Windows builds in Debian; their
# Debian source tarballs, pinned below by version and checksum, are fetched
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

# ---- What is built: source package, version, suite, orig tarball's SHA-256 --
sdl2_package=libsdl2 sdl2_version=2.26.5+dfsg-1 sdl2_suite=bookworm
sdl2_sha256=b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3
epoxy_package=libepoxy epoxy_version=1.5.10-1 epoxy_suite=bookworm
epoxy_sha256=a7ced37f4102b745ac86d6a70a9da399cc139ff168ba6b8002b4d8d43c900c15
# bookworm's 1.19.1 predates the build options used here.
openal_package=openal-soft openal_version=1:1.24.2-1 openal_suite=trixie
openal_sha256=7efd383d70508587fbc146e4c508771a2235a5fc8ae05bf6fe721c20a348bd7c
# GoogleTest for the unit tests: the sources libgtest-dev puts on this machine.
gtest_source=/usr/src/googletest
gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)

# Raised whenever the way the libraries are built below changes.
recipe=2
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpversion)
key=$(printf '%s\n' "$recipe" "$compiler_version" "$sdl2_version" "$epoxy_version" \
        "$openal_version" "$gtest_version" | sha256sum | cut -c1-16)
cache=${VZ_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/varnek-zolt/windows}
prefix="$cache/prefix-$key"

# ---- Fetching: apt with a private list of deb-src entries --------------------
# The entries are the system's own, as deb-src, plus trixie beside bookworm;
# they live in the cache, so the system's apt setup is left as it is.
apt_dir="$cache/apt"
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o "APT::Sandbox::User=$(id -un)")

write_source_entries() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local out="$apt_dir/sources.list.d/varnek-zolt-src"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822: every stanza of the Debian archive as deb-src, the main one
    # (that carries bookworm) once more for trixie.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /Types:[^\n]*deb/ {
           gsub(/Types:[^\n]*/, "Types: deb-src"); print
           if (!extra && $0 ~ /Suites:[ \t]*bookworm([ \t\n]|$)/) {
             extra = $0; sub(/Suites:[^\n]*/, "Suites: trixie", extra)
           }
         }
         END { if (extra) print extra }' /etc/apt/sources.list.d/debian.sources > "$out.sources"
  else
    awk '$1 == "deb" { $1 = "deb-src"; print
                       if (!extra && $3 == "bookworm") { extra = 1; $3 = "trixie"; print } }' \
      /etc/apt/sources.list > "$out.list"
  fi
}

# fetch PACKAGE VERSION SUITE SHA256: the orig tarball into $cache/sources.
fetch() {
  local package=$1 version=$2 suite=$3 sha256=$4 uri name
  local upstream=${version#*:}
  upstream=${upstream%-*}
  name="${package}_${upstream}.orig.tar.gz"
  if [ -f "$cache/sources/$name" ] && echo "$sha256  $cache/sources/$name" | sha256sum -c --status; then
    echo "$cache/sources/$name"
    return
  fi
  uri=$(apt-get "${apt_options[@]}" source --print-uris "$package/$suite" 2>/dev/null |
        awk -v name="$name" '$2 == name { gsub(/'"'"'/, "", $1); print $1 }')
  if [ -z "$uri" ]; then
    echo "No $name among the source package $package in $suite" >&2
    return 1
  fi
  # apt's own downloader checks the checksum pinned here.
  /usr/lib/apt/apt-helper -o "APT::Sandbox::User=$(id -un)" download-file "$uri" "$cache/sources/$name.part" "SHA256:$sha256" >&2
  mv "$cache/sources/$name.part" "$cache/sources/$name"
  echo "$cache/sources/$name"
}

# ---- Building the libraries ------------------------------------------------
cmake_dependency() {  # SOURCE_DIR BUILD_DIR STAGE [cmake options...]
  local source=$1 build=$2 stage=$3
  shift 3
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVZ_WINDOWS_PREFIX="$stage" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
    "$@" >"$build.log" 2>&1 || { tail -40 "$build.log"; return 1; }
  cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 || { tail -40 "$build.log"; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1
}

build_dependencies() {
  local work="$cache/work-$$" stage="$prefix.part-$$"
  rm -rf "$work" "$stage"
  mkdir -p "$work" "$stage" "$cache/sources"
  trap 'rm -rf "$work" "$stage"' EXIT
  write_source_entries
  apt-get "${apt_options[@]}" -qq update
  local sdl2 epoxy openal
  sdl2=$(fetch $sdl2_package $sdl2_version $sdl2_suite $sdl2_sha256)
  epoxy=$(fetch $epoxy_package $epoxy_version $epoxy_suite $epoxy_sha256)
  openal=$(fetch $openal_package $openal_version $openal_suite $openal_sha256)
  for tarball in "$sdl2" "$epoxy" "$openal"; do
    mkdir -p "$work/$(basename "$tarball" .orig.tar.gz)"
    tar -xzf "$tarball" -C "$work/$(basename "$tarball" .orig.tar.gz)" --strip-components=1
  done

  echo "-- SDL2 $sdl2_version (static)"
  cmake_dependency "$work/libsdl2_${sdl2_version%-*}" "$work/build-sdl2" "$stage" \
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
  meson setup "$work/build-epoxy" "$work/libepoxy_${epoxy_version%-*}" --cross-file "$work/meson-cross.txt" \
    --prefix "$stage" --libdir lib --buildtype release -Ddefault_library=static \
    -Dtests=false -Ddocs=false -Dglx=no -Degl=no -Dx11=false >"$work/build-epoxy.log" 2>&1 ||
    { tail -40 "$work/build-epoxy.log"; return 1; }
  ninja -C "$work/build-epoxy" -j"$jobs" install >>"$work/build-epoxy.log" 2>&1 ||
    { tail -40 "$work/build-epoxy.log"; return 1; }
  local openal_upstream=${openal_version#*:}
  echo "-- OpenAL Soft $openal_version (DLL)"
  cmake_dependency "$work/openal-soft_${openal_upstream%-*}" "$work/build-openal" "$stage" \
    -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF \
    -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF \
    -DALSOFT_INSTALL_EXAMPLES=OFF -DALSOFT_INSTALL_UTILS=OFF -DALSOFT_BACKEND_WAVE=ON \
    -DCMAKE_SHARED_LINKER_FLAGS="-static"
  # Under the name a static link looks for (-static), as MinGW's own import
  # libraries of Windows' DLLs are named.
  cp "$stage/lib/libOpenAL32.dll.a" "$stage/lib/libOpenAL32.a"
  echo "-- GoogleTest $gtest_version (static)"
  cmake_dependency "$gtest_source" "$work/build-gtest" "$stage" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF

  # What the zip carries of each: the licence texts, and where OpenAL Soft's
  # sources are.
  mkdir -p "$stage/notices"
  cp "$work/libsdl2_${sdl2_version%-*}/LICENSE.txt" "$stage/notices/SDL2-LICENSE.txt"
  cp "$work/libepoxy_${epoxy_version%-*}/COPYING" "$stage/notices/libepoxy-COPYING.txt"
  cp "$work/openal-soft_${openal_upstream%-*}/COPYING" "$stage/notices/OpenAL-Soft-COPYING.txt"
  printf '%s\n' "$sdl2_version" >"$stage/notices/SDL2-VERSION"
  printf '%s\n' "$epoxy_version" >"$stage/notices/libepoxy-VERSION"
  printf '%s %s\n' "$openal_version" "$openal_sha256" >"$stage/notices/OpenAL-Soft-VERSION"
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
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVZ_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_TESTS=$build_tests -DVZ_BUILD_BENCH=OFF \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build "$build" -j"$jobs" >"$build/build.log" 2>&1 || { tail -60 "$build/build.log"; exit 1; }

# OpenAL's DLL beside the programs built, so they run where they are.
cp "$prefix/bin/OpenAL32.dll" "$build/"
if [ "$build_tests" = ON ]; then cp "$prefix/bin/OpenAL32.dll" "$build/tests/"; fi

# ---- The zip ----------------------------------------------------------------
"$root/scripts/windows_zip.sh" "$build" "$prefix"
echo "Built $build/varnek-zolt-win64.zip in $((SECONDS - started)) s"
