#!/usr/bin/env python3
"""Which room of the game may include which: the walls between the folders.

The fixed step (the World, the step and the rules it runs) sees nothing but
itself, the sound cues it asks for and the platform's contract, so a replay
depends on nothing a device, a replay file or a drawing does. Input and
replays stand apart from each other and from drawing; only the tools, the
loop and the entry points bring rooms together. Nothing outside the platform
layer reaches past its contract.

Usage: include_rules.py SOURCE_ROOT [STEP_FILE ...]
SOURCE_ROOT is the project's root; the STEP_FILEs, when given, are the files
the build hashes into the step's id, which must be exactly the step's files.
Prints each include that breaks a rule and exits 1 if any does.
"""
import pathlib
import re
import sys

# The files the fixed step is made of. The build hashes the same files into
# the step's id (CMakeLists.txt), and this list must name them all.
STEP = r"(game/(world|step|integrity)\.(h|cpp)|game/input_frame\.h|game/vector_math\.h" \
       r"|chamber/[^/]+|round/[^/]+|render/particles\.(h|cpp))"
CONTRACT = r"platform/(platform|platform_file_replace)\.h"
GAME_PLAIN = r"game/(drawing_size|page_offers)\.h"

# (room, what it may include), first matching room wins. Patterns match the
# path below src/.
RULES = [
    (STEP, [STEP, r"audio/cues\.h", r"platform/platform\.h"]),
    (r"input/[^/]+", [STEP, GAME_PLAIN, r"input/[^/]+", r"platform/platform\.h"]),
    (r"replay/[^/]+", [STEP, r"game/frame\.h", r"replay/[^/]+", r"platform/platform\.h"]),
    (r"audio/[^/]+", [r"game/world\.h", r"audio/[^/]+", r"platform/platform\.h"]),
    (r"render/[^/]+", [STEP, GAME_PLAIN, r"input/(input_device|touch_input)\.h",
                       r"replay/replay_viewer\.h", r"render/[^/]+", r"platform/platform\.h"]),
    (r"game/[^/]+", [r"game/[^/]+", STEP, r"input/[^/]+", r"replay/[^/]+",
                     r"render/[^/]+", r"audio/[^/]+", r"platform/platform\.h"]),
    (r"tools/[^/]+", [r"(game|input|replay|render|audio|tools)/[^/]+", STEP, CONTRACT]),
    (r"main(_web)?\.cpp", [r"(game|input|replay|render|audio|tools)/[^/]+", CONTRACT]),
    # The layer includes only itself; its backends and OS folders are its own.
    (r"platform/.+", [r"platform/.+"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def room_of(path):
    for room, allowed in RULES:
        if re.fullmatch(room, path):
            return room, allowed
    return None, None


def broken_includes(src):
    broken = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        path = file.relative_to(src).as_posix()
        room, allowed = room_of(path)
        if room is None:
            broken.append(f"{path}: in no room of the rules")
            continue
        for target in INCLUDE.findall(file.read_text(encoding="utf-8")):
            if "/" not in target and path.startswith("platform/"):
                continue  # the layer's own third-party headers beside it
            if not any(re.fullmatch(pattern, target) for pattern in allowed):
                broken.append(f"{path}: includes {target}")
    return broken


def unhashed_step_files(src, hashed):
    step = {f.relative_to(src).as_posix() for f in src.rglob("*")
            if f.suffix in (".h", ".cpp") and re.fullmatch(STEP, f.relative_to(src).as_posix())}
    named = {pathlib.Path(f).resolve().relative_to(src.resolve()).as_posix() for f in hashed}
    return ([f"{f}: part of the step but not in its id" for f in sorted(step - named)] +
            [f"{f}: in the step's id but not part of the step" for f in sorted(named - step)])


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    broken = broken_includes(root / "src")
    if len(sys.argv) > 2:
        broken += unhashed_step_files(root / "src", sys.argv[2:])
    for line in broken:
        print(line)
    if broken:
        print(f"{len(broken)} include(s) break the rooms' rules")
        return 1
    print("every include keeps to its room's rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
