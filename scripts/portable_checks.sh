#!/usr/bin/env bash
# The portable Linux build's checks, run on the X server in DISPLAY
# (scripts/with_xvfb.sh gives one) against the Linux build in LINUX_BUILD:
# the build and its tarball (scripts/portable.sh); what the game asks of a
# system (its libraries, and glibc symbols no newer than Debian 11's 2.31);
# then, unpacked inside a minimal Debian 11 root that has Mesa's OpenGL and
# no SDL2, OpenAL or libepoxy: --smoke-test as expected, --capture byte for
# byte the Linux build's, and the game played on the X server (start,
# launch, pause, SIGTERM: exit 0). Last, the same sources copied to another
# folder build a tarball of the same bytes.
#   scripts/portable_checks.sh LINUX_BUILD
# Needs root: the root is entered with chroot, in a mount namespace of its
# own, so nothing is left mounted and the cached root stays as it was.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/played_run.sh"
linux_build=$(cd "$1" && pwd)
fail() {
  echo "portable checks: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot)"
if [ -z "${VZ_PORTABLE_NAMESPACE:-}" ]; then
  exec unshare --mount --propagation private env VZ_PORTABLE_NAMESPACE=1 "$0" "$@"
fi
scratch=$(mktemp -d)
game_pid=
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

"$root/scripts/portable.sh"
tarball="$root/build-portable/varnek-zolt-linux-x86_64.tar.gz"

echo "-- the tarball"
tar -xzf "$tarball" -C "$scratch"
folder="$scratch/varnek-zolt"
listing=$(tar -tzvf "$tarball")
want_files="varnek-zolt/
varnek-zolt/LICENSE.txt
varnek-zolt/README.txt
varnek-zolt/install-menu-entry.sh
varnek-zolt/lib/
varnek-zolt/lib/libopenal.so.1
varnek-zolt/licenses/
varnek-zolt/licenses/OpenAL-Soft-LGPL.txt
varnek-zolt/licenses/OpenAL-Soft-SOURCE.txt
varnek-zolt/licenses/README.txt
varnek-zolt/licenses/SDL2.txt
varnek-zolt/licenses/libepoxy.txt
varnek-zolt/share/
varnek-zolt/share/applications/
varnek-zolt/share/applications/varnek-zolt.desktop
varnek-zolt/share/icons/"
got_files=$(tar -tzf "$tarball" | grep -v '^varnek-zolt/share/icons/.' | grep -v '^varnek-zolt/share/metainfo/' | grep -vx 'varnek-zolt/varnek-zolt')
[ "$got_files" = "$want_files" ] || fail "the tarball holds:
$got_files"
[ -f "$folder/varnek-zolt" ] && [ -f "$folder/share/icons/hicolor/256x256/apps/varnek-zolt.png" ] ||
  fail "the game or its icons are missing"
grep -q "^-rwxr-xr-x 0/0 .* varnek-zolt/varnek-zolt$" <<<"$listing" || fail "the game is not an executable of root's: $listing"
if grep -v "^[-d]rw[-x]r-[-x]r-[-x] 0/0 " <<<"$listing"; then fail "the lines above have another mode or owner"; fi
grep -q "Sam Lantinga" "$folder/licenses/SDL2.txt" || fail "SDL2.txt is not SDL2's licence"
grep -q "Permission is hereby granted" "$folder/licenses/libepoxy.txt" || fail "libepoxy.txt is not libepoxy's licence"
grep -q "GNU LIBRARY GENERAL PUBLIC LICENSE\|GNU LESSER GENERAL PUBLIC LICENSE" "$folder/licenses/OpenAL-Soft-LGPL.txt" ||
  fail "OpenAL-Soft-LGPL.txt is not the LGPL"
grep -q "F11 or Alt+ENTER" "$folder/README.txt" || fail "the README names no fullscreen key"
metainfo_check=$(appstreamcli validate --no-net --pedantic "$folder/share/metainfo/org.example.varnek_zolt.metainfo.xml" 2>&1) ||
  fail "the AppStream metadata: $metainfo_check"
desktop-file-validate "$folder/share/applications/varnek-zolt.desktop" || fail "the desktop entry does not validate"

echo "-- what the game asks of a system"
# The C library, the loader, and OpenAL Soft from lib/; everything else is
# opened at run time or linked in (the C++ runtime among it).
needed() { objdump -p "$1" | awk '$1 == "NEEDED" { print $2 }' | LC_ALL=C sort; }
glibc_libraries='^(libc\.so\.6|libm\.so\.6|libdl\.so\.2|libpthread\.so\.0|librt\.so\.1|ld-linux-x86-64\.so\.2)$'
for binary in "$folder/varnek-zolt" "$folder/lib/libopenal.so.1"; do
  for library in $(needed "$binary"); do
    [ "$library" = libopenal.so.1 ] && [ "$binary" = "$folder/varnek-zolt" ] && continue
    [[ "$library" =~ $glibc_libraries ]] || fail "$(basename "$binary") needs $library, which is not the C library"
  done
  # The newest glibc symbol version it asks for, at most Debian 11's.
  newest=$(objdump -T "$binary" | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)
  [ -n "$newest" ] || fail "$(basename "$binary") asks for no glibc symbol version at all"
  [ "$(printf '%s\n' "$newest" 2.31 | sort -V | tail -n 1)" = 2.31 ] ||
    fail "$(basename "$binary") needs glibc $newest: $(objdump -T "$binary" | grep "GLIBC_$newest" | head -5)"
  echo "$(basename "$binary"): needs $(needed "$binary" | tr '\n' ' ')(glibc $newest at most)"
done
needed "$folder/varnek-zolt" | grep -qx libopenal.so.1 || fail "the game does not load libopenal.so.1"
runpath=$(objdump -p "$folder/varnek-zolt" | awk '$1 == "RUNPATH" || $1 == "RPATH" { print $2 }')
[ "$runpath" = '$ORIGIN/lib' ] || fail "the game's run path is '$runpath', not \$ORIGIN/lib"
if grep -qF "$root" "$folder/varnek-zolt"; then fail "the game holds a path of the source tree"; fi

# The check root: Debian 11 with Mesa's OpenGL and nothing the game brings.
cache=${VZ_PORTABLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/varnek-zolt/linux}
. "$root/scripts/bullseye_root.sh"
base=$(bullseye_root check "${bullseye_check_packages[@]}")
strays=$(find "$base" -xdev \( -name 'libSDL2*' -o -name 'libopenal*' -o -name 'libepoxy*' \) -print)
[ -z "$strays" ] || fail "the check root has what the game should bring: $strays"
# Mounted in this namespace only: a scratch /tmp, the game's folder, /proc,
# /dev and the X server's socket.
mount -t tmpfs tmpfs "$base/tmp"
mkdir -p "$base/tmp/game" "$base/tmp/.X11-unix" "$base/tmp/work"
mount --bind "$folder" "$base/tmp/game"
mount -t proc proc "$base/proc"
mount --bind /dev "$base/dev"
if [ -d /tmp/.X11-unix ]; then mount --bind /tmp/.X11-unix "$base/tmp/.X11-unix"; fi
in_root() {
  chroot "$base" /usr/bin/env -i HOME=/tmp/work LANG=C.UTF-8 PATH=/usr/bin:/bin "$@"
}

echo "-- --smoke-test in Debian 11"
code=0
in_root sh -c 'cd /tmp/work && exec /tmp/game/varnek-zolt --smoke-test' >"$scratch/smoke.out" 2>"$scratch/smoke.err" || code=$?
[ "$code" = 0 ] || fail "the smoke test exited with $code: $(cat "$scratch/smoke.err")"
cmp "$scratch/smoke.out" "$root/tests/smoke_test.expected" ||
  fail "the smoke test's report differs: $(diff "$root/tests/smoke_test.expected" "$scratch/smoke.out" | head)"
[ ! -s "$scratch/smoke.err" ] || fail "the smoke test wrote to standard error: $(cat "$scratch/smoke.err")"

echo "-- --capture in Debian 11, as the Linux build's"
mkdir -p "$scratch/linux"
(cd "$scratch/linux" && SDL_VIDEODRIVER=offscreen "$linux_build/varnek-zolt" --capture frame.png >capture.out 2>capture.err) ||
  fail "the Linux capture failed: $(cat "$scratch/linux/capture.err")"
code=0
in_root env SDL_VIDEODRIVER=offscreen sh -c 'cd /tmp/work && exec /tmp/game/varnek-zolt --capture frame.png' \
  >"$scratch/capture.out" 2>"$scratch/capture.err" || code=$?
[ "$code" = 0 ] || fail "the capture exited with $code: $(cat "$scratch/capture.out" "$scratch/capture.err")"
[ "$(tail -n 1 "$scratch/capture.out")" = "CAPTURE_OK: frame.png" ] ||
  fail "the capture reported: $(tail -n 1 "$scratch/capture.out")"
cmp "$scratch/linux/frame.png" "$base/tmp/work/frame.png" || fail "the capture differs from the Linux build's"

echo "-- played in Debian 11 on the X server"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with_xvfb.sh"
chroot "$base" /usr/bin/env -i HOME=/tmp/work LANG=C.UTF-8 PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
  ALSOFT_DRIVERS=null /tmp/game/varnek-zolt >"$scratch/play.out" 2>"$scratch/play.err" &
game_pid=$!
wait_for_window "$game_pid" || fail "no game window; the game said: $(cat "$scratch/play.out" "$scratch/play.err")"
sleep 1
play_short_run "$window"
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended while played: $(cat "$scratch/play.out" "$scratch/play.err")"
kill -TERM "$game_pid"
code=0
wait "$game_pid" || code=$?
game_pid=
[ "$code" = 0 ] || fail "the game exited with $code: $(cat "$scratch/play.out" "$scratch/play.err")"
grep -q "WINDOW: .*video driver x11" "$scratch/play.out" "$scratch/play.err" ||
  fail "the game did not say it opened its window on X11: $(cat "$scratch/play.out" "$scratch/play.err")"

echo "-- the same sources in another folder make the same tarball"
# The files of the work tree as they stand, committed or not, in a folder
# whose name has a space, as a player's or a contributor's folder may.
elsewhere="$scratch/some where"
mkdir -p "$elsewhere"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
   while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
   xargs -0 cp -P --parents -t "$elsewhere")
SOURCE_DATE_EPOCH=$(cd "$root" && . scripts/archive.sh && archive_time) \
  "$elsewhere/scripts/portable.sh" >"$scratch/elsewhere.log" 2>&1 ||
  fail "the build in another folder failed: $(tail -20 "$scratch/elsewhere.log")"
cmp "$tarball" "$elsewhere/build-portable/varnek-zolt-linux-x86_64.tar.gz" ||
  fail "the tarball made in another folder differs"
echo "portable checks passed"
