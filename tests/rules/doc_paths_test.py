#!/usr/bin/env python3
"""The docs check reports what a reader would trip over, and nothing else:
each row is a line of a README in a small project and whether it is reported."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import doc_paths  # noqa: E402

CASES = [
    ("See `src/game/step.cpp`.", False),
    ("See `src/game/gone.cpp`.", True),
    ("The folder `src/game/` and `tests/*.py`.", False),
    ("The folder `src/nothing/`.", True),
    ("Run `scripts/test.sh --fast`.", False),
    ("Run `scripts/test.sh --slow`.", True),
    ("Run `scripts/missing.sh`.", True),
    ("Play `varnek-zolt --smoke-test`.", False),
    ("Play `./build/varnek-zolt --smoke-tests`.", True),
    ("```sh\nvarnek-zolt --capture shot.png\n```", False),
    ("```sh\nscripts/test.sh   # --slow in a comment is not a command\n```", False),
    ("```sh\nscripts/gone.sh\n```", True),
    ("The file `step.cpp` holds it.", False),
    ("The file `stride.cpp` holds it.", True),
    ("See [the step](docs/other.md) and [a site](https://example.org).", False),
    ("See [gone](docs/gone.md).", True),
    ("Built into `build/varnek-zolt` and `~/.cache/x`.", False),
]


def project(tmp):
    root = pathlib.Path(tmp)
    for path, text in {
        "src/game/step.cpp": "",
        "src/main.cpp": 'if (arg == "--smoke-test") {} if (arg == "--capture") {}',
        "src/main_web.cpp": "",
        "src/tools/capture.cpp": "",
        "scripts/test.sh": "case $1 in --fast) ;; esac",
        "tests/a.py": "",
        "docs/other.md": "",
    }.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(text)
    return root


def main():
    failures = 0
    for line, reported in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            root = project(tmp)
            (root / "README.md").write_text(line + "\n")
            found = doc_paths.check(root)
            if bool(found) != reported:
                failures += 1
                print(f"{line!r}: expected {'a report' if reported else 'none'}, got {found}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
