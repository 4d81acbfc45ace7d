#!/bin/sh
# Puts VARNEK//ZOLT in the desktop's menu for this user: the desktop entry
# (starting the game in this folder), the icons and the software centre's
# metadata, under ~/.local/share. Run it again after moving the folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
mkdir -p "$data/applications" "$data/metainfo"
sed "s|^Exec=varnek-zolt|Exec=\"$here/varnek-zolt\"|" "$here/share/applications/varnek-zolt.desktop" \
  >"$data/applications/varnek-zolt.desktop"
cp "$here/share/metainfo/"*.metainfo.xml "$data/metainfo/"
cp -R "$here/share/icons" "$data/"
echo "VARNEK//ZOLT is in the menu under Games; it starts $here/varnek-zolt"
