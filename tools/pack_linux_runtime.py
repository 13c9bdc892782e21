#!/usr/bin/env python3
"""Gathers what the Linux demo package needs beside the program, from this machine's own files.

    pack_linux_runtime.py --program build/bin/vantplex --qt-plugins /usr/lib/x86_64-linux-gnu/qt6/plugins \
        --out build/bin/dat/linux-runtime

Writes into the output folder:
  lib/       the shared libraries of the program and of its Qt plug-ins, less those every
             desktop has (the C library family, GL, the X11/xcb core, the font stack)
  plugins/   the Qt plug-ins: the xcb and offscreen platforms with xcb's GL integrations,
             the image formats and the SVG icon engine
  fonts/     the two fonts the looks draw with (Comic Neue, WenQuanYi Micro Hei)
  bin/qt.conf  points the program at ../plugins

Nothing is downloaded. Files already there with the same size and time are not copied
again, so a second run takes a moment. Files that are no longer needed are removed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

# Sonames every desktop brings, matched from their start.
EXCLUDED = [
    # The C and C++ run-time family and the dynamic loader.
    "ld-linux", "linux-vdso", "libc.so", "libm.so", "libdl.so", "libpthread.so", "librt.so",
    "libutil.so", "libresolv.so", "libanl.so", "libnsl.so", "libBrokenLocale.so", "libmvec.so",
    "libstdc++.so", "libgcc_s.so",
    # GL and the graphics drivers' own libraries.
    "libGL.so", "libGLX.so", "libGLdispatch.so", "libEGL.so", "libOpenGL.so", "libGLESv2.so",
    "libdrm.so", "libgbm.so",
    # The X11 and xcb core.
    "libX11.so", "libX11-xcb.so", "libxcb.so", "libXau.so", "libXdmcp.so", "libXext.so",
    # The font stack.
    "libfontconfig.so", "libfreetype.so", "libexpat.so",
]

PLUGINS = [
    "platforms/libqxcb.so",
    "platforms/libqoffscreen.so",
    "xcbglintegrations/*",
    "imageformats/*",
    "iconengines/libqsvgicon.so",
]

FONTS = ["Comic Neue", "WenQuanYi Micro Hei"]

QT_CONF = "[Paths]\nPrefix = ..\nPlugins = plugins\n"

LDD_LINE = re.compile(r"^\s*(\S+)\s+=>\s+(/\S+)\s+\(0x[0-9a-f]+\)\s*$")


def excluded(soname):
    return any(soname.startswith(prefix) for prefix in EXCLUDED)


def libraries_of(binary):
    """The resolved shared libraries of a binary as {soname: path}."""
    result = subprocess.run(["ldd", binary], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"ldd failed on {binary}: {result.stderr.strip()}")
    libraries = {}
    for line in result.stdout.splitlines():
        if "not found" in line:
            sys.exit(f"{binary}: a library is missing: {line.strip()}")
        match = LDD_LINE.match(line)
        if match:
            libraries[match.group(1)] = match.group(2)
    return libraries


def plugin_files(plugin_root):
    files = []
    for pattern in PLUGINS:
        folder, name = os.path.split(pattern)
        path = os.path.join(plugin_root, folder)
        if name == "*":
            if os.path.isdir(path):
                files += [os.path.join(folder, f) for f in sorted(os.listdir(path)) if f.endswith(".so")]
        elif os.path.isfile(os.path.join(plugin_root, pattern)):
            files.append(pattern)
        elif pattern == "platforms/libqxcb.so":
            sys.exit(f"The xcb platform plug-in is missing in {plugin_root}")
    return files


def font_files(family):
    result = subprocess.run(["fc-list", "-f", "%{file}\n", family], capture_output=True, text=True, check=False)
    files = sorted({line for line in result.stdout.splitlines() if line})
    if not files:
        sys.exit(f"The font {family} is not installed")
    return files


def copy(source, target, wanted):
    """Copies the file (its content, links resolved) unless the same one is there."""
    wanted.add(os.path.abspath(target))
    real = os.path.realpath(source)
    stat = os.stat(real)
    if os.path.isfile(target) and not os.path.islink(target):
        have = os.stat(target)
        if have.st_size == stat.st_size and int(have.st_mtime) == int(stat.st_mtime):
            return
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if os.path.lexists(target):
        os.remove(target)
    shutil.copy2(real, target)


def write_text(target, text, wanted):
    wanted.add(os.path.abspath(target))
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if os.path.isfile(target):
        with open(target, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--qt-plugins", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    wanted = set()
    libraries = libraries_of(args.program)
    for plugin in plugin_files(args.qt_plugins):
        source = os.path.join(args.qt_plugins, plugin)
        copy(source, os.path.join(out, "plugins", plugin), wanted)
        libraries.update(libraries_of(source))
    for soname, path in sorted(libraries.items()):
        if not excluded(soname):
            copy(path, os.path.join(out, "lib", soname), wanted)
    for family in FONTS:
        for path in font_files(family):
            copy(path, os.path.join(out, "fonts", os.path.basename(path)), wanted)
    write_text(os.path.join(out, "bin", "qt.conf"), QT_CONF, wanted)

    # What an earlier run copied and this one no longer needs.
    for folder, _, files in os.walk(out):
        for name in files:
            path = os.path.abspath(os.path.join(folder, name))
            if path not in wanted:
                os.remove(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
