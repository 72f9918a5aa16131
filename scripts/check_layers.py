#!/usr/bin/env python3
"""Checks the game's includes against the order of its layers in src/layers.txt.

A game folder may include its own folder, the engine (platform/) and the folders listed before
it; never a folder after it, nor content/ or app/, which build on the game. The engine includes
no game folder. Every folder of src/ outside the engine, content and app must be listed, so a
new folder cannot slip past the check. Prints one line per broken include and exits 1.

Usage: scripts/check_layers.py [SRC_DIR]   (default: the src/ beside this script)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')
ABOVE_THE_GAME = ("content", "app")
ENGINE = "platform"


def read_order(src):
    lines = (src / "layers.txt").read_text().splitlines()
    return [l.strip() for l in lines if l.strip() and not l.lstrip().startswith("#")]


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in (".hpp", ".cpp", ".h"))


def check(src):
    order = read_order(src)
    rank = {name: i for i, name in enumerate(order)}
    problems = []
    known = set(order) | set(ABOVE_THE_GAME) | {ENGINE}
    for d in sorted(p for p in src.iterdir() if p.is_dir()):
        if d.name not in known:
            problems.append(f"src/{d.name}/: a folder that src/layers.txt does not list")
    checked = 0
    for folder in order + [ENGINE]:
        for path in sources(src / folder):
            checked += 1
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                where = f"{path.relative_to(src.parent)}:{number}: includes {line.strip()[8:].strip()}"
                if folder == ENGINE:
                    if target in rank or target in ABOVE_THE_GAME:
                        problems.append(f"{where}: the engine includes no game code")
                elif target in ABOVE_THE_GAME:
                    problems.append(f"{where}: {target}/ builds on the game, not under it")
                elif target in rank and rank[target] > rank[folder]:
                    problems.append(f"{where}: {folder}/ sits below {target}/")
    return order, checked, problems


def main():
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        pathlib.Path(__file__).resolve().parent.parent / "src"
    order, checked, problems = check(src)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) break the order of src/layers.txt: "
              f"{' < '.join(order)}", file=sys.stderr)
        return 1
    print(f"check_layers: {checked} files follow {' < '.join(order)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
