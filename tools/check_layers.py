#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

Every include of every file under the source root that names one of its files, quoted
or in angle brackets (the source root is on the include path, so <components/X.h> reaches
the same header as "components/X.h"), is mapped to the folder it lives in
(src/<subsystem>/...). The subsystems are layered, lowest first; a file may
include its own subsystem and the ones below, never one above. Inside the foundation
the core folder stands alone: it includes no other foundation folder.

Usage: check_layers.py [SOURCE_ROOT]   (default: the src/ folder beside tools/)
Exit code 0 when every edge runs downward, 1 otherwise (each upward edge is printed).
"""

import os
import re
import sys

# Lowest first. A new top-level folder under src/ takes its place here when it appears.
LAYERS = [
    "foundation",
    "controls",
    "interactions",
    "components",
    "project",
    "player",
    "editor",
    "render",
    "assets",
    "services",
    "app",
]

# Data-only units that lower layers may include although they live in a higher
# subsystem's folder (path below the source root -> the lowest layer that may include it).
DATA_UNITS = {
    # The icon record the component kinds store and draw.
    "assets/VantIconAsset.h": "components",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inc")


def subsystem_of(rel_path):
    parts = rel_path.split("/")
    return parts[0] if len(parts) > 1 else None


def resolve(root, including_dir, target, quoted=True):
    """The included file's path below root, or None when it is not one of ours. A quoted
    include is looked up beside the including file first; one in angle brackets only on
    the include path."""
    for base in ((including_dir, root) if quoted else (root,)):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(candidate):
            rel = os.path.relpath(candidate, root).replace(os.sep, "/")
            return None if rel.startswith("../") else rel
    return None


def check(root):
    root = os.path.abspath(root)
    problems = []
    unknown = set()
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            source = subsystem_of(rel)
            if source is None:
                continue
            if source not in LAYERS:
                unknown.add(source)
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for match in INCLUDE.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                quoted = match.group(1) is not None
                target_rel = resolve(root, dirpath, match.group(1) if quoted else match.group(2), quoted)
                if target_rel is None:
                    continue
                target = subsystem_of(target_rel)
                if target is None or target not in LAYERS:
                    if target is not None:
                        unknown.add(target)
                    continue
                lowest = LAYERS.index(DATA_UNITS[target_rel]) if target_rel in DATA_UNITS else LAYERS.index(target)
                if lowest > LAYERS.index(source):
                    problems.append(f"{rel}:{line}: {source} includes {target_rel} of the higher layer {target}")
                elif source == "foundation" and rel.startswith("foundation/core/") and \
                        not target_rel.startswith("foundation/core/"):
                    problems.append(f"{rel}:{line}: foundation/core includes {target_rel} outside the core")
    for folder in sorted(unknown):
        problems.append(f"src/{folder}: not in the layer table of tools/check_layers.py; give it its place")
    return problems


def main():
    default_root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    root = sys.argv[1] if len(sys.argv) > 1 else default_root
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layer order: " + " < ".join(LAYERS))
        return 1
    print("layers: every include runs downward (" + " < ".join(LAYERS) + ")")
    return 0


if __name__ == "__main__":
    sys.exit(main())
