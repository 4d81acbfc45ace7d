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
. "$root/scripts/licences.sh"
build=$1
libraries=$2
stage="$build/tarball"
folder="$stage/varnek-zolt"
out="$build/varnek-zolt-linux-x86_64.tar.gz"

rm -rf "$stage" "$out"
mkdir -p "$folder/lib" "$folder/share/applications" "$folder/share/metainfo"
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

openal_replacement="The game loads lib/libopenal.so.1 from its own folder, so you may replace it
with any other build of OpenAL Soft of your own (your distribution's
libopenal.so.1 too)."
write_licences "$libraries/notices" "$folder" varnek-zolt lib/libopenal.so.1 scripts/portable.sh

pack_tar_gz "$stage" "$out" varnek-zolt
echo "Packed $out"
