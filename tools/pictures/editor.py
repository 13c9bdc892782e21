import math

from .canvas import WIRE, picture, write


# ---------------------------------------------------------------------------
# Flags drawn over components in the editor (one set, the same in both looks).
# ---------------------------------------------------------------------------
def flags():
    look = WIRE
    base = 'Resource/images/'

    def link(c):
        c.rect(0, 0, 16, 16, color=None, fill='#2f80ed', r=3)
        c.path('M6.5,9.5 L9.5,6.5', color='#ffffff', width=1.6)
        c.path('M7.2,5.2 L8.6,3.8 A2.4,2.4 0 0 1 12.2,7.4 L10.8,8.8', color='#ffffff', width=1.4)
        c.path('M8.8,10.8 L7.4,12.2 A2.4,2.4 0 0 1 3.8,8.6 L5.2,7.2', color='#ffffff', width=1.4)

    def back(c):
        c.rect(0, 0, 16, 16, color=None, fill='#27ae60', r=3)
        c.path('M7,4 L3.5,7.5 L7,11', color='#ffffff', width=1.6)
        c.path('M4,7.5 L9.5,7.5 A3,3 0 0 1 9.5,13.5 L8,13.5', color='#ffffff', width=1.6)

    def entry(c):
        c.rect(0, 0, 12, 12, color=None, fill='#f2994a', r=2.5)
        c.path('M6.8,1.8 L3.2,6.8 L5.8,6.8 L5.0,10.2 L8.8,5.0 L6.2,5.0 Z', color=None, fill='#ffffff')

    def remark(c):
        c.path('M1.5,1.5 L14.5,1.5 L14.5,10.5 L8,10.5 L4.5,14 L4.5,10.5 L1.5,10.5 Z', color='#c99a06', fill='#ffd84d')
        c.path('M4,4.5 L12,4.5 M4,7.5 L10,7.5', color='#8a6a00', width=1)

    # The buttons of a link bar's strip: a new page carrying the link, a jump to the
    # link's target page and the removal of the link.
    def new_page(c):
        c.rect(0, 0, 16, 16, color=None, fill='#41c7d6', r=3)
        c.path('M4.5,3 L9,3 L11.5,5.5 L11.5,13 L4.5,13 Z', color='#ffffff', width=1.3)
        c.path('M8,6.5 L8,11 M5.75,8.75 L10.25,8.75', color='#ffffff', width=1.4)

    def skip(c):
        c.rect(0, 0, 16, 16, color=None, fill='#2f80ed', r=3)
        c.path('M3,8 L11.5,8 M8.5,4.5 L12,8 L8.5,11.5', color='#ffffff', width=1.6)
        c.path('M13.5,3.5 L13.5,12.5', color='#ffffff', width=1.2)

    def remove(c):
        c.rect(0, 0, 16, 16, color=None, fill='#eb5757', r=3)
        c.path('M4.75,4.75 L11.25,11.25 M11.25,4.75 L4.75,11.25', color='#ffffff', width=1.7)

    for name, w, h, fn in (('linkFlag', 16, 16, link), ('linkedSource', 16, 16, back),
                           ('entryFlag', 12, 12, entry), ('remarkFlag', 16, 16, remark),
                           ('createNewPage', 16, 16, new_page), ('skipToLink', 16, 16, skip),
                           ('removeLink', 16, 16, remove)):
        picture(base + name, w, h, look, fn)


# ---------------------------------------------------------------------------
# Icon choices of the inspector's text section (one set, the same in both looks):
# 16 x 16, dark strokes on transparent ground, the letters drawn as paths so that
# they do not depend on an installed font.
# ---------------------------------------------------------------------------
def selectors():
    look = WIRE
    base = 'Resource/images/'
    ink = '#454545'

    def bold(c):
        c.path('M5,3 L5,13 M5,3 L8.8,3 A2.45,2.45 0 0 1 8.8,7.9 L5,7.9 M8.8,7.9 L9.4,7.9 A2.55,2.55 0 0 1 9.4,13 L5,13',
               color=ink, width=2.1)

    def italic(c):
        c.path('M7.5,3 L12,3 M4,13 L8.5,13 M9.75,3 L6.25,13', color=ink, width=1.5)

    def underline(c):
        c.path('M5,2.5 L5,8 A3,3 0 0 0 11,8 L11,2.5', color=ink, width=1.5)
        c.path('M3.5,13.5 L12.5,13.5', color=ink, width=1.3)

    def strike(c):
        c.path('M10.9,4.4 C10.4,3.3 9.3,2.8 8,2.8 C6.3,2.8 5.1,3.7 5.1,5.2 C5.1,6.6 6.3,7.2 8,7.7 '
               'C9.7,8.2 11,8.9 11,10.6 C11,12.2 9.7,13.2 8,13.2 C6.4,13.2 5.2,12.5 4.8,11.3',
               color=ink, width=1.3)
        c.path('M2.5,8 L13.5,8', color=ink, width=1.2)

    def rows(c, spans):
        for i, (x1, x2) in enumerate(spans):
            c.path(f'M{x1},{3.5 + i * 3} L{x2},{3.5 + i * 3}', color=ink, width=1.2)

    def valign(c, bar_y, tops, heights):
        c.path(f'M1.5,{bar_y} L14.5,{bar_y}', color=ink, width=1.2)
        for x, top, h in zip((4, 9), tops, heights):
            c.rect(x, top, 3, h, color=None, fill=ink)

    pictures = (
        ('bold_d', bold), ('italics_d', italic), ('underLine_d', underline), ('deleteLine_d', strike),
        ('textAlignLeft_d', lambda c: rows(c, ((2, 14), (2, 10), (2, 14), (2, 10)))),
        ('textalignCenter_d', lambda c: rows(c, ((2, 14), (4, 12), (2, 14), (4, 12)))),
        ('textAlignRight_d', lambda c: rows(c, ((2, 14), (6, 14), (2, 14), (6, 14)))),
        ('textAlignTop_d', lambda c: valign(c, 2.5, (4, 4), (9, 5.5))),
        ('textalignMiddle_d', lambda c: valign(c, 8, (3, 5.25), (10, 5.5))),
        ('textAlignBottom_d', lambda c: valign(c, 13.5, (3, 6.5), (9, 5.5))),
    )
    for name, fn in pictures:
        picture(base + name, 16, 16, look, fn)


def shape_selectors():
    """The inspector's shape choice: ellipse, rectangle, diamond, star, parallelogram, triangle."""
    look = WIRE
    base = 'Resource/images/'
    ink = '#454545'

    def star(c):
        pts = []
        for k in range(10):
            a = math.radians(-90 + k * 36)
            r = 6.5 if k % 2 == 0 else 2.8
            pts.append((8 + r * math.cos(a), 8.6 + r * math.sin(a)))
        c.poly(pts, color=ink)

    pictures = (
        ('ellipse', lambda c: c.ellipse(8, 8, 6, 4.5, color=ink)),
        ('rectangle_d', lambda c: c.rect(2, 3, 12, 10, color=ink)),
        ('diamound', lambda c: c.poly([(8, 2), (14, 8), (8, 14), (2, 8)], color=ink)),
        ('star', star),
        ('parallelogram', lambda c: c.poly([(5, 3.5), (14.5, 3.5), (11, 12.5), (1.5, 12.5)], color=ink)),
        ('triangle', lambda c: c.poly([(8, 2.5), (14, 13), (2, 13)], color=ink)),
    )
    for name, fn in pictures:
        picture(base + name, 16, 16, look, fn)


# ---------------------------------------------------------------------------
# Hand cursors of the work area's panning: 32 x 32, hot spot (16, 16), white with a
# dark outline (drawn as the shapes stroked wide and dark, then the same shapes white on
# top, so the outline runs around their union). "cur_hand2" is the open hand,
# "cur_hand3" the hand that holds the page.
# ---------------------------------------------------------------------------
def cursors():
    base = 'Resource/images/'
    ink, paper = '#1f1f1f', '#ffffff'

    def hand(fingers, thumb):
        lines = fingers + [thumb]
        out = []
        for (x1, y1, x2, y2) in lines:
            out.append(f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{ink}" stroke-width="5.6" '
                       f'stroke-linecap="round"/>')
        out.append(f'<rect x="9.8" y="14" width="14.4" height="12.5" rx="4.5" fill="{ink}" stroke="{ink}" '
                   f'stroke-width="2.2"/>')
        for (x1, y1, x2, y2) in lines:
            out.append(f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{paper}" stroke-width="3.4" '
                       f'stroke-linecap="round"/>')
        out.append(f'<rect x="9.8" y="14" width="14.4" height="12.5" rx="4.5" fill="{paper}"/>')
        return ('<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="32" height="32" '
                'viewBox="0 0 32 32">\n' + '\n'.join(out) + '\n</svg>\n')

    open_hand = hand([(11.5, 17, 11.5, 7.5), (15.2, 17, 15.2, 5.5), (18.9, 17, 18.9, 6.5), (22.4, 18, 22.4, 9.5)],
                     (10.5, 21, 6.5, 15.5))
    holding = hand([(11.5, 17, 11.5, 12.5), (15.2, 17, 15.2, 11.5), (18.9, 17, 18.9, 12), (22.4, 18, 22.4, 13.5)],
                   (10.5, 21, 8.5, 17.5))
    write(base + 'cur_hand2.svg', open_hand)
    write(base + 'cur_hand3.svg', holding)
