#!/usr/bin/env python3
"""Writes the seed corpus of the KindPaint fuzz target: for every kind that a "control"
element of the test fixtures (tests/fixtures, *.xml and *.vbx) names, the smallest such
element, with its children, as tests/fuzz/corpus/KindPaint/<kind>.xml.

    python3 tools/make_kind_seeds.py [repository folder]
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    fixtures = root / "tests" / "fixtures"
    out = root / "tests" / "fuzz" / "corpus" / "KindPaint"
    best: dict[str, bytes] = {}
    for path in sorted(fixtures.rglob("*")):
        if path.suffix not in (".xml", ".vbx") or not path.is_file():
            continue
        try:
            tree = ET.parse(path)
        except ET.ParseError:
            continue  # the damaged pages of the fixtures
        for control in tree.iter("control"):
            kind = control.get("controlTypeID")
            if not kind:
                continue
            control.tail = None
            text = ET.tostring(control, encoding="utf-8", xml_declaration=False)
            if kind not in best or len(text) < len(best[kind]):
                best[kind] = text
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.xml"):
        old.unlink()
    for kind, text in sorted(best.items()):
        name = re.sub(r"[^A-Za-z0-9_]", "_", kind)
        (out / f"{name}.xml").write_bytes(b'<?xml version="1.0" encoding="utf-8"?>\n' + text + b"\n")
    print(f"{len(best)} kinds written to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
