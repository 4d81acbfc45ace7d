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
. "$root/scripts/licences.sh"
build=$1
prefix=$2
stage="$build/zip"
folder="$stage/varnek-zolt"
zip_path="$build/varnek-zolt-win64.zip"
strip=x86_64-w64-mingw32-strip

rm -rf "$stage" "$zip_path"
mkdir -p "$folder/licenses"
# The linker wrote no time into the headers (0); strip writes the time it
# runs at unless told one, so it is told that 0.
SOURCE_DATE_EPOCH=0 "$strip" -o "$folder/varnek-zolt.exe" "$build/varnek-zolt.exe"
SOURCE_DATE_EPOCH=0 "$strip" -o "$folder/OpenAL32.dll" "$prefix/bin/OpenAL32.dll"
cp "$root/LICENSE" "$folder/LICENSE.txt"
# The MinGW-w64 runtime linked into both (winpthreads among it), as Debian
# records its licences.
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$folder/licenses/MinGW-w64-runtime.txt"
openal_build_note='It was cross-built with MinGW-w64 (GCC, posix threads) as a shared library:

  cmake -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF
        -DALSOFT_TESTS=OFF
        -DCMAKE_SHARED_LINKER_FLAGS="-static -Wl,--no-insert-timestamp"'
openal_replacement="The game loads OpenAL32.dll from its own folder, so you may replace it with
any other build of OpenAL Soft (or another OpenAL 1.1 implementation) of your
own: put your OpenAL32.dll in its place."
runtime_notes="  The MinGW-w64 runtime, winpthreads among it (linked in): MinGW-w64-runtime.txt"
openal_runtime="  The MinGW-w64 runtime (linked in): MinGW-w64-runtime.txt"
write_licences "$prefix/notices" "$folder" varnek-zolt.exe OpenAL32.dll scripts/windows.sh
cp "$root/packaging/windows/README.txt" "$folder/README.txt"

# Windows' own editors take \r\n.
for text in "$folder"/*.txt "$folder"/licenses/*.txt; do
  sed -i 's/\r$//; s/$/\r/' "$text"
done
pack_zip "$stage" "$zip_path" varnek-zolt
echo "Packed $zip_path"
