#!/usr/bin/env python3
"""Fails when a file under src/ includes a header from a folder that allowed.txt does not allow.

Usage: check.py [source-root]   (default: the repository's src/)
Prints one line per offending include, "file:line: folder may not include other/Header.h", and
exits 1 when there is any; exits 2 when the table or the tree cannot be read.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


shells = set()  # folders of Qt code that are not ui/ subfolders, marked "[ui]" in the table


def read_table(path):
    allowed = {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, sep, rest = line.partition(":")
            if not sep or not folder.strip():
                raise ValueError(f"{path}:{number}: expected 'folder: allowed folders'")
            folder = folder.strip()
            if folder.endswith(" [ui]"):
                folder = folder[: -len(" [ui]")].strip()
                shells.add(folder)
            for other in rest.split():
                if other not in allowed:
                    raise ValueError(f"{path}:{number}: {other} is not listed above {folder}")
            allowed[folder] = set(rest.split())
    return allowed


def folder_of(relative):
    """'logger/LoggerLink.h' -> 'logger', 'settings/ui/X.h' -> 'settings/ui', 'X.h' -> ''."""
    parts = relative.split("/")
    if len(parts) < 2:
        return ""
    if len(parts) >= 3 and parts[1] == "ui":
        return parts[0] + "/ui"
    return parts[0]


def may_include(allowed, source, target):
    if source == target:
        return True
    base, _, ui = source.partition("/")
    target_base, _, target_ui = target.partition("/")
    if base not in allowed:
        return False
    reach = allowed[base] | {base}
    if target_ui:
        return (bool(ui) or base in shells) and target_base in reach
    return target_base in reach


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "src"))
    try:
        allowed = read_table(os.path.join(HERE, "allowed.txt"))
    except (OSError, ValueError) as error:
        print(error, file=sys.stderr)
        return 2
    if not os.path.isdir(root):
        print(f"{root}: no such folder", file=sys.stderr)
        return 2
    faults = []
    for directory, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            source = folder_of(relative)
            if source.partition("/")[0] not in allowed:
                faults.append(f"{relative}: folder {source or '(top)'} is not in the table")
                continue
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    header = match.group(1)
                    if not os.path.exists(os.path.join(root, header)):
                        continue  # a header beside the file or from a library
                    target = folder_of(header)
                    if not may_include(allowed, source, target):
                        faults.append(f"{relative}:{number}: {source} may not include {header}")
    for fault in sorted(faults):
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layering table tools/layering/allowed.txt", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
