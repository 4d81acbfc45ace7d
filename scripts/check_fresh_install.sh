#!/usr/bin/env bash
# Installs the Debian package that scripts/package.sh made into a fresh,
# minimal Debian 12 (debootstrap'd once into build-chroot/, then copied for
# each check) with `apt-get install ./varnek-zolt_*.deb`, and proves that
# what apt pulls in is enough: the game, started by name, passes its smoke
# test and renders its capture with no display. Then it removes the package
# and checks that none of its files are left.
#
# Needs root (debootstrap, chroot) and a Debian mirror; takes a few minutes
# the first time. Not part of scripts/test.sh for that reason.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
base="$root/build-chroot/bookworm"
scratch="$root/build-chroot/check"

if [ "$(id -u)" -ne 0 ]; then
  echo "check_fresh_install.sh needs root (debootstrap and chroot)" >&2
  exit 1
fi
debs=("$root"/build-package/varnek-zolt_*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "run scripts/package.sh first: expected one build-package/varnek-zolt_*.deb" >&2
  exit 1
fi
deb=${debs[0]}
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
fi

if [ ! -x "$base/usr/bin/apt-get" ]; then
  echo "== debootstrap Debian 12 (minbase) into $base"
  rm -rf "$base"
  mkdir -p "$(dirname "$base")"
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$base.log"
fi

rm -rf "$scratch"
cp -a "$base" "$scratch"
cp "$deb" "$scratch/tmp/"
mount -t proc proc "$scratch/proc"
trap 'umount "$scratch/proc" 2>/dev/null || true' EXIT

installed_packages='dpkg-query -W -f="\${db:Status-Status} \${Package}\n" | sed -n "s/^installed //p" | sort'

in_chroot() {
  chroot "$scratch" env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

echo "== apt-get install ./$(basename "$deb")"
in_chroot sh -c "$installed_packages >/tmp/before"
in_chroot apt-get update -qq
in_chroot env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")" >/dev/null
in_chroot sh -c "$installed_packages >/tmp/after"
echo "apt-get installed $(in_chroot comm -13 /tmp/before /tmp/after | wc -l) packages"

echo "== the installed game, by name, with no display"
# A player's PATH, as Debian's /etc/profile gives it: /usr/games is on it.
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
in_chroot env PATH=$player_path sh -c 'cd /tmp && varnek-zolt --smoke-test' | tail -n1 | grep -qx 'SMOKE_TEST_OK: 11 mechanics checks passed'
in_chroot env PATH=$player_path sh -c 'cd /tmp && varnek-zolt --capture /tmp/frame.png' | tail -n1 | grep -qx 'CAPTURE_OK: /tmp/frame.png'
echo "smoke test and capture passed"

echo "== apt-get purge varnek-zolt"
in_chroot dpkg -L varnek-zolt >"$scratch/tmp/files"
in_chroot env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq varnek-zolt >/dev/null
left=0
while read -r path; do
  if [ -f "$scratch$path" ]; then
    echo "left behind: $path" >&2
    left=1
  fi
done <"$scratch/tmp/files"
in_chroot env DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y -qq >/dev/null
in_chroot sh -c "$installed_packages >/tmp/removed"
if ! in_chroot cmp -s /tmp/before /tmp/removed; then
  echo "packages differ from the fresh system after purge and autoremove:" >&2
  in_chroot diff /tmp/before /tmp/removed >&2 || true
  left=1
fi
[ "$left" -eq 0 ]
echo "FRESH_INSTALL_OK: $(basename "$deb")"
