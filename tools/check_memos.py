#!/usr/bin/env python3
"""Fails when a multi-line text box is made outside the program's one memo class.

Every multi-line box of the program is a TVantMemo or a TVantRichMemo
(controls/edits/VantMemo), so that what a paste or a drop brings goes through one rule. A
box made on Qt's own classes (QPlainTextEdit, QTextEdit, QTextBrowser) anywhere else skips
that rule: made with new or make_unique, held as an object, or derived from.

Outside the memo class's own files these names may stand only where they make no box:
a pointer or reference to a box (QPlainTextEdit*, const QTextEdit&), a cast or a lookup
(qobject_cast<QTextEdit*>, findChild<QPlainTextEdit*>), a member of the class
(&QPlainTextEdit::textChanged, QPlainTextEdit::WidgetWidth), an include or a forward
declaration. Comments and string literals are not read.

Usage: check_memos.py [SOURCE_ROOT]   (default: the src/ folder beside tools/)
Exit code 0 when no box is made outside the memo class, 1 otherwise (each place is printed).
"""

import os
import re
import sys

# The one memo class, below the source root.
MEMO_FILES = {"controls/edits/VantMemo.h", "controls/edits/VantMemo.cpp"}

BOX = re.compile(r"\b(QPlainTextEdit|QTextEdit|QTextBrowser)\b")
# What may follow a box class's name where no box is made: a pointer or reference, or a
# member of the class.
NO_BOX_AFTER = re.compile(r"\s*(\*|&|::)")
INCLUDE = re.compile(r"^\s*#\s*include\b")
FORWARD = re.compile(r"^\s*class\s+\w+\s*;\s*$")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inc")

# Comments, string and character literals (raw strings included), in the order they start.
LITERALS = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(\s]{0,16})\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.DOTALL,
)


def blank(match):
    """The text with everything but its line breaks made blanks, so that lines keep their
    numbers and columns."""
    return re.sub(r"[^\n]", " ", match.group(0))


def check(root):
    root = os.path.abspath(root)
    problems = []
    for dirpath, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if rel in MEMO_FILES:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = LITERALS.sub(blank, f.read())
            lines = text.split("\n")
            for number, line in enumerate(lines, start=1):
                if INCLUDE.match(line) or FORWARD.match(line):
                    continue
                for match in BOX.finditer(line):
                    if not NO_BOX_AFTER.match(line, match.end()):
                        problems.append(
                            f"{rel}:{number}: a {match.group(1)} is made outside the memo class: "
                            f"use TVantMemo or TVantRichMemo (controls/edits/VantMemo.h)")
    return problems


def main():
    default_root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    root = sys.argv[1] if len(sys.argv) > 1 else default_root
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} multi-line box(es) made outside the memo class")
        return 1
    print("memos: every multi-line box is a TVantMemo or a TVantRichMemo")
    return 0


if __name__ == "__main__":
    sys.exit(main())
