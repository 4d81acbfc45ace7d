#!/usr/bin/env bash
# Packs the portable Linux build as BUILD/varnek-zolt-linux-x86_64.tar.gz:
# one folder, varnek-zolt/, with the game, OpenAL Soft in lib/ beside it, a
# README, the desktop entry, icons and AppStream metadata under share/, and
# the licence of every part. Made by scripts/portable.sh.
#   scripts/portable_tarball.sh BUILD LIBRARIES
# BUILD is the portable build, LIBRARIES the prefix the libraries were
# installed in, with their notices.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/archive.sh"
build=$1
libraries=$2
stage="$build/tarball"
folder="$stage/varnek-zolt"
out="$build/varnek-zolt-linux-x86_64.tar.gz"

rm -rf "$stage" "$out"
mkdir -p "$folder/lib" "$folder/licenses" "$folder/share/applications" "$folder/share/metainfo"
strip -o "$folder/varnek-zolt" "$build/varnek-zolt"
strip --strip-unneeded -o "$folder/lib/libopenal.so.1" "$build/lib/libopenal.so.1"
cp "$root/packaging/linux/README.txt" "$folder/README.txt"
cp "$root/packaging/linux/install-menu-entry.sh" "$folder/"
cp "$root/LICENSE" "$folder/LICENSE.txt"
cp "$root/packaging/varnek-zolt.desktop" "$folder/share/applications/"
cp "$root/packaging/varnek-zolt.metainfo.xml" "$folder/share/metainfo/org.example.varnek_zolt.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$folder/share/icons/hicolor/${size}x${size}/apps"
  cp "$root/packaging/icons/varnek-zolt-$size.png" "$folder/share/icons/hicolor/${size}x${size}/apps/varnek-zolt.png"
done
mkdir -p "$folder/share/icons/hicolor/scalable/apps"
cp "$root/packaging/icons/varnek-zolt.svg" "$folder/share/icons/hicolor/scalable/apps/"

cp "$libraries/notices/SDL2-LICENSE.txt" "$folder/licenses/SDL2.txt"
cp "$libraries/notices/libepoxy-COPYING.txt" "$folder/licenses/libepoxy.txt"
cp "$libraries/notices/OpenAL-Soft-COPYING.txt" "$folder/licenses/OpenAL-Soft-LGPL.txt"
read -r openal_version openal_sha256 <"$libraries/notices/OpenAL-Soft-VERSION"
openal_upstream=${openal_version#*:}
openal_upstream=${openal_upstream%-*}
sdl2_version=$(cat "$libraries/notices/SDL2-VERSION")
epoxy_version=$(cat "$libraries/notices/libepoxy-VERSION")
cat >"$folder/licenses/OpenAL-Soft-SOURCE.txt" <<NOTE
OpenAL Soft $openal_upstream
============================

lib/libopenal.so.1 is OpenAL Soft $openal_upstream, built unchanged from the
source of Debian's package openal-soft, version $openal_version:

  openal-soft_$openal_upstream.orig.tar.gz
  SHA-256 $openal_sha256

Get the same source with "apt-get source openal-soft=$openal_version" on
Debian (a deb-src line for trixie), from https://openal-soft.org/ or from
https://github.com/kcat/openal-soft (tag $openal_upstream). It is licensed
under the GNU Library General Public License, version 2 or later: see
OpenAL-Soft-LGPL.txt.

The game loads lib/libopenal.so.1 from its own folder, so you may replace it
with any other build of OpenAL Soft of your own (your distribution's
libopenal.so.1 too). The game's build script, scripts/portable.sh in the
game's sources, builds this library from the tarball above.
NOTE
cat >"$folder/licenses/README.txt" <<NOTE
The licences of what varnek-zolt and lib/libopenal.so.1 are made of
===================================================================

varnek-zolt
  VARNEK//ZOLT itself: the zlib licence, ../LICENSE.txt
  stb_image_write (compiled in): public domain or MIT, at your choice
  SDL2 ${sdl2_version%-*} (linked in): the zlib licence, SDL2.txt
  libepoxy ${epoxy_version%-*} (linked in): the MIT licence, libepoxy.txt
  GCC's C and C++ runtime (linked in): the GCC Runtime Library Exception
    asks for no notice.

lib/libopenal.so.1
  OpenAL Soft $openal_upstream: the GNU Library GPL (LGPL), version 2 or later,
    OpenAL-Soft-LGPL.txt; where its source is: OpenAL-Soft-SOURCE.txt
NOTE

pack_tar_gz "$stage" "$out" varnek-zolt
echo "Packed $out"
