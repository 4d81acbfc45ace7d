# Sourced by the scripts that pack the portable Linux tarball and the
# Windows zip (scripts/portable_tarball.sh, scripts/windows_zip.sh): the
# licence texts of SDL2, libepoxy and OpenAL Soft as built from Debian's
# sources (scripts/debian_sources.sh), and the notes that say which part of
# an archive each covers and where OpenAL Soft's source is.

# write_licences NOTICES FOLDER GAME OPENAL SCRIPT: the licences of what an
# archive's game (FOLDER/GAME) and its OpenAL Soft (FOLDER/OPENAL) are made
# of, in FOLDER/licenses/, from the notices copy_notices kept in NOTICES;
# SCRIPT is the build script that made them. The caller sets
#   openal_replacement a paragraph: how a player may replace the library
#   openal_build_note  how OpenAL Soft was built, a paragraph of its own
#   runtime_notes      more lines under the game's parts (its C runtime)
#   openal_runtime     more lines under OpenAL Soft's
write_licences() {
  local notices=$1 folder=$2 game=$3 openal=$4 script=$5
  local openal_version openal_sha256 openal_upstream sdl2 epoxy
  mkdir -p "$folder/licenses"
  cp "$notices/SDL2-LICENSE.txt" "$folder/licenses/SDL2.txt"
  cp "$notices/libepoxy-COPYING.txt" "$folder/licenses/libepoxy.txt"
  cp "$notices/OpenAL-Soft-COPYING.txt" "$folder/licenses/OpenAL-Soft-LGPL.txt"
  read -r openal_version openal_sha256 <"$notices/OpenAL-Soft-VERSION"
  openal_upstream=${openal_version#*:}
  openal_upstream=${openal_upstream%-*}
  sdl2=$(cat "$notices/SDL2-VERSION")
  epoxy=$(cat "$notices/libepoxy-VERSION")
  {
    printf 'OpenAL Soft %s\n============================\n\n' "$openal_upstream"
    cat <<NOTE
$openal is OpenAL Soft $openal_upstream, built unchanged from the source
of Debian's package openal-soft, version $openal_version:

  openal-soft_$openal_upstream.orig.tar.gz
  SHA-256 $openal_sha256

Get the same source with "apt-get source openal-soft=$openal_version" on
Debian (a deb-src line for trixie), from https://openal-soft.org/ or from
https://github.com/kcat/openal-soft (tag $openal_upstream). It is licensed
under the GNU Library General Public License, version 2 or later: see
OpenAL-Soft-LGPL.txt.

NOTE
    [ -z "${openal_build_note:-}" ] || printf '%s\n\n' "$openal_build_note"
    printf '%s\n\n' "$openal_replacement"
    printf '%s in the game'"'"'s sources builds this library from the tarball\nabove.\n' "$script"
  } >"$folder/licenses/OpenAL-Soft-SOURCE.txt"
  {
    local title="The licences of what $game and $openal are made of"
    printf '%s\n%s\n\n' "$title" "$(printf '%s' "$title" | tr '[:print:]' '=')"
    cat <<NOTE
$game
  VARNEK//ZOLT itself: the zlib licence, ../LICENSE.txt
  stb_image_write (compiled in): public domain or MIT, at your choice
  SDL2 ${sdl2%-*} (linked in): the zlib licence, SDL2.txt
  libepoxy ${epoxy%-*} (linked in): the MIT licence, libepoxy.txt
NOTE
    [ -z "${runtime_notes:-}" ] || printf '%s\n' "$runtime_notes"
    cat <<NOTE
  GCC's C and C++ runtime (linked in): the GCC Runtime Library Exception
    asks for no notice.

$openal
  OpenAL Soft $openal_upstream: the GNU Library GPL (LGPL), version 2 or later,
    OpenAL-Soft-LGPL.txt; where its source is: OpenAL-Soft-SOURCE.txt
NOTE
    [ -z "${openal_runtime:-}" ] || printf '%s\n' "$openal_runtime"
  } >"$folder/licenses/README.txt"
}
