# Sourced by the scripts that pack a release's archives: every file in them
# gets the time of the last commit (or SOURCE_DATE_EPOCH when set), a mode
# of 644 or 755, owner root, and its place in name order, so the same files
# make the same bytes on any machine, in any folder, at any time.

archive_time() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
  else
    git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800
  fi
}

# settle_tree DIR: the modes and times every archive gives its files.
settle_tree() {
  local dir=$1
  find "$dir" -type d -exec chmod 755 {} +
  find "$dir" -type f -perm /111 -exec chmod 755 {} +
  find "$dir" -type f ! -perm /111 -exec chmod 644 {} +
  find "$dir" -exec touch -h -d "@$(archive_time)" {} +
}

# pack_zip DIR OUT [NAME...]: a zip of the NAMEs in DIR (everything in DIR
# when none is named), without extra fields (-X) or folder entries beyond
# those named; zip writes local times, so UTC it is.
pack_zip() {
  local dir=$1 out=$2
  shift 2
  settle_tree "$dir"
  rm -f "$out"
  (cd "$dir" && { if [ "$#" -gt 0 ]; then find "$@"; else find . -mindepth 1 | sed 's|^\./||'; fi; } |
     LC_ALL=C sort | TZ=UTC zip -X -q -@ "$out")
}

# pack_tar_gz DIR OUT NAME: a gzip'd tar of DIR/NAME.
pack_tar_gz() {
  local dir=$1 out=$2 name=$3
  settle_tree "$dir/$name"
  tar -C "$dir" --sort=name --mtime="@$(archive_time)" --owner=0 --group=0 --numeric-owner \
      --format=gnu -cf - "$name" | gzip -9 -n >"$out"
}
