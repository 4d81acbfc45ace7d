#!/usr/bin/env python3
"""The room rules catch what they are for: each row plants one include in a
small tree and expects it to be reported, or not."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import include_rules  # noqa: E402

CASES = [
    # (file, its include, reported)
    ("round/flight.cpp", "input/actions.h", True),
    ("chamber/shots.cpp", "replay/replay.h", True),
    ("game/step.cpp", "render/render.h", True),
    ("render/particles.cpp", "render/palette.h", True),
    ("input/pad_input.cpp", "replay/replay.h", True),
    ("replay/replay.cpp", "input/actions.h", True),
    ("render/hud.cpp", "tools/capture.h", True),
    ("tools/capture.cpp", "platform/backend.h", True),
    ("game/play.cpp", "platform/sdl/window_sdl.h", True),
    ("platform/shapes.cpp", "game/world.h", True),
    ("audio/cues.cpp", "game/step.h", True),
    ("round/flight.cpp", "chamber/random.h", False),
    ("round/flight.cpp", "audio/cues.h", False),
    ("game/frame.cpp", "input/actions.h", False),
    ("game/frame.cpp", "replay/run_recorder.h", False),
    ("replay/replay_viewer.cpp", "game/frame.h", False),
    ("tools/replay_file.cpp", "platform/platform_file_replace.h", False),
    ("tools/replay_file.cpp", "platform/core/batch.h", True),
    ("render/touch_draw.h", "input/touch_input.h", False),
]


def main():
    failures = 0
    for path, target, reported in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp) / "src"
            (src / path).parent.mkdir(parents=True)
            (src / path).write_text(f'#include "{target}"\n')
            found = include_rules.broken_includes(src)
            if bool(found) != reported:
                failures += 1
                print(f"{path} including {target}: expected {'a report' if reported else 'none'}, got {found}")
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "src"
        (src / "round").mkdir(parents=True)
        for name in ("flight.cpp", "sweep.cpp"):
            (src / "round" / name).write_text("")
        left_out = include_rules.unhashed_step_files(src, [str(src / "round" / "flight.cpp")])
        if left_out != ["round/sweep.cpp: part of the step but not in its id"]:
            failures += 1
            print(f"a step file left out of the id: got {left_out}")
    print(f"{len(CASES) + 1 - failures} of {len(CASES) + 1} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
