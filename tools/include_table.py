#!/usr/bin/env python3
"""Prints which source folders include which: a cell counts the files of the
row's folder that include at least one file of the column's folder. The folders
are listed lowest first, so any number above the diagonal is an include that
runs upwards. The extensions stand apart: they may include the platform layer
and themselves, and nothing of the game includes them.
Usage: tools/include_table.py [--check] [source root, default src]
With --check it prints every include that breaks that rule instead of the
table and exits with 1 if there is one (the test suite runs it so)."""
import pathlib
import re
import sys

# The core's storage group (core/storage/) is a floor of its own below the rest
# of the core: settings and player files include nothing of the engine.
STACK = ["platform", "core/storage", "core", "progress", "level", "screens", "game", "app"]
FOLDERS = STACK + ["extensions"]
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s+"(([^/"]+)/[^"]*)"', re.M)


def floor(path):
    """The folder (floor) a path below the source root belongs to."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) > 2 and parts[:2] == ("core", "storage"):
        return "core/storage"
    return parts[0]


def allowed(row, col):
    """Whether a file of folder row may include one of folder col."""
    if row == "extensions":
        return col in ("platform", "extensions")
    if col == "extensions":
        return False
    return STACK.index(col) <= STACK.index(row)


def sources(root):
    for path in sorted(root.rglob("*")):
        if path.suffix in (".h", ".cpp") and floor(path.relative_to(root)) in FOLDERS:
            yield floor(path.relative_to(root)), path


def check(root):
    broken = 0
    for row, path in sources(root):
        text = path.read_text(errors="replace")
        for match in INCLUDE_LINE.finditer(text):
            col = floor(match.group(1))
            if col in FOLDERS and not allowed(row, col):
                line = text.count("\n", 0, match.start()) + 1
                print(f"{path}:{line}: {row}/ includes {match.group(1)}, a folder it may not include")
                broken += 1
    print(f"{broken} include(s) against the layer rule")
    return 1 if broken else 0


def table(root):
    counts = {row: {col: 0 for col in FOLDERS} for row in FOLDERS}
    for row, path in sources(root):
        included = {floor(m.group(1)) for m in INCLUDE_LINE.finditer(path.read_text(errors="replace"))}
        for col in included & set(FOLDERS):
            counts[row][col] += 1
    print("| from \\ to | " + " | ".join(FOLDERS) + " |")
    print("|---" * (len(FOLDERS) + 1) + "|")
    for row in FOLDERS:
        print(f"| {row} | " + " | ".join(str(counts[row][col]) for col in FOLDERS) + " |")
    return 0


args = [a for a in sys.argv[1:] if a != "--check"]
root = pathlib.Path(args[0] if args else "src")
if not root.is_dir():
    sys.exit(f"no source folder {root}")
sys.exit(check(root) if "--check" in sys.argv[1:] else table(root))
