# Sourced by scripts/portable.sh and scripts/portable_checks.sh: a minimal
# Debian 11 (bullseye) made with debootstrap from Debian's own archive, kept
# in a folder named after its packages and this recipe, so each is made once
# per machine. Debian 11 carries glibc 2.31, the oldest C library the
# portable build is for (the Steam runtime for Linux games is Debian 11 too).
# The caller sets cache. Needs root.

bullseye_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
# Raised whenever the way a root is made changes.
bullseye_root_recipe=1

# bullseye_root NAME PACKAGES...: prints the root's folder, made if missing.
bullseye_root() {
  local name=$1 key dir part
  shift
  key=$(printf '%s\n' "$bullseye_root_recipe" "$@" | sha256sum | cut -c1-16)
  dir="$cache/root-$name-$key"
  if [ ! -f "$dir/.complete" ]; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "making a Debian 11 root needs root (debootstrap)" >&2
      return 1
    fi
    part="$dir.part-$$"
    rm -rf "$dir" "$part"
    mkdir -p "$cache"
    echo "-- Debian 11 root '$name' (debootstrap, once per machine): $dir" >&2
    debootstrap --variant=minbase --include="$(IFS=,; echo "$*")" bullseye "$part" "$bullseye_mirror" \
      >"$part.log" 2>&1 || { tail -20 "$part.log" >&2; return 1; }
    rm -f "$part.log"
    rm -rf "$part/var/cache/apt/archives/"*.deb "$part/var/lib/apt/lists/"*_*
    # Links that name a path from the root's own / point into the host when
    # the root serves as a compiler's sysroot (libc.so's loader, the -dev
    # packages' libfoo.so): each becomes relative, which means the same
    # inside a chroot.
    local link target
    while IFS= read -r -d '' link; do
      target=$(readlink "$link")
      ln -sfn "$(realpath -s -m --relative-to="$(dirname "$link")" "$part$target")" "$link"
    done < <(find "$part" -xdev -type l -lname '/*' -print0)
    touch "$part/.complete"
    mv "$part" "$dir"
  fi
  echo "$dir"
}

# The root the portable build is compiled against: the C and C++ runtime's
# headers and libraries (GCC 10's, which clang uses), and the headers of
# everything SDL2 and OpenAL Soft open at run time.
bullseye_build_packages=(libc6-dev libgcc-10-dev libstdc++-10-dev linux-libc-dev
  libx11-dev libxext-dev libxcursor-dev libxi-dev libxrandr-dev libxss-dev libxfixes-dev
  libxxf86vm-dev libxkbcommon-dev libwayland-dev libwayland-bin wayland-protocols
  libegl-dev libgl-dev libpulse-dev libasound2-dev libdbus-1-dev libudev-dev)
# The root the portable build is checked in: a desktop's OpenGL (Mesa's
# drivers through libglvnd) and nothing else the game might want.
bullseye_check_packages=(libgl1 libegl1 libgl1-mesa-dri libglx-mesa0 libegl-mesa0)
