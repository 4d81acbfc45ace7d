#!/usr/bin/env bash
# Makes every file of a release in dist/VERSION/ (on Debian 12, as root the
# first time: it installs what it needs and makes a Debian 11 root):
#   varnek-zolt_VERSION-1_amd64.deb          the Debian package (scripts/package.sh)
#   varnek-zolt-VERSION-linux-x86_64.tar.gz  any Linux desktop (scripts/portable.sh)
#   varnek-zolt-VERSION-win64.zip            Windows 10 and 11 (scripts/windows.sh)
#   varnek-zolt-VERSION-web.zip              the page, index.html at its root (scripts/web.sh)
#   SHA256SUMS                               the checksums of the four
#
#   scripts/release.sh [VERSION] [--only deb,linux,windows,web]
# VERSION is the project's, from CMakeLists.txt; given, it must match.
# --only makes some of the files (SHA256SUMS then covers those).
#
# The same commit makes the same bytes, in any folder, at any time: every
# time inside the files is the last commit's (SOURCE_DATE_EPOCH), no path of
# the machine's is compiled in, and the archives keep their files in name
# order with fixed modes and owners. docs/install.md says how to check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/archive.sh"
parts=deb,linux,windows,web
asked=
while [ "$#" -gt 0 ]; do
  case $1 in
    --only) parts=$2; shift 2 ;;
    -*) echo "usage: $0 [VERSION] [--only deb,linux,windows,web]" >&2; exit 2 ;;
    *) asked=$1; shift ;;
  esac
done
version=$(sed -n 's/^project(varnek_zolt VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
if [ -z "$version" ]; then
  echo "release.sh: no version in CMakeLists.txt's project()" >&2
  exit 1
fi
if [ -n "$asked" ] && [ "$asked" != "$version" ]; then
  echo "release.sh: asked for $asked, but the sources are version $version" >&2
  exit 1
fi
SOURCE_DATE_EPOCH=$(archive_time)
export SOURCE_DATE_EPOCH
if [ -n "$(git -C "$root" status --porcelain 2>/dev/null)" ]; then
  echo "release.sh: the work tree has changes not committed: these files are not the last commit's" >&2
fi
"$root/scripts/deps.sh" release
dist="$root/dist/$version"
rm -rf "$dist"
mkdir -p "$dist"
wanted() { [[ ",$parts," == *",$1,"* ]]; }
started=$SECONDS

if wanted deb; then
  echo "== $version: the Debian package"
  "$root/scripts/package.sh"
  cp "$root"/build-package/varnek-zolt_"$version"-1_*.deb "$dist/"
fi
if wanted linux; then
  echo "== $version: the portable Linux build"
  "$root/scripts/portable.sh"
  cp "$root/build-portable/varnek-zolt-linux-x86_64.tar.gz" "$dist/varnek-zolt-$version-linux-x86_64.tar.gz"
fi
if wanted windows; then
  echo "== $version: the Windows zip"
  "$root/scripts/windows.sh"
  cp "$root/build-windows/varnek-zolt-win64.zip" "$dist/varnek-zolt-$version-win64.zip"
fi
if wanted web; then
  echo "== $version: the page"
  "$root/scripts/web.sh" --build-only
  # What the page serves, and nothing a former build left beside it.
  rm -rf "$root/build-web-zip"
  mkdir -p "$root/build-web-zip"
  cp -R "$root/build-web/." "$root/build-web-zip/"
  pack_zip "$root/build-web-zip" "$dist/varnek-zolt-$version-web.zip"
fi

(cd "$dist" && sha256sum -- $(LC_ALL=C ls | grep -vx SHA256SUMS) >SHA256SUMS)
echo "== release $version in $dist ($((SECONDS - started)) s):"
cat "$dist/SHA256SUMS"
