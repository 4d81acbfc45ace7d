#!/usr/bin/env bash
# Builds the game for any x86-64 Linux desktop with glibc 2.31 or newer and
# an OpenGL 3.3 driver, and packs it as
# build-portable/varnek-zolt-linux-x86_64.tar.gz: one folder, varnek-zolt/,
# that runs where it is unpacked with nothing installed. Needs root the
# first time on a machine (debootstrap).
#
# The game is compiled by clang against a Debian 11 root (glibc 2.31) made
# with debootstrap, with GCC 10's C++ runtime linked in, so it asks a
# system for no newer C library than Debian 11's and for no C++ runtime at
# all. SDL2, libepoxy and OpenAL Soft are built from the Debian source
# tarballs that the Windows build uses (scripts/debian_sources.sh): SDL2 and
# libepoxy linked in, OpenAL Soft, which is LGPL, as lib/libopenal.so.1
# beside the game, found through the game's run path and replaceable by a
# player. From the system come only the C library, and what SDL2, libepoxy
# and OpenAL Soft open at run time: libGL or libEGL, X11 or Wayland,
# PulseAudio (PipeWire's too) or ALSA.
#
# The root and the libraries built into it are kept in folders named after
# their versions and the recipe (VZ_PORTABLE_CACHE, by default
# ~/.cache/varnek-zolt/linux), so they are made once per machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" portable
jobs=$(nproc)
started=$SECONDS
cache=${VZ_PORTABLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/varnek-zolt/linux}
. "$root/scripts/debian_sources.sh"
. "$root/scripts/bullseye_root.sh"

build_root=$(bullseye_root build "${bullseye_build_packages[@]}")
# Raised whenever the way the libraries are built below changes.
recipe=2
toolchain="$root/cmake/linux-portable.cmake"
key=$(printf '%s\n' "$recipe" "$(clang -dumpversion)" "$(basename "$build_root")" "$sdl2_version" \
        "$epoxy_version" "$openal_version" | sha256sum | cut -c1-16)
# The root once more, with the libraries installed into its /usr/local.
sysroot="$cache/sysroot-$key"

build_dependencies() {
  work="$cache/work-$$"
  local stage="$sysroot.part-$$"
  rm -rf "$work" "$stage"
  mkdir -p "$work"
  trap 'rm -rf "$work" "$stage"' EXIT
  cp -a "$build_root" "$stage"
  fetch_all "$work"
  library_options=(-DVZ_PORTABLE_ROOT="$stage" -DCMAKE_INSTALL_PREFIX=/usr/local
                   -DCMAKE_C_FLAGS="-ffile-prefix-map=$work=." -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work=.")
  library_destdir=$stage

  # Wayland's protocol code made by Debian 11's own scanner: a newer one
  # writes calls that Debian 11's libwayland-client does not have.
  cat >"$work/wayland-scanner" <<EOF
#!/bin/sh
exec "$stage/lib64/ld-linux-x86-64.so.2" --library-path "$stage/lib/x86_64-linux-gnu:$stage/usr/lib/x86_64-linux-gnu" "$stage/usr/bin/wayland-scanner" "\$@"
EOF
  chmod +x "$work/wayland-scanner"

  echo "-- SDL2 $sdl2_version (static; X11, Wayland, PulseAudio and ALSA opened at run time)"
  cmake_library "$work/libsdl2_${sdl2_version%-*}" "$work/build-sdl2" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_STATIC_PIC=ON -DSDL_RPATH=OFF \
    -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON -DSDL_PULSEAUDIO_SHARED=ON -DSDL_ALSA_SHARED=ON \
    -DSDL_WAYLAND_LIBDECOR=OFF -DSDL_PIPEWIRE=OFF -DSDL_KMSDRM=OFF -DSDL_JACK=OFF -DSDL_SNDIO=OFF \
    -DSDL_ESD=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF -DSDL_LIBSAMPLERATE=OFF -DSDL_IBUS=OFF \
    -DSDL_DIRECTFB=OFF -DSDL_FUSIONSOUND=OFF -DWAYLAND_SCANNER="$work/wayland-scanner"
  # The game takes the libraries from the link line as a whole, not a run
  # path into this folder.
  sed -i 's/-Wl,-rpath,[^ ]*//; s/-Wl,--enable-new-dtags//' "$stage/usr/local/lib/pkgconfig/sdl2.pc"

  echo "-- libepoxy $epoxy_version (static; libGL and libEGL opened at run time)"
  cat >"$work/meson-cross.txt" <<EOF
[binaries]
c = 'clang'
ar = 'ar'
strip = 'strip'
pkgconfig = 'pkg-config'
[built-in options]
c_args = ['--target=x86_64-linux-gnu', '--sysroot=$stage', '-ffile-prefix-map=$work=.']
c_link_args = ['--target=x86_64-linux-gnu', '--sysroot=$stage']
[properties]
sys_root = '$stage'
pkg_config_libdir = '$stage/usr/lib/x86_64-linux-gnu/pkgconfig:$stage/usr/share/pkgconfig'
[host_machine]
system = 'linux'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  meson_library "$work/libepoxy_${epoxy_version%-*}" "$work/build-epoxy" "$work/meson-cross.txt" /usr/local \
    -Dglx=yes -Degl=yes -Dx11=true
  # Its X11 and EGL are headers only: the libraries are opened at run time,
  # and a link to them would make the game need them.
  sed -i 's/^Requires: .*/Requires:/' "$stage/usr/local/lib/pkgconfig/epoxy.pc"

  echo "-- OpenAL Soft $openal_version (shared library; PulseAudio and ALSA opened at run time)"
  cmake_library "$work/openal-soft_$openal_upstream" "$work/build-openal" \
    -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF \
    -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF \
    -DALSOFT_INSTALL_EXAMPLES=OFF -DALSOFT_INSTALL_UTILS=OFF -DALSOFT_DLOPEN=ON \
    -DALSOFT_BACKEND_PIPEWIRE=OFF -DALSOFT_BACKEND_JACK=OFF -DALSOFT_BACKEND_SNDIO=OFF \
    -DALSOFT_BACKEND_PORTAUDIO=OFF -DALSOFT_BACKEND_WAVE=ON

  copy_notices "$work" "$stage"
  mv "$stage/notices" "$stage/usr/local/notices"
  rm -rf "$sysroot"
  mv "$stage" "$sysroot"
  rm -rf "$work"
  trap - EXIT
  echo "-- libraries built in $((SECONDS - started)) s: $sysroot"
}

if [ ! -d "$sysroot" ]; then
  echo "== portable Linux libraries (not in $cache yet: building them)"
  build_dependencies
fi

# ---- The game ---------------------------------------------------------------
build="$root/build-portable"
echo "== portable Linux build"
# The run path is the folder beside the game alone, as installed, and no
# path of this machine's is in the game: the same sources build the same
# bytes in any folder.
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVZ_PORTABLE_ROOT="$sysroot" \
  -DVZ_RELATIVE_PATHS=ON -DCMAKE_C_FLAGS= -DCMAKE_CXX_FLAGS= \
  -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON -DCMAKE_INSTALL_RPATH='$ORIGIN/lib' \
  -DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target varnek-zolt >"$build/build.log" 2>&1 ||
  { tail -60 "$build/build.log"; exit 1; }
mkdir -p "$build/lib"
cp -L "$sysroot/usr/local/lib/libopenal.so.1" "$build/lib/"

"$root/scripts/portable_tarball.sh" "$build" "$sysroot/usr/local"
echo "Built $build/varnek-zolt-linux-x86_64.tar.gz in $((SECONDS - started)) s"
