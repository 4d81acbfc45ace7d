# Sourced by the scripts that build SDL2, libepoxy and OpenAL Soft from
# Debian's source packages themselves (scripts/windows.sh for Windows,
# scripts/portable.sh for the portable Linux build): which sources, pinned
# by version and checksum, how they are fetched, and the CMake and Meson
# steps each build runs. The caller sets cache, the folder sources and
# apt's lists are kept in.

# ---- What is built: source package, version, suite, orig tarball's SHA-256 --
sdl2_package=libsdl2 sdl2_version=2.26.5+dfsg-1 sdl2_suite=bookworm
sdl2_sha256=b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3
epoxy_package=libepoxy epoxy_version=1.5.10-1 epoxy_suite=bookworm
epoxy_sha256=a7ced37f4102b745ac86d6a70a9da399cc139ff168ba6b8002b4d8d43c900c15
# bookworm's 1.19.1 predates the build options used here.
openal_package=openal-soft openal_version=1:1.24.2-1 openal_suite=trixie
openal_sha256=7efd383d70508587fbc146e4c508771a2235a5fc8ae05bf6fe721c20a348bd7c
openal_upstream=${openal_version#*:}
openal_upstream=${openal_upstream%-*}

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

# fetch_all WORK: fetches the three and unpacks each into WORK/PACKAGE_UPSTREAM.
fetch_all() {
  local work=$1 tarball
  mkdir -p "$cache/sources"
  write_source_entries
  apt-get "${apt_options[@]}" -qq update
  for tarball in "$(fetch $sdl2_package $sdl2_version $sdl2_suite $sdl2_sha256)" \
                 "$(fetch $epoxy_package $epoxy_version $epoxy_suite $epoxy_sha256)" \
                 "$(fetch $openal_package $openal_version $openal_suite $openal_sha256)"; do
    mkdir -p "$work/$(basename "$tarball" .orig.tar.gz)"
    tar -xzf "$tarball" -C "$work/$(basename "$tarball" .orig.tar.gz)" --strip-components=1
  done
}

# copy_notices WORK STAGE: each library's licence text and version, which the
# archives carry.
copy_notices() {
  local work=$1 stage=$2
  mkdir -p "$stage/notices"
  cp "$work/libsdl2_${sdl2_version%-*}/LICENSE.txt" "$stage/notices/SDL2-LICENSE.txt"
  cp "$work/libepoxy_${epoxy_version%-*}/COPYING" "$stage/notices/libepoxy-COPYING.txt"
  cp "$work/openal-soft_${openal_upstream}/COPYING" "$stage/notices/OpenAL-Soft-COPYING.txt"
  printf '%s\n' "$sdl2_version" >"$stage/notices/SDL2-VERSION"
  printf '%s\n' "$epoxy_version" >"$stage/notices/libepoxy-VERSION"
  printf '%s %s\n' "$openal_version" "$openal_sha256" >"$stage/notices/OpenAL-Soft-VERSION"
}

# ---- Building: each library as its own build system builds it ---------------
# The caller sets toolchain (a CMake toolchain file), jobs, library_options
# (CMake options for every library: the toolchain's own settings, the install
# prefix) and library_destdir (where the install goes, prefixed; empty for
# none). Each library's log is its build folder's name with .log.

# cmake_library SOURCE BUILD [OPTION...]
cmake_library() {
  local source=$1 build=$2
  shift 2
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    "${library_options[@]}" "$@" >"$build.log" 2>&1 || { tail -40 "$build.log"; return 1; }
  cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 || { tail -40 "$build.log"; return 1; }
  DESTDIR="$library_destdir" cmake --install "$build" >>"$build.log" 2>&1
}

# meson_library SOURCE BUILD CROSS_FILE PREFIX [OPTION...]: a static library,
# without its tests and documents.
meson_library() {
  local source=$1 build=$2 cross=$3 prefix=$4
  shift 4
  meson setup "$build" "$source" --cross-file "$cross" --prefix "$prefix" --libdir lib \
    --buildtype release -Ddefault_library=static -Dtests=false -Ddocs=false "$@" >"$build.log" 2>&1 ||
    { tail -40 "$build.log"; return 1; }
  DESTDIR="$library_destdir" ninja -C "$build" -j"$jobs" install >>"$build.log" 2>&1 ||
    { tail -40 "$build.log"; return 1; }
}
