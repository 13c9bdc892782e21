"""Pictures of the window kinds and their neighbours: the title window's frame and marks,
the pointy button's outlines and fill masks with its drop-down triangle, the control
popover's bar pieces, the edit and formatting toolbars, and the inspector's tool-tip
direction choices.

Pictures a kind recolours (the pointy button's masks and triangle, the popover's
separator) are drawn in one colour, keeping only their alpha.
"""
from .canvas import RES, picture, write
from .kinds import FRAME, sketch_frame, wire_frame
import os

# The popover's bar: one opaque dark grey, so that the overlapping pieces show no seams.
BAR = '#333333'


def _title_window(look, base, sk):
    if not sk:
        # TitleWindow.png: 41 x 29, centre (2, 2, 39, 27), a 1-pixel frame.
        picture(base + 'TitleWindow', 41, 29, look, lambda c: wire_frame(c))

    def minimise(c):
        c.line(1.5, c.h - 1.5, c.w - 1.5, c.h - 1.5, width=1.6 if sk else 1.2)

    def maximise(c):
        if sk:
            c.rect(1, 1, c.w - 2, c.h - 2, width=1.2)
            c.line(1, 2.6, c.w - 1, 2.6, width=1.2)
        else:
            c.rect(1, 1, c.w - 2, c.h - 2)
            c.line(1, 2.5, c.w - 1, 2.5)

    def close(c):
        d = 1.5
        c.line(d, d, c.w - d, c.h - d, width=1.6 if sk else 1.2)
        c.line(c.w - d, d, d, c.h - d, width=1.6 if sk else 1.2)

    def drag(c):
        # Three diagonal grip lines in the corner.
        for k in (0, 4, 8):
            c.line(c.w - 1 - k, c.h - 1, c.w - 1, c.h - 1 - k, color='soft' if not sk else 'ink',
                   width=1.1 if sk else 1)

    sizes = {'window_min': ((12, 6), (10, 10)), 'window_max': ((11, 8), (12, 12)),
             'window_close': ((10, 9), (10, 10)), 'window_drag': ((13, 11), (12, 12))}
    for name, fn in (('window_min', minimise), ('window_max', maximise), ('window_close', close),
                     ('window_drag', drag)):
        w, h = sizes[name][0 if sk else 1]
        picture(base + name, w, h, look, fn)


# The pointy outlines: (name, size, pointed left, pointed right) per look; each picture
# keeps its points within the side insets of its catalogue entry.
POINTY = {
    'sketch': {'left': (40, 27), 'center': (34, 25), 'right': (36, 24)},
    'wireframe': {'left': (40, 26), 'center': (32, 24), 'right': (41, 26)},
}
# How far the point reaches into the picture on a pointed side.
POINT_DEPTH = {
    'sketch': {'left': 11.5, 'center': 4.6, 'right': 7},
    'wireframe': {'left': 11, 'center': 3.4, 'right': 11},
}


def _pointy_outline(w, h, kind, depth, inset):
    """The outline's corners, `inset` pixels inside the picture."""
    top, bottom, mid = inset, h - inset, h / 2
    left_pointed = kind in ('left', 'center')
    right_pointed = kind in ('right', 'center')
    pts = []
    if left_pointed:
        pts += [(inset + depth, top), ]
    else:
        pts += [(inset, top)]
    if right_pointed:
        pts += [(w - inset - depth, top), (w - inset, mid), (w - inset - depth, bottom)]
    else:
        pts += [(w - inset, top), (w - inset, bottom)]
    if left_pointed:
        pts += [(inset + depth, bottom), (inset, mid)]
    else:
        pts += [(inset, bottom)]
    return pts


def _pointy(look, base, sk):
    for kind, (w, h) in POINTY[look['name']].items():
        depth = POINT_DEPTH[look['name']][kind]

        def outline(c, kind=kind, w=w, h=h, depth=depth):
            c.poly(_pointy_outline(w, h, kind, depth, 1.2 if sk else 0.5), color=FRAME if sk else FRAME,
                   width=1.3 if sk else 1)

        def mask(c, kind=kind, w=w, h=h, depth=depth):
            # Exactly under the outline: the same corners, filled, without a stroke.
            pts = ' '.join(f'{x:.2f},{y:.2f}' for x, y in _pointy_outline(w, h, kind, depth, 1.2 if sk else 0.5))
            c.items.append(f'<polygon points="{pts}" fill="{FRAME}" stroke="none"/>')

        picture(base + f'pointy_{kind}', w, h, look, outline)
        picture(base + f'pointy_{kind}_fill', w, h, look, mask)

    def triangle(c):
        pts = ' '.join(f'{x},{y}' for x, y in ((1, 3), (9, 3), (5, 8)))
        c.items.append(f'<polygon points="{pts}" fill="{FRAME}" stroke="none" stroke-linejoin="round"/>')

    picture(base + 'DownFilledInTriangle', 10, 10, look, triangle)


def _popover(look, base, sk):
    # The pointer: 18 x 9, a dark triangle pointing down from the bar.
    def thumb(c):
        c.items.append(f'<polygon points="0,0 18,0 9,9" fill="{BAR}" stroke="none"/>')

    picture(base + 'ios_selected_thumb', 18, 9, look, thumb)

    # The first segment: the bar's rounded left end (sketch centre (16, 20, 110, 30),
    # wireframe (7, 7, 110, 31)).
    w = 120 if sk else 116
    r = 7 if sk else 5

    def left(c):
        c.items.append(f'<rect x="0" y="0" width="{w + r}" height="36" rx="{r}" ry="{r}" fill="{BAR}"/>')

    picture(base + 'ios_select_left', w, 36, look, left)
    picture(base + 'ios_select_center', 20, 36, look,
            lambda c: c.items.append(f'<rect x="0" y="0" width="20" height="36" fill="{BAR}"/>'))

    def right(c):
        c.items.append(f'<rect x="{-r}" y="0" width="{40 + r}" height="36" rx="{r}" ry="{r}" fill="{BAR}"/>')

    picture(base + 'ios_select_right', 40, 36, look, right)
    if not sk:
        # The common line again, as a picture of the kind's own folder.
        with open(os.path.join(RES, base, 'commons', 'VLine_1.svg'), encoding='utf-8') as f:
            write(base + 'VLine_1.svg', f.read())


def _toolbar_icons(c, icons, x0, step, sk):
    """Plain 16-pixel icons from x0, one every `step` pixels, centred on the bar; all of
    them left of the picture's stretched middle column."""
    y = 5.5
    ink = 'ink'
    for i, name in enumerate(icons):
        x = x0 + i * step
        if name == 'sep':
            c.line(x + 4, 5, x + 4, 22, color='soft', width=1)
            continue
        if name == 'cut':
            c.circle(x + 4.5, y + 12, 2.5, color=ink, width=1.1)
            c.circle(x + 11.5, y + 12, 2.5, color=ink, width=1.1)
            c.line(x + 6, y + 10, x + 12, y + 1, color=ink, width=1.1)
            c.line(x + 10, y + 10, x + 4, y + 1, color=ink, width=1.1)
        elif name == 'copy':
            c.rect(x + 1.5, y + 1.5, 8, 10, color=ink, fill='paper', width=1)
            c.rect(x + 6.5, y + 5.5, 8, 10, color=ink, fill='paper', width=1)
        elif name == 'paste':
            c.rect(x + 2.5, y + 2.5, 11, 13, color=ink, width=1)
            c.rect(x + 5.5, y + 0.5, 5, 3, color=ink, fill='fill2', width=1)
        elif name in ('undo', 'redo'):
            flip = name == 'redo'
            sx = (lambda v: x + 16 - v) if flip else (lambda v: x + v)
            c.path(f'M{sx(3)},{y + 6} Q{sx(9)},{y + 1} {sx(14)},{y + 7} Q{sx(14)},{y + 12} {sx(9)},{y + 14}',
                   color=ink, width=1.2)
            c.poly([(sx(1.5), y + 3), (sx(3.5), y + 8.5), (sx(7.5), y + 5)], color=None, fill=ink)
        elif name in ('B', 'I', 'U'):
            c.text(x + 8, y + 13, name, size=14, color=ink, anchor='middle', bold=name == 'B')
            if name == 'U':
                c.line(x + 3, y + 15.5, x + 13, y + 15.5, color=ink, width=1)
        elif name.startswith('align'):
            spans = {'alignL': ((1, 15), (1, 10), (1, 15), (1, 10)),
                     'alignC': ((1, 15), (4, 12), (1, 15), (4, 12)),
                     'alignR': ((1, 15), (6, 15), (1, 15), (6, 15))}[name]
            for k, (a, b) in enumerate(spans):
                c.line(x + a, y + 2.5 + k * 3.5, x + b, y + 2.5 + k * 3.5, color=ink, width=1)
        elif name == 'list':
            for k in range(3):
                c.rect(x + 1, y + 2 + k * 5, 2, 2, color=None, fill=ink)
                c.line(x + 5, y + 3 + k * 5, x + 15, y + 3 + k * 5, color=ink, width=1)


def _toolbars(look, base, sk):
    def frame(c):
        if sk:
            sketch_frame(c, 2)
        else:
            c.rect(0.5, 0.5, c.w - 1, c.h - 1, color='soft', fill='fill')

    def edit(c):
        frame(c)
        _toolbar_icons(c, ['cut', 'copy', 'paste', 'sep', 'undo', 'redo'], 4, 22, sk)

    def formatting(c):
        frame(c)
        # The font box with its drop-down, then style and alignment buttons.
        c.rect(4.5, 4.5, 70, 18, color='ink' if sk else 'soft', fill='paper', width=1)
        c.scribble(9, 13.5, 40)
        c.poly([(63, 11), (70, 11), (66.5, 15)], color=None, fill='ink')
        _toolbar_icons(c, ['B', 'I', 'U', 'sep', 'alignL', 'alignC', 'alignR', 'list'], 80, 21, sk)
        # The end piece: a chevron for more buttons.
        c.poly([(256, 10), (260, 13.5), (256, 17)], color='ink', closed=False, width=1.2)
        c.poly([(261, 10), (265, 13.5), (261, 17)], color='ink', closed=False, width=1.2)

    picture(base + 'editToolbar', 146, 27, look, edit)
    picture(base + 'formatting', 270, 27, look, formatting)


# The tool tip's direction choices: a bubble with its tip at one of eight places, in the
# order of the directions (left-top, top, right-top, right, right-bottom, bottom,
# left-bottom, left).
TIP_PLACES = (
    ('tip_left_top_d', 'M4,6 L3,1.5 L7.5,5'),
    ('tip_top_d', 'M6,5 L8,1.5 L10,5'),
    ('tip_right_top_d', 'M8.5,5 L13,1.5 L12,6'),
    ('tip_right_d', 'M13.5,7 L15.5,9 L13.5,11'),
    ('tip_right_bottom_d', 'M12,12 L13,16.5 L8.5,13'),
    ('tip_bottom_d', 'M6,13 L8,16.5 L10,13'),
    ('tip_left_bottom_d', 'M4,12 L3,16.5 L7.5,13'),
    ('tip_left_d', 'M2.5,7 L0.5,9 L2.5,11'),
)


def tooltip_direction_pictures():
    from .canvas import WIRE
    ink = '#454545'
    for name, tip in TIP_PLACES:
        def draw(c, tip=tip):
            c.items.append(f'<rect x="2.5" y="5" width="11" height="8" rx="2" ry="2" fill="none" stroke="{ink}" '
                           f'stroke-width="1.2"/>')
            c.items.append(f'<path d="{tip}" fill="{ink}" stroke="{ink}" stroke-width="0.8" '
                           f'stroke-linejoin="round"/>')
        picture('Resource/images/' + name, 16, 18, WIRE, draw)


def window_kind_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'
    _title_window(look, base, sk)
    _pointy(look, base, sk)
    _popover(look, base, sk)
    _toolbars(look, base, sk)
