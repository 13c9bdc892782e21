#!/usr/bin/env python3
"""Packs the HTML demo player (html-player/) into the template archive that the HTML demo
export unpacks ("dat/htmlTemplate.dat"): a ZIP archive with "index.html" first and the
other files in name order, every entry deflated and dated alike, so that the same sources
always give the same bytes. The folder's README.md (its notes for developers) stays out.

    python3 tools/pack_html_template.py <html-player folder> <archive>"""
import os
import sys
import zipfile

ENTRY_TIME = (2026, 1, 1, 0, 0, 0)
LEFT_OUT = {"README.md"}


def entries(folder):
    names = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in files:
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder).replace(os.sep, "/")
            if relative in LEFT_OUT or name.startswith("."):
                continue
            names.append(relative)
    if "index.html" not in names or "js/data.js" not in names:
        raise SystemExit(f"{folder}: index.html and js/data.js are required")
    names.sort(key=lambda name: (name != "index.html", name))
    return names


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    folder, archive = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(archive)), exist_ok=True)
    partial = archive + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as z:
        for name in entries(folder):
            info = zipfile.ZipInfo(name, ENTRY_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.create_system = 3
            with open(os.path.join(folder, name), "rb") as file:
                z.writestr(info, file.read(), zipfile.ZIP_DEFLATED, 9)
    os.replace(partial, archive)


if __name__ == "__main__":
    main()
