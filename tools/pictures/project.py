from .canvas import WIRE, esc, picture
from .toolkit import TOOLKIT_ACCENT


# ---------------------------------------------------------------------------
# The project tree's pictures (one set, flat like the toolkit's), 16 x 16: a page in
# each status colour, drawn light while the page is closed and filled while it is the
# open page, the module as a closed and an open folder, and the modified mark (8 x 8).
# ---------------------------------------------------------------------------
TREE_PAGE_COLOURS = {
    # status: (outline, light fill, lines on the light fill, open fill, open outline)
    'white': ('#9aa3ad', '#ffffff', '#c9ced4', '#2fb5c9', '#2399ab'),
    'blue': ('#3b82e8', '#e6f0fd', '#9fc1f3', '#3b82e8', '#2d6bc4'),
    'green': ('#2ea866', '#e3f5eb', '#94d2b0', '#2ea866', '#238a52'),
    'red': ('#e5534b', '#fde8e7', '#f1a5a0', '#e5534b', '#c43f38'),
    'yellow': ('#e0a800', '#fff5d6', '#efcf70', '#f0b400', '#c99400'),
}
TREE_FOLDER_BACK, TREE_FOLDER_FRONT, TREE_FOLDER_LINE = '#a7b6c8', '#c3d0de', '#7d90a7'


def tree_pictures():
    look = WIRE
    base = 'Resource/images/'

    def page(outline, fill, lines, open_fill=None, open_line=None):
        def draw(c):
            body = 'M3.5,1.5 H9.5 L13.5,5.5 V14.5 H3.5 Z'
            stroke, inner = (open_line, '#ffffff') if open_fill else (outline, lines)
            c.items.append(f'<path d="{body}" fill="{open_fill or fill}" stroke="{stroke}" stroke-width="1" '
                           f'stroke-linejoin="round"/>')
            c.items.append(f'<path d="M9.5,1.5 V5.5 H13.5" fill="{"#ffffff" if open_fill else fill}" '
                           f'fill-opacity="{0.55 if open_fill else 1}" stroke="{stroke}" stroke-width="1" '
                           f'stroke-linejoin="round"/>')
            for k, w in enumerate((5, 5, 3.5)):
                c.items.append(f'<rect x="5.5" y="{7.5 + k * 2.2:.1f}" width="{w}" height="1.1" rx="0.55" '
                               f'fill="{inner}"/>')
        return draw

    def folder(opened):
        def draw(c):
            c.items.append(f'<path d="M1.5,3.5 H5.8 L7.3,5 H13.5 V13.5 H1.5 Z" fill="{TREE_FOLDER_BACK}" '
                           f'stroke="{TREE_FOLDER_LINE}" stroke-width="1" stroke-linejoin="round"/>')
            if opened:
                c.items.append(f'<path d="M1.5,13.5 L3.6,7.5 H15.2 L13.5,13.5 Z" fill="{TREE_FOLDER_FRONT}" '
                               f'stroke="{TREE_FOLDER_LINE}" stroke-width="1" stroke-linejoin="round"/>')
            else:
                c.items.append(f'<path d="M1.5,6.5 H14.5 V13.5 H1.5 Z" fill="{TREE_FOLDER_FRONT}" '
                               f'stroke="{TREE_FOLDER_LINE}" stroke-width="1" stroke-linejoin="round"/>')
        return draw

    for status, (outline, fill, lines, open_fill, open_line) in TREE_PAGE_COLOURS.items():
        picture(base + 'tree_icon_' + status, 16, 16, look, page(outline, fill, lines))
        picture(base + 'tree_icon_' + status + '_selected', 16, 16, look,
                page(outline, fill, lines, open_fill, open_line))
    picture(base + 'tree_icon_floder', 16, 16, look, folder(False))
    picture(base + 'tree_icon_floder_open', 16, 16, look, folder(True))
    picture(base + 'tree_modified', 8, 8, look,
            lambda c: c.items.append('<circle cx="4" cy="4" r="3" fill="#f08a24"/>'))


# ---------------------------------------------------------------------------
# Pictures of the project's dialogs (one set, flat like the toolkit's).
# convertExplain (472 x 132): what converting an old project means, in three steps
# (a backup is kept, the file is upgraded, older versions cannot open it any more);
# shown by the project conversion dialog.
# ---------------------------------------------------------------------------
def project_pictures():
    look = WIRE
    base = 'Resource/images/'
    cjk = 'WenQuanYi Micro Hei, Noto Sans CJK SC, sans-serif'
    grey, line, paper = '#9aa3ad', '#cdd3da', '#ffffff'
    red = '#e8504f'

    def doc(c, x, y, w, h, stroke, fill=paper, lines=3, fold=11):
        c.items.append(f'<path d="M{x + .5},{y + .5} H{x + w - fold + .5} L{x + w + .5},{y + fold + .5} '
                       f'V{y + h + .5} H{x + .5} Z" fill="{fill}" stroke="{stroke}" stroke-width="1.5" '
                       f'stroke-linejoin="round"/>')
        c.items.append(f'<path d="M{x + w - fold + .5},{y + .5} V{y + fold + .5} H{x + w + .5}" fill="none" '
                       f'stroke="{stroke}" stroke-width="1.5" stroke-linejoin="round"/>')
        for k in range(lines):
            lw = (w - 18) * (1.0 if k < lines - 1 else 0.6)
            c.items.append(f'<rect x="{x + 9}" y="{y + fold + 9 + k * 8}" width="{lw:.1f}" height="2.5" rx="1.25" '
                           f'fill="{line}"/>')

    def caption(c, cx, text):
        c.items.append(f'<text x="{cx}" y="117" font-family="{cjk}" font-size="12" fill="#5c6670" '
                       f'text-anchor="middle">{esc(text)}</text>')

    def chevron(c, x):
        c.items.append(f'<path d="M{x - 4},{40} L{x + 4},{50} L{x - 4},{60}" fill="none" stroke="#c3c9d0" '
                       f'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>')

    def explain(c):
        c.items.append('<rect x="0.5" y="0.5" width="471" height="131" rx="6" fill="#f6f8fa" stroke="#e6e9ed"/>')
        # 1: the file and a copy of it kept aside
        doc(c, 72, 17, 40, 52, '#b8c0c8', fill='#eef1f4', lines=0)
        doc(c, 60, 25, 40, 52, grey)
        c.circle(102, 77, 10, color=None, fill=TOOLKIT_ACCENT)
        c.path('M96.5,78.5 C98,75.5 100,75.5 102,77 C104,78.5 106,78.5 107.5,75.5', color='#ffffff', width=1.8)
        caption(c, 80, '转换前自动备份')
        chevron(c, 158)
        # 2: the file upgraded to the current format
        doc(c, 214, 25, 44, 52, TOOLKIT_ACCENT, lines=0)
        c.items.append(f'<path d="M229.5,52 A7.5,7.5 0 0 1 243,47.5" fill="none" stroke="{TOOLKIT_ACCENT}" '
                       f'stroke-width="2" stroke-linecap="round"/>')
        c.items.append(f'<path d="M243.5,42.5 L243.5,48 L238,48" fill="none" stroke="{TOOLKIT_ACCENT}" '
                       f'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>')
        c.items.append(f'<path d="M243.5,56 A7.5,7.5 0 0 1 230,60.5" fill="none" stroke="{TOOLKIT_ACCENT}" '
                       f'stroke-width="2" stroke-linecap="round"/>')
        c.items.append(f'<path d="M229.5,65.5 L229.5,60 L235,60" fill="none" stroke="{TOOLKIT_ACCENT}" '
                       f'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>')
        c.items.append(f'<rect x="238" y="14" width="30" height="16" rx="8" fill="{TOOLKIT_ACCENT}"/>')
        c.items.append(f'<text x="253" y="26" font-family="DejaVu Sans, sans-serif" font-size="10" font-weight="bold" '
                       f'fill="#ffffff" text-anchor="middle">3.2</text>')
        caption(c, 236, '升级为新版本格式')
        chevron(c, 314)
        # 3: an older program that cannot open it any more
        c.items.append(f'<rect x="362.75" y="26.75" width="56.5" height="44.5" rx="4" fill="{paper}" stroke="{grey}" '
                       f'stroke-width="1.5"/>')
        c.items.append(f'<path d="M363.5,37.5 H418.5" stroke="{grey}" stroke-width="1.5"/>')
        for k in range(3):
            c.circle(369 + k * 5, 32, 1.5, color=None, fill=line)
        c.items.append(f'<rect x="370" y="45" width="26" height="2.5" rx="1.25" fill="{line}"/>')
        c.items.append(f'<rect x="370" y="53" width="18" height="2.5" rx="1.25" fill="{line}"/>')
        c.circle(414, 70, 12, color=None, fill=paper)
        c.items.append(f'<circle cx="414" cy="70" r="10" fill="none" stroke="{red}" stroke-width="2.5"/>')
        c.items.append(f'<path d="M407,63 L421,77" stroke="{red}" stroke-width="2.5" stroke-linecap="round"/>')
        caption(c, 392, '低版本将无法打开')

    picture(base + 'convertExplain', 472, 132, look, explain)


def project_panel_pictures():
    """The project panel's title-row buttons (40 x 40, drawn dark on the light title row):
    move the selected rows up, move them down, and mark pages with a status colour."""
    look = WIRE
    base = 'Resource/images/'
    ink = '#5a5a5a'
    line = f'fill="none" stroke="{ink}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"'

    def paths(*ds):
        return lambda c: c.items.extend(f'<path d="{d}" {line}/>' for d in ds)

    def status(c):
        c.items.append(f'<path d="M10.5,5.5 H23.5 L30.5,12.5 V34.5 H10.5 Z" fill="#ffffff" stroke="{ink}" '
                       f'stroke-width="2.4" stroke-linejoin="round"/>')
        c.items.append(f'<path d="M23.5,5.5 V12.5 H30.5" fill="none" stroke="{ink}" stroke-width="2.4" '
                       f'stroke-linejoin="round"/>')
        colours = [TREE_PAGE_COLOURS[k][0] for k in ('blue', 'green', 'red', 'yellow')]
        for (cx, cy), colour in zip(((16.5, 19.5), (24.5, 19.5), (16.5, 27.5), (24.5, 27.5)), colours):
            c.items.append(f'<circle cx="{cx}" cy="{cy}" r="3.1" fill="{colour}"/>')

    picture(base + 'project_move_up', 40, 40, look, paths('M11,7 H29', 'M20,33 V14', 'M12.5,21.5 L20,14 L27.5,21.5'))
    picture(base + 'project_move_down', 40, 40, look, paths('M11,33 H29', 'M20,7 V26', 'M12.5,18.5 L20,26 L27.5,18.5'))
    picture(base + 'project_page_status', 40, 40, look, status)
