#!/usr/bin/env bash
# Redraws the application icons in packaging/icons/ with the game's renderer.
# Run it after a change to the icon or to the drawing it uses, look at the
# pictures, and commit them: the normal build installs the PNGs as they are.
# Headless: the hidden window uses SDL's offscreen driver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" play
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target vz_make_icons -j"$(nproc)"
SDL_VIDEODRIVER=offscreen "$root/build/vz_make_icons" "$root/packaging/icons"
