#!/usr/bin/env python3
"""Prints which source folders include which: a cell counts the files of the
row's folder that include at least one file of the column's folder. The folders
are listed lowest first, so any number above the diagonal is an include that
runs upwards. Usage: tools/include_table.py [source root, default src]"""
import pathlib
import re
import sys

FOLDERS = ["platform", "core", "progress", "level", "screens", "game", "app", "extensions"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/', re.M)

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
table = {row: {col: 0 for col in FOLDERS} for row in FOLDERS}
for path in root.rglob("*"):
    if path.suffix not in (".h", ".cpp") or path.relative_to(root).parts[0] not in FOLDERS:
        continue
    row = path.relative_to(root).parts[0]
    for col in set(INCLUDE.findall(path.read_text(errors="replace"))) & set(FOLDERS):
        table[row][col] += 1

print("| from \\ to | " + " | ".join(FOLDERS) + " |")
print("|---" * (len(FOLDERS) + 1) + "|")
for row in FOLDERS:
    print(f"| {row} | " + " | ".join(str(table[row][col]) for col in FOLDERS) + " |")
