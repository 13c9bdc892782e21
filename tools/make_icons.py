#!/usr/bin/env python3
"""Draws the shipped icon sets and writes their indexes, ready for tools/vki_pack.

Reads tools/icons/icons.tsv (one icon a line: set, id, tag in Chinese and English, tag
priority, Chinese, English and pinyin search words) and writes, for each look and set,
  <out>/<look>/<set>/Index.xml   the library index
  <out>/<look>/<set>/<name>.svg  each icon "<name>.png", drawn from its glyph
                                 description (tools/icons/glyphs.py) in that look.
The pictures are one colour (black with alpha): the components recolour them.

Run:  python3 tools/make_icons.py <out folder>
The output is deterministic (fixed seeds per icon), so re-running it changes nothing
unless the table or the glyphs changed; files that would not change are not rewritten.
"""
import os
import sys
import zlib
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from icons.glyphs import glyph_for  # noqa: E402
from icons.pen import Pen  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, 'icons', 'icons.tsv')
LOOKS = ('sketch', 'wireframe')
# Each set's place in the list of libraries.
SETS = {'图标库': ('CtSystem', 'StMostTop'), '扩展图标库': ('CtSystem', 'StTop')}


def read_table(path=TABLE):
    rows = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            cols = line.split('\t')
            if len(cols) != 8:
                raise SystemExit(f'{path}: a line needs 8 columns: {line!r}')
            rows.append(cols)
    ids = [r[1] for r in rows]
    if len(ids) != len(set(ids)):
        raise SystemExit(f'{path}: an id is listed twice')
    for r in rows:
        if r[0] not in SETS:
            raise SystemExit(f'{path}: unknown set {r[0]!r}')
    return rows


def index_xml(set_name, rows):
    owner, sort = SETS[set_name]
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<IconLib>',
           f'  <params OwnerType="{owner}" SortType="{sort}"/>', '  <items>']
    for _, icon_id, tag_zh, tag_en, priority, zh, en, spell in rows:
        out.append(f'    <item id={quoteattr(icon_id)}>')
        out.append(f'      <group priority="{int(priority)}"><zhCN>{escape(tag_zh)}</zhCN><enUS>{escape(tag_en)}</enUS></group>')
        out.append(f'      <searchKey><zhCN>{escape(zh)}</zhCN><enUS>{escape(en)}</enUS>'
                   f'<zhSpell>{escape(spell)}</zhSpell></searchKey>')
        out.append('    </item>')
    out += ['  </items>', '</IconLib>', '']
    return '\n'.join(out)


def write_if_changed(path, text):
    data = text.encode('utf-8')
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, 'wb') as f:
        f.write(data)


def icon_svg(icon_id, look):
    pen = Pen(look, zlib.crc32(icon_id.encode('utf-8')))
    glyph_for(icon_id)(pen)
    return pen.svg()


def main(argv):
    if len(argv) != 2:
        raise SystemExit('usage: make_icons.py <out folder>')
    out = argv[1]
    rows = read_table()
    for look in LOOKS:
        for set_name in SETS:
            folder = os.path.join(out, look, set_name)
            os.makedirs(folder, exist_ok=True)
            set_rows = [r for r in rows if r[0] == set_name]
            write_if_changed(os.path.join(folder, 'Index.xml'), index_xml(set_name, set_rows))
            for r in set_rows:
                write_if_changed(os.path.join(folder, r[1][:-4] + '.svg'), icon_svg(r[1], look))


if __name__ == '__main__':
    main(sys.argv)
