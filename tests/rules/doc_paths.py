#!/usr/bin/env python3
"""The README and the docs name only what exists.

Checked: every path of the project a document names (in backticks, in a
link, or as a word of a command in a code block), a bare file name that must
be somewhere in the tree, and every option given to the game or to one of
the project's scripts, which must appear in that program's sources.
What a build makes (build*/, dist/) and what lies outside the project (~/,
/usr/...) are not checked.

Usage: doc_paths.py PROJECT_ROOT
"""
import pathlib
import re
import sys

FOLDERS = ("src", "tests", "scripts", "docs", "bench", "packaging", "cmake", "web", "fuzz", ".ci")
SOURCE_NAME = re.compile(r"[\w.-]+\.(cpp|h|py|sh|cmake|md|in|xml|json|html)")
GAME = re.compile(r"(\S*/)?varnek-zolt(\.exe)?")
OPTION = re.compile(r"--[a-z][a-z-]*")


def documents(root):
    return [root / "README.md"] + sorted((root / "docs").glob("*.md"))


def game_options(root):
    text = "".join(p.read_text(encoding="utf-8") for p in
                   [root / "src" / "main.cpp", root / "src" / "main_web.cpp",
                    *sorted((root / "src" / "tools").glob("*.cpp"))])
    return set(re.findall(r'"(--[a-z][a-z-]*)', text))


def path_exists(root, word):
    word = word.rstrip(".,:;)")
    if any(ch in word for ch in "*?["):
        return any(root.glob(word.rstrip("/")))
    return (root / word).exists()


def check_command(root, words, names, options, where):
    """One command line: its project paths, and the options of the program it runs."""
    problems = []
    program = None
    for i, word in enumerate(words):
        if word.startswith("./"):
            word = word[2:]
        if word.split("/")[0] in FOLDERS and "/" in word:
            if not path_exists(root, word):
                problems.append(f"{where}: no such path: {word}")
            elif program is None and (root / word).is_file() and word.endswith((".sh", ".py")):
                program = (root / word).read_text(encoding="utf-8")
        elif GAME.fullmatch(word) and program is None:
            program = options
        elif OPTION.fullmatch(word) and program is not None:
            known = word in program if isinstance(program, set) else word in program
            if not known:
                problems.append(f"{where}: the program does not take {word}")
        elif SOURCE_NAME.fullmatch(word) and i == 0 and word not in names:
            problems.append(f"{where}: no file named {word} in the project")
    return problems


def check(root):
    names = {p.name for p in root.rglob("*") if ".git" not in p.parts}
    options = game_options(root)
    problems = []
    for doc in documents(root):
        text = doc.read_text(encoding="utf-8")
        rel = doc.relative_to(root).as_posix()
        for block in re.findall(r"```[a-z]*\n(.*?)```", text, re.S):
            for line in block.splitlines():
                line = line.split("#")[0].strip()
                if line.startswith("$ "):
                    line = line[2:]
                problems += check_command(root, line.split(), names, options, f"{rel} (code)")
        prose = re.sub(r"```.*?```", "", text, flags=re.S)
        for span in re.findall(r"`([^`\n]+)`", prose):
            problems += check_command(root, span.split(), names, options, rel)
        for target in re.findall(r"\]\(([^)\s]+)\)", prose):
            if re.match(r"[a-z]+:", target) or target.startswith("#"):
                continue
            if not (doc.parent / target.split("#")[0]).exists():
                problems.append(f"{rel}: link to a missing file: {target}")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    problems = check(root)
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} name(s) in the docs that do not exist")
        return 1
    print("every path, file and option the docs name exists")
    return 0


if __name__ == "__main__":
    sys.exit(main())
