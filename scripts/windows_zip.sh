#!/usr/bin/env bash
# Packs the Windows build as BUILD/varnek-zolt-win64.zip: one folder,
# varnek-zolt/, with the game, OpenAL Soft's DLL beside it, a README and the
# licence of every part. The game reads no files at run time, so the folder
# works wherever it is unpacked. Made by scripts/windows.sh.
#   scripts/windows_zip.sh BUILD PREFIX
# BUILD is the cross build, PREFIX the built libraries with their notices.
# Packed as scripts/archive.sh packs every archive of a release, so the
# same sources make the same zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/archive.sh"
build=$1
prefix=$2
stage="$build/zip"
folder="$stage/varnek-zolt"
zip_path="$build/varnek-zolt-win64.zip"
strip=x86_64-w64-mingw32-strip

rm -rf "$stage" "$zip_path"
mkdir -p "$folder/licenses"
"$strip" -o "$folder/varnek-zolt.exe" "$build/varnek-zolt.exe"
"$strip" -o "$folder/OpenAL32.dll" "$prefix/bin/OpenAL32.dll"
cp "$root/LICENSE" "$folder/LICENSE.txt"
cp "$prefix/notices/SDL2-LICENSE.txt" "$folder/licenses/SDL2.txt"
cp "$prefix/notices/libepoxy-COPYING.txt" "$folder/licenses/libepoxy.txt"
cp "$prefix/notices/OpenAL-Soft-COPYING.txt" "$folder/licenses/OpenAL-Soft-LGPL.txt"
# The MinGW-w64 runtime linked into both (winpthreads among it), as Debian
# records its licences.
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$folder/licenses/MinGW-w64-runtime.txt"

read -r openal_version openal_sha256 <"$prefix/notices/OpenAL-Soft-VERSION"
openal_upstream=${openal_version#*:}
openal_upstream=${openal_upstream%-*}
sdl2_version=$(cat "$prefix/notices/SDL2-VERSION")
epoxy_version=$(cat "$prefix/notices/libepoxy-VERSION")
cat >"$folder/licenses/OpenAL-Soft-SOURCE.txt" <<EOF
OpenAL Soft $openal_upstream
============================

OpenAL32.dll is OpenAL Soft $openal_upstream, built unchanged from the source
of Debian's package openal-soft, version $openal_version:

  openal-soft_$openal_upstream.orig.tar.gz
  SHA-256 $openal_sha256

Get the same source with "apt-get source openal-soft=$openal_version" on
Debian (a deb-src line for trixie), from https://openal-soft.org/ or from
https://github.com/kcat/openal-soft (tag $openal_upstream). It is licensed
under the GNU Library General Public License, version 2 or later: see
OpenAL-Soft-LGPL.txt.

It was cross-built with MinGW-w64 (GCC, posix threads) as a shared library:

  cmake -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF
        -DALSOFT_TESTS=OFF -DCMAKE_SHARED_LINKER_FLAGS=-static

The game loads OpenAL32.dll from its own folder, so you may replace it with
any other build of OpenAL Soft (or another OpenAL 1.1 implementation) of your
own: put your OpenAL32.dll in its place. The game's build script,
scripts/windows.sh in the game's sources, builds this DLL from the tarball
above.
EOF
cat >"$folder/licenses/README.txt" <<EOF
The licences of what varnek-zolt.exe and OpenAL32.dll are made of
==================================================================

varnek-zolt.exe
  VARNEK//ZOLT itself: the zlib licence, ../LICENSE.txt
  SDL2 ${sdl2_version%-*} (linked in): the zlib licence, SDL2.txt
  libepoxy ${epoxy_version%-*} (linked in): the MIT licence, libepoxy.txt
  The MinGW-w64 runtime, winpthreads among it (linked in): MinGW-w64-runtime.txt
  GCC's C and C++ runtime (linked in): the GCC Runtime Library Exception
    asks for no notice.

OpenAL32.dll
  OpenAL Soft $openal_upstream: the GNU Library GPL (LGPL), version 2 or later,
    OpenAL-Soft-LGPL.txt; where its source is: OpenAL-Soft-SOURCE.txt
  The MinGW-w64 runtime (linked in): MinGW-w64-runtime.txt
EOF
cp "$root/packaging/windows/README.txt" "$folder/README.txt"

# Windows' own editors take \r\n.
for text in "$folder"/*.txt "$folder"/licenses/*.txt; do
  sed -i 's/\r$//; s/$/\r/' "$text"
done
pack_zip "$stage" "$zip_path" varnek-zolt
echo "Packed $zip_path"
