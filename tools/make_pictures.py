#!/usr/bin/env python3
"""Draws the program's shared pictures as SVG files under resources/.

Both looks come from one description per picture:
  * sketch    - hand-drawn: wobbly, slightly overshooting pencil strokes drawn twice,
                handwriting font (Comic Neue), greys only;
  * wireframe - clean and flat: crisp 1-pixel strokes on the pixel grid, light fills,
                the accent colour #41C7DB.

Drawn here: the common pictures and the four scroll-bar pictures of each look, the
editor's flags, the toolkit's pictures (help icon, busy spinner, check-box, radio and
combo marks), the project tree's page and folder icons, the inspector's text-style and
alignment choices and one thumbnail per kind and look, and the kinds' own look pictures
named in resources/comsModel.json ("button.png", "Canvas.png", ...), each within the
insets its catalogue entry gives.
Pictures of kinds still to come are added with those kinds; until then they load as
none.

Run from the repository root:  python3 tools/make_pictures.py
The output is deterministic (fixed random seeds), so re-running it changes nothing
unless this script changed.
"""
import math
import os
import random
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
RES = os.path.join(ROOT, 'resources')

SKETCH = {
    'name': 'sketch', 'ink': '#2d2d2d', 'soft': '#8a8a8a', 'fill': '#ececec', 'fill2': '#d6d6d6',
    'accent': '#5a5a5a', 'accentFill': '#d0d0d0', 'paper': '#ffffff',
    'font': 'Comic Neue, Segoe Print, cursive',
}
WIRE = {
    'name': 'wireframe', 'ink': '#5c5c5c', 'soft': '#b4b4b4', 'fill': '#f3f3f3', 'fill2': '#e2e2e2',
    'accent': '#41c7db', 'accentFill': '#41c7db', 'paper': '#ffffff',
    'font': 'DejaVu Sans, Arial, sans-serif',
}


def esc(t):
    return t.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


class Canvas:
    """Collects SVG elements for one picture in one look."""

    def __init__(self, w, h, look, seed):
        self.w, self.h, self.look = w, h, look
        self.sketch = look['name'] == 'sketch'
        self.rnd = random.Random(seed)
        self.items = []

    # ---- helpers -------------------------------------------------------------
    def col(self, c):
        if c is None:
            return 'none'
        return self.look.get(c, c)

    def j(self, amount=1.0):
        return self.rnd.uniform(-amount, amount) if self.sketch else 0.0

    def px(self, v, width):
        # wireframe strokes sit on pixel centres when their width is odd
        if self.sketch:
            return v
        return math.floor(v) + 0.5 if round(width) % 2 == 1 else round(v)

    def stroke_attrs(self, color, width, opacity=1.0):
        return (f'fill="none" stroke="{self.col(color)}" stroke-width="{width:.2f}" '
                f'stroke-linecap="round" stroke-linejoin="round"'
                + (f' stroke-opacity="{opacity:.2f}"' if opacity < 1 else ''))

    def wobble(self, x1, y1, x2, y2, amp):
        """A hand-drawn line: overshoot a little, bow gently, via a quadratic curve."""
        length = math.hypot(x2 - x1, y2 - y1) or 1.0
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        over = min(1.2, length * 0.04)
        sx, sy = x1 - ux * over * self.rnd.random() + self.j(amp * 0.4), y1 - uy * over * self.rnd.random() + self.j(amp * 0.4)
        ex, ey = x2 + ux * over * self.rnd.random() + self.j(amp * 0.4), y2 + uy * over * self.rnd.random() + self.j(amp * 0.4)
        bow = self.rnd.uniform(-1, 1) * min(amp, length * 0.03 + 0.3)
        t = self.rnd.uniform(0.35, 0.65)
        cx = x1 + (x2 - x1) * t - uy * bow
        cy = y1 + (y2 - y1) * t + ux * bow
        return f'M{sx:.2f},{sy:.2f} Q{cx:.2f},{cy:.2f} {ex:.2f},{ey:.2f}'

    def pencil(self, segments, color='ink', width=1.4, closed_fill=None, fill_pts=None):
        """Draws line segments as two uneven pencil passes."""
        if fill_pts and closed_fill:
            pts = ' '.join(f'{x + self.j(0.5):.2f},{y + self.j(0.5):.2f}' for x, y in fill_pts)
            self.items.append(f'<polygon points="{pts}" fill="{self.col(closed_fill)}" stroke="none"/>')
        for p in range(2):
            d = ' '.join(self.wobble(*s, amp=0.9) for s in segments)
            w = width * (1.0 if p == 0 else 0.55) * self.rnd.uniform(0.85, 1.15)
            op = 0.92 if p == 0 else 0.55
            self.items.append(f'<path d="{d}" {self.stroke_attrs(color, w, op)}/>')

    # ---- primitives ------------------------------------------------------------
    def line(self, x1, y1, x2, y2, color='ink', width=None):
        if self.sketch:
            self.pencil([(x1, y1, x2, y2)], color, width or 1.4)
        else:
            w = width or 1
            if x1 == x2:
                x1 = x2 = self.px(x1, w)
            if y1 == y2:
                y1 = y2 = self.px(y1, w)
            attrs = self.stroke_attrs(color, w).replace('stroke-linecap="round"', 'stroke-linecap="butt"')
            self.items.append(f'<path d="M{x1:.2f},{y1:.2f} L{x2:.2f},{y2:.2f}" {attrs}/>')

    def poly(self, pts, color='ink', fill=None, closed=True, width=None):
        if self.sketch:
            segs = [(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]) for i in range(len(pts) - 1)]
            if closed:
                segs.append((pts[-1][0], pts[-1][1], pts[0][0], pts[0][1]))
            if color is None:
                ptxt = ' '.join(f'{x:.2f},{y:.2f}' for x, y in pts)
                self.items.append(f'<polygon points="{ptxt}" fill="{self.col(fill)}"/>')
                return
            self.pencil(segs, color, width or 1.4, fill, pts if fill else None)
        else:
            w = width or 1
            ptxt = ' '.join(f'{x:.2f},{y:.2f}' for x, y in pts)
            tag = 'polygon' if closed else 'polyline'
            st = self.stroke_attrs(color, w) if color else 'stroke="none"'
            st = st.replace('fill="none" ', '')
            self.items.append(f'<{tag} points="{ptxt}" fill="{self.col(fill) if closed else "none"}" {st}/>')

    def rect(self, x, y, w, h, color='ink', fill=None, r=0, width=None):
        if self.sketch:
            if r > 0:
                self.round_sketch(x, y, w, h, r, color, fill, width or 1.4)
            else:
                self.poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], color, fill, True, width)
        else:
            sw = width or 1
            if color:
                x0, y0 = self.px(x, sw), self.px(y, sw)
                x1, y1 = self.px(x + w, sw), self.px(y + h, sw)
                if round(sw) % 2 == 1:
                    x1 -= 1
                    y1 -= 1
            else:
                x0, y0, x1, y1 = x, y, x + w, y + h
            st = self.stroke_attrs(color, sw).replace('fill="none" ', '') if color else 'stroke="none"'
            self.items.append(f'<rect x="{x0:.2f}" y="{y0:.2f}" width="{max(0.0, x1 - x0):.2f}" height="{max(0.0, y1 - y0):.2f}" '
                              f'rx="{r}" ry="{r}" fill="{self.col(fill)}" {st}/>')

    def round_sketch(self, x, y, w, h, r, color, fill, width):
        r = min(r, w / 2, h / 2)
        if fill:
            self.items.append(f'<rect x="{x + self.j(0.6):.2f}" y="{y + self.j(0.6):.2f}" width="{w:.2f}" height="{h:.2f}" '
                              f'rx="{r}" ry="{r}" fill="{self.col(fill)}"/>')
        for p in range(2):
            a = 0.7
            pts = []
            for (cx, cy, a0) in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
                for k in range(4):
                    ang = math.radians(a0 + k * 30)
                    pts.append((cx + r * math.cos(ang) + self.j(a * 0.5), cy + r * math.sin(ang) + self.j(a * 0.5)))
            pts.append(pts[0])
            d = 'M' + ' L'.join(f'{px:.2f},{py:.2f}' for px, py in pts)
            wv = width * (1.0 if p == 0 else 0.55) * self.rnd.uniform(0.85, 1.15)
            self.items.append(f'<path d="{d}" {self.stroke_attrs(color, wv, 0.92 if p == 0 else 0.55)}/>')

    def ellipse(self, cx, cy, rx, ry, color='ink', fill=None, width=None):
        if self.sketch:
            if fill:
                self.items.append(f'<ellipse cx="{cx + self.j(0.5):.2f}" cy="{cy + self.j(0.5):.2f}" rx="{rx:.2f}" ry="{ry:.2f}" fill="{self.col(fill)}"/>')
            if color is None:
                return
            for p in range(2):
                start = self.rnd.uniform(0, math.tau)
                n = 14
                pts = []
                for k in range(n + 2):
                    a = start + k * math.tau / n
                    f = 1 + self.j(0.06)
                    pts.append((cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)))
                d = 'M' + ' L'.join(f'{x:.2f},{y:.2f}' for x, y in pts)
                w = (width or 1.4) * (1.0 if p == 0 else 0.55)
                self.items.append(f'<path d="{d}" {self.stroke_attrs(color, w, 0.92 if p == 0 else 0.55)}/>')
        else:
            st = self.stroke_attrs(color, width or 1).replace('fill="none" ', '') if color else 'stroke="none"'
            self.items.append(f'<ellipse cx="{cx:.2f}" cy="{cy:.2f}" rx="{rx:.2f}" ry="{ry:.2f}" fill="{self.col(fill)}" {st}/>')

    def circle(self, cx, cy, r, color='ink', fill=None, width=None):
        self.ellipse(cx, cy, r, r, color, fill, width)

    def path(self, d, color='ink', fill=None, width=None):
        w = (width or (1.4 if self.sketch else 1))
        st = self.stroke_attrs(color, w).replace('fill="none" ', '') if color else 'stroke="none"'
        self.items.append(f'<path d="{d}" fill="{self.col(fill)}" {st}/>')

    def text(self, x, y, s, size=8, color='ink', anchor='start', bold=False):
        rot = f' transform="rotate({self.j(2.5):.1f} {x:.1f} {y:.1f})"' if self.sketch else ''
        weight = ' font-weight="bold"' if bold else ''
        self.items.append(f'<text x="{x:.2f}" y="{y:.2f}" font-family="{self.look["font"]}" font-size="{size}" '
                          f'fill="{self.col(color)}" text-anchor="{anchor}"{weight}{rot}>{esc(s)}</text>')

    def scribble(self, x, y, w, color='soft'):
        """A line of placeholder text."""
        if self.sketch:
            n = max(2, int(w / 5))
            pts = [(x + i * w / n, y + math.sin(i * 1.7 + self.rnd.random()) * 0.9) for i in range(n + 1)]
            d = 'M' + ' L'.join(f'{px:.2f},{py:.2f}' for px, py in pts)
            self.items.append(f'<path d="{d}" {self.stroke_attrs(color, 1.3, 0.9)}/>')
        else:
            self.items.append(f'<rect x="{x:.2f}" y="{y - 1:.2f}" width="{w:.2f}" height="2" rx="1" fill="{self.col(color)}"/>')

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n' + '\n'.join(self.items) + '\n</svg>\n')


def write(path, text):
    full = os.path.join(RES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    old = None
    if os.path.exists(full):
        with open(full, encoding='utf-8') as f:
            old = f.read()
    if old != text:
        with open(full, 'w', encoding='utf-8') as f:
            f.write(text)


def seed_of(name, look):
    return sum(ord(c) * (i + 1) for i, c in enumerate(name + look['name']))


def picture(path, w, h, look, draw):
    c = Canvas(w, h, look, seed_of(path, look))
    draw(c)
    write(path + '.svg', c.svg())


# ---------------------------------------------------------------------------
# Common pictures of both looks
# ---------------------------------------------------------------------------
def commons(look):
    base = f'components/{look["name"]}/commons/'
    sk = look['name'] == 'sketch'
    picture(base + 'separator', 8, 12, look, lambda c: c.poly([(2, 2), (6, 6), (2, 10)], closed=False))
    picture(base + 'HRule', 60 if sk else 64, 5 if sk else 8, look,
            lambda c: c.line(1, c.h / 2, c.w - 1, c.h / 2, width=1.6 if sk else 1))
    picture(base + 'CheckMark', 12, 10, look,
            lambda c: c.poly([(1.5, 5), (4.5, 8.5), (10.5, 1.5)], closed=False, width=1.8 if sk else 1.5))
    picture(base + 'RectangleUp', 40, 24, look, lambda c: c.rect(1, 1, 38, 22, fill='paper'))
    picture(base + 'Dot', 8, 8, look, lambda c: c.circle(4, 4, 2.6, color=None if not sk else 'ink', fill='ink'))
    # Frames alert boxes and their buttons, nine-sliced with the centre (20, 12, 50, 30):
    # the rounded corners stay inside the 20 x 12 corner pieces.
    picture(base + 'roundRectangle', 70, 42, look, lambda c: c.rect(1, 1, 68, 40, r=10 if sk else 4, fill=None))
    picture(base + 'HLine_1', 80 if not sk else 60, 1 if not sk else 3, look,
            lambda c: c.line(0 if not sk else 1, c.h / 2, c.w, c.h / 2, color='ink', width=1 if not sk else 1.3))
    picture(base + 'VLine_1', 1 if not sk else 3, 80 if not sk else 60, look,
            lambda c: c.line(c.w / 2, 0 if not sk else 1, c.w / 2, c.h, color='ink', width=1 if not sk else 1.3))


# ---------------------------------------------------------------------------
# Scroll bars: tracks 14 wide with 14-pixel arrow caps (nine-slice centre
# (3, 14, 12, 46) vertical, (14, 3, 45, 11) horizontal); thumbs with 2-pixel caps.
# ---------------------------------------------------------------------------
def scrollbars(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    # The track's inside is half transparent: the disabled copy of a picture turns every
    # pixel that is not fully transparent grey, keeping its alpha, so the inside stays
    # light while the frame and the arrows turn grey.
    def track_inside(c, x, y, w, h):
        c.items.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{c.col("fill")}" fill-opacity="0.5"/>')

    def vtrack(c):
        track_inside(c, 1, 0.5, 12, 59)
        c.rect(1, 0.5, 12, 59, color='soft' if not sk else 'ink', width=1 if not sk else 1.1)
        c.poly([(4, 9), (7, 5), (10, 9)], color=None if not sk else 'ink', fill='ink', closed=True)
        c.poly([(4, 51), (7, 55), (10, 51)], color=None if not sk else 'ink', fill='ink', closed=True)

    def htrack(c):
        track_inside(c, 0.5, 1, 59, 12)
        c.rect(0.5, 1, 59, 12, color='soft' if not sk else 'ink', width=1 if not sk else 1.1)
        c.poly([(9, 4), (5, 7), (9, 10)], color=None if not sk else 'ink', fill='ink', closed=True)
        c.poly([(51, 4), (55, 7), (51, 10)], color=None if not sk else 'ink', fill='ink', closed=True)

    picture(base + 'verticalScrollbar', 14, 60, look, vtrack)
    picture(base + 'horizontalScrollbar', 60, 14, look, htrack)
    picture(base + 'verticalScrollbar_thumb', 8, 20, look,
            lambda c: c.rect(0.5, 0.5, 7, 19, color='ink' if sk else None, fill='fill2' if sk else 'soft', r=3 if not sk else 0))
    picture(base + 'horizontalScrollbar_thumb', 20, 8, look,
            lambda c: c.rect(0.5, 0.5, 19, 7, color='ink' if sk else None, fill='fill2' if sk else 'soft', r=3 if not sk else 0))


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

    for name, w, h, fn in (('linkFlag', 16, 16, link), ('linkedSource', 16, 16, back),
                           ('entryFlag', 12, 12, entry), ('remarkFlag', 16, 16, remark)):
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


# ---------------------------------------------------------------------------
# The toolkit's own pictures (one set, flat): the help icon of dialogs, the busy
# spinner, the marks of check boxes, radio buttons and combo boxes used by the
# toolkit style sheet (resources/Resource/styles/Toolkit.qss), and the help button of
# the hint callout (normal, hover, pressed).
# ---------------------------------------------------------------------------
TOOLKIT_ACCENT = '#2fb5c9'
TOOLKIT_ACCENT_HOVER = '#27a3b6'


def toolkit():
    look = WIRE
    base = 'Resource/images/'

    def help_icon(c):
        c.circle(8, 8, 7, color=None, fill='#a6a6a6')
        c.path('M5.9,6.2 A2.15,2.15 0 1 1 8.9,8.1 C8.3,8.4 8,8.8 8,9.5 L8,9.9', color='#ffffff', width=1.6)
        c.circle(8, 12.1, 1.0, color=None, fill='#ffffff')

    def spinner(c):
        # Twelve spokes fading behind the leading one; the indicator turns the picture in
        # steps of 30 degrees.
        for k in range(12):
            a = math.radians(k * 30 - 90)
            x1, y1 = 16 + 7.5 * math.cos(a), 16 + 7.5 * math.sin(a)
            x2, y2 = 16 + 13 * math.cos(a), 16 + 13 * math.sin(a)
            op = 0.16 + 0.84 * (k / 11)
            c.items.append(f'<path d="M{x1:.2f},{y1:.2f} L{x2:.2f},{y2:.2f}" fill="none" stroke="#5a5f66" '
                           f'stroke-width="2.6" stroke-linecap="round" stroke-opacity="{op:.2f}"/>')

    def box(border, fill, tick=None):
        def draw(c):
            c.rect(1, 1, 14, 14, color=border, fill=fill, r=2.5)
            if tick:
                c.path('M4.4,8.2 L7,10.7 L11.8,5.4', color=tick, width=1.8)
        return draw

    def radio(border, fill, dot=None):
        def draw(c):
            c.circle(8, 8, 6.5, color=border, fill=fill)
            if dot:
                c.circle(8, 8, 3, color=None, fill=dot)
        return draw

    def arrow(color):
        return lambda c: c.path('M3.5,6 L8,10.5 L12.5,6', color=color, width=1.5)

    def help_button(ring, fill, mark):
        # The help button of the yellow hint callout: a question mark in a round badge of
        # the callout's browns (normal, hover, pressed).
        def draw(c):
            c.circle(8, 8, 6.8, color=ring, fill=fill, width=1.2)
            c.path('M6.1,6.3 A1.95,1.95 0 1 1 8.8,8.1 C8.3,8.35 8,8.75 8,9.4 L8,9.8', color=mark, width=1.5)
            c.circle(8, 11.9, 0.95, color=None, fill=mark)
        return draw

    pictures = [
        ('help', 16, help_icon),
        ('spinner', 32, spinner),
        ('checkBox', 16, box('#bfbfbf', '#ffffff')),
        ('checkBox_hover', 16, box(TOOLKIT_ACCENT, '#ffffff')),
        ('checkBox_disabled', 16, box('#dcdcdc', '#f5f5f5')),
        ('checkBox_checked', 16, box(TOOLKIT_ACCENT, TOOLKIT_ACCENT, '#ffffff')),
        ('checkBox_checked_hover', 16, box(TOOLKIT_ACCENT_HOVER, TOOLKIT_ACCENT_HOVER, '#ffffff')),
        ('checkBox_checked_disabled', 16, box('#c9e9ee', '#c9e9ee', '#ffffff')),
        ('radioButton', 16, radio('#bfbfbf', '#ffffff')),
        ('radioButton_hover', 16, radio(TOOLKIT_ACCENT, '#ffffff')),
        ('radioButton_disabled', 16, radio('#dcdcdc', '#f5f5f5')),
        ('radioButton_checked', 16, radio(TOOLKIT_ACCENT, '#ffffff', TOOLKIT_ACCENT)),
        ('radioButton_checked_hover', 16, radio(TOOLKIT_ACCENT_HOVER, '#ffffff', TOOLKIT_ACCENT_HOVER)),
        ('radioButton_checked_disabled', 16, radio('#c9e9ee', '#f5f5f5', '#c9e9ee')),
        ('comboArrow', 16, arrow('#7a7a7a')),
        ('comboArrow_disabled', 16, arrow('#c4c4c4')),
        ('helpButton', 16, help_button('#8c6b0a', '#fff6d2', '#725603')),
        ('helpButton_hover', 16, help_button('#725603', '#ffe58c', '#5a4302')),
        ('helpButton_down', 16, help_button('#5a4302', '#e8b92e', '#403102')),
    ]
    for name, size, fn in pictures:
        picture(base + name, size, size, look, fn)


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


# ---------------------------------------------------------------------------
# Thumbnails of the component kinds: 64 x 48, shown in the components panel and
# the quick search.  Each function draws one kind on a Canvas of that size.
# ---------------------------------------------------------------------------
TW, TH = 64, 48
T = {}


def thumb(*ids):
    def deco(fn):
        for i in ids:
            T[i] = fn
        return fn
    return deco


@thumb('Button')
def _(c):
    c.rect(8, 14, 48, 20, fill='fill', r=4)
    c.text(32, 28, 'OK', 10, anchor='middle', bold=True)


@thumb('Label')
def _(c):
    c.text(32, 29, 'Label', 13, anchor='middle')


@thumb('TextArea')
def _(c):
    c.rect(6, 6, 52, 36, fill='paper')
    for i, w in enumerate((42, 38, 44, 26)):
        c.scribble(11, 13 + i * 7, w)


@thumb('Shape')
def _(c):
    c.rect(6, 10, 24, 28, fill='fill')
    c.ellipse(46, 24, 12, 14, fill='fill2')


@thumb('Icon')
def _(c):
    c.poly([(32, 8), (36.5, 18), (47, 19), (39, 26), (41.5, 37), (32, 31.5), (22.5, 37), (25, 26), (17, 19), (27.5, 18)], fill='fill2')


@thumb('Image', 'Webcam')
def _(c):
    c.rect(8, 6, 48, 36, fill='paper')
    c.line(8, 6, 56, 42, color='soft')
    c.line(56, 6, 8, 42, color='soft')


@thumb('TextInput', 'TextField')
def _(c):
    c.rect(6, 15, 52, 18, fill='paper')
    c.line(11, 19, 11, 29, color='accent')
    c.scribble(15, 24, 22)


@thumb('Line')
def _(c):
    c.line(10, 38, 54, 10)


@thumb('Arrow')
def _(c):
    c.line(10, 38, 52, 12)
    c.poly([(52, 12), (43, 13), (48, 20)], fill='ink')


@thumb('HotSpot')
def _(c):
    c.rect(10, 8, 44, 32, color='#e05050', fill='#f8d0d0', width=1)
    c.path('M28,18 L28,34 L32,30 L35,36 L37,35 L34,29 L39,29 Z', color='ink', fill='paper', width=1)


@thumb('HRule')
def _(c):
    c.line(6, 24, 58, 24, width=2 if c.sketch else 1.5)


@thumb('VRule')
def _(c):
    c.line(32, 6, 32, 42, width=2 if c.sketch else 1.5)


def checkbox(c, x, y, on, s=9):
    c.rect(x, y, s, s, fill='paper')
    if on:
        c.poly([(x + 2, y + s / 2), (x + s / 2 - 0.5, y + s - 2), (x + s - 1.5, y + 1.5)], closed=False, color='accent', width=1.6)


def radio(c, x, y, on, r=4.5):
    c.circle(x, y, r, fill='paper')
    if on:
        c.circle(x, y, r / 2.2, color=None, fill='accent')


@thumb('CheckBox')
def _(c):
    checkbox(c, 8, 19, True, 10)
    c.scribble(24, 24, 30, color='ink')


@thumb('CheckBoxGroup')
def _(c):
    for i, on in enumerate((True, False, True)):
        checkbox(c, 8, 7 + i * 13, on)
        c.scribble(22, 11.5 + i * 13, 30, color='ink')


@thumb('RadioButton')
def _(c):
    radio(c, 13, 24, True, 5.5)
    c.scribble(24, 24, 30, color='ink')


@thumb('RadioButtonGroup')
def _(c):
    for i, on in enumerate((False, True, False)):
        radio(c, 12, 11 + i * 13, on)
        c.scribble(22, 11 + i * 13, 30, color='ink')


@thumb('LabelTextInput')
def _(c):
    c.scribble(4, 24, 16, color='ink')
    c.rect(24, 15, 36, 18, fill='paper')


def combo(c, y=14, h=18):
    c.rect(6, y, 52, h, fill='paper')
    c.line(44, y, 44, y + h, color='soft')
    c.poly([(47.5, y + h / 2 - 2), (54.5, y + h / 2 - 2), (51, y + h / 2 + 2.5)], color=None, fill='ink')
    c.scribble(11, y + h / 2, 26)


@thumb('ComboBox', 'CompositeComboBox')
def _(c):
    combo(c)


@thumb('Spinner')
def _(c):
    c.rect(6, 15, 52, 18, fill='paper')
    c.scribble(11, 24, 26)
    c.poly([(49, 28), (54, 28), (54, 23)], color=None, fill='ink')


@thumb('Form')
def _(c):
    for i in range(3):
        c.scribble(4, 10 + i * 13, 14, color='ink')
        c.rect(22, 4 + i * 13, 38, 11, fill='paper')


@thumb('List')
def _(c):
    c.rect(8, 4, 48, 40, fill='paper')
    for i in range(4):
        if i % 2 == 1:
            c.rect(9, 4 + i * 10, 46, 10, color=None, fill='fill')
        c.scribble(13, 9 + i * 10, 28)


@thumb('ButtonBar')
def _(c):
    c.rect(4, 15, 56, 18, fill='paper', r=4)
    c.rect(23, 15, 18, 18, color=None, fill='accentFill')
    c.line(23, 15, 23, 33)
    c.line(41, 15, 41, 33)


@thumb('Menu', 'PopupMenu')
def _(c):
    c.rect(10, 4, 44, 40, fill='paper')
    c.scribble(15, 11, 24, color='ink')
    c.rect(11, 15, 42, 10, color=None, fill='accentFill')
    c.scribble(15, 20, 20, color='ink')
    c.line(14, 29, 50, 29, color='soft')
    c.scribble(15, 36, 26, color='ink')
    c.poly([(47, 17.5), (50, 20), (47, 22.5)], closed=False, width=1)


@thumb('MenuBar')
def _(c):
    c.rect(2, 6, 60, 12, fill='fill')
    for i in range(4):
        c.scribble(6 + i * 14, 12, 9, color='ink')
    c.rect(16, 18, 22, 24, fill='paper')
    c.scribble(20, 25, 12)
    c.scribble(20, 33, 14)


@thumb('ToolTip')
def _(c):
    c.path('M8,10 L56,10 L56,30 L24,30 L16,38 L18,30 L8,30 Z', fill='#fff8d8' if not c.sketch else 'fill')
    c.scribble(14, 20, 34, color='ink')


@thumb('NumericStepper')
def _(c):
    c.rect(10, 14, 44, 20, fill='paper')
    c.line(42, 14, 42, 34)
    c.line(42, 24, 54, 24, color='soft')
    c.poly([(45, 21), (48, 17), (51, 21)], color=None, fill='ink')
    c.poly([(45, 27), (48, 31), (51, 27)], color=None, fill='ink')
    c.text(16, 28, '3', 10)


def calendar_icon(c, x, y, s):
    c.rect(x, y, s, s, fill='paper')
    c.rect(x, y, s, s * 0.3, color=None, fill='accentFill')
    for i in range(3):
        for k in range(3):
            c.rect(x + 2 + k * (s - 4) / 3, y + s * 0.38 + i * s * 0.2, 1.6, 1.6, color=None, fill='ink')


@thumb('DateTimePicker')
def _(c):
    c.rect(4, 15, 56, 18, fill='paper')
    c.text(8, 28, '03/10', 9)
    calendar_icon(c, 44, 17, 14)


@thumb('ColorPicker')
def _(c):
    c.rect(18, 10, 28, 28, fill='paper')
    c.rect(21, 13, 22, 22, color=None, fill='#e4782b')


@thumb('IconButton')
def _(c):
    c.circle(32, 24, 15, fill='fill')
    c.poly([(32, 15), (34.5, 21), (41, 21.5), (36, 25.5), (37.5, 32), (32, 28.5), (26.5, 32), (28, 25.5), (23, 21.5), (29.5, 21)], fill='paper', width=1.1)


@thumb('IconLabel')
def _(c):
    c.rect(23, 6, 18, 18, color=None, fill='ink', r=3)
    c.text(32, 38, 'Text', 9, anchor='middle')


def hslider(c, y, pos, w=52, x=6):
    c.line(x, y, x + w, y, color='soft', width=3 if not c.sketch else 1.6)
    c.line(x, y, x + w * pos, y, color='accent', width=3 if not c.sketch else 2.2)
    c.circle(x + w * pos, y, 5, fill='paper')


@thumb('HSlider', 'Slider')
def _(c):
    hslider(c, 24, 0.4)


@thumb('VSlider')
def _(c):
    c.line(32, 6, 32, 42, color='soft', width=3 if not c.sketch else 1.6)
    c.line(32, 42, 32, 24, color='accent', width=3 if not c.sketch else 2.2)
    c.circle(32, 24, 5, fill='paper')


@thumb('VolumeSlider')
def _(c):
    c.path('M8,20 L12,20 L17,15 L17,33 L12,28 L8,28 Z', fill='ink')
    hslider(c, 24, 0.6, 34, 24)


@thumb('ModalScreen')
def _(c):
    c.rect(4, 4, 56, 40, color=None, fill='#9a9a9a')
    c.rect(16, 14, 32, 20, fill='paper')


@thumb('ProgressBar')
def _(c):
    c.rect(6, 18, 52, 12, fill='paper')
    c.rect(7, 19, 30, 10, color=None, fill='accentFill')


@thumb('CircleProgressBar')
def _(c):
    c.circle(32, 24, 15, color='fill2', width=4 if not c.sketch else 3)
    c.path('M32,9 A15,15 0 1 1 17.7,28.6', color='accent', width=4 if not c.sketch else 3)
    c.text(32, 27, '70%', 8, anchor='middle')


@thumb('Search')
def _(c):
    c.rect(4, 15, 56, 18, fill='paper', r=9 if not c.sketch else 0)
    c.circle(15, 23, 4)
    c.line(18, 26, 21.5, 29.5)
    c.scribble(26, 24, 26)


@thumb('Alert', 'AlertWindow')
def _(c):
    c.rect(6, 5, 52, 38, fill='paper', r=4)
    c.scribble(12, 14, 36, color='ink')
    c.scribble(12, 21, 28)
    c.rect(34, 28, 18, 10, fill='accentFill', r=2)


@thumb('LinkBar')
def _(c):
    for i in range(3):
        c.scribble(5 + i * 20, 24, 13, color='#256ba9')
        if i:
            c.line(2 + i * 20, 19, 2 + i * 20, 29, color='soft')


@thumb('Link')
def _(c):
    c.text(32, 28, 'link', 13, anchor='middle', color='#256ba9')
    c.line(16, 31, 48, 31, color='#256ba9', width=1)


@thumb('BreadCrumbs')
def _(c):
    for i in range(3):
        c.scribble(3 + i * 21, 24, 12, color='#256ba9')
    for i in range(2):
        c.poly([(18 + i * 21, 21), (21 + i * 21, 24), (18 + i * 21, 27)], closed=False, width=1)


@thumb('Tree')
def _(c):
    c.rect(6, 4, 52, 40, fill='paper')
    rows = [(0, '-'), (1, None), (1, '+'), (2, None)]
    for i, (lvl, mark) in enumerate(rows):
        x = 11 + lvl * 8
        y = 12 + i * 9
        if mark:
            c.rect(x - 3, y - 3, 6, 6, fill='paper', width=1)
            c.line(x - 1.5, y, x + 1.5, y, width=1)
            if mark == '+':
                c.line(x, y - 1.5, x, y + 1.5, width=1)
        else:
            c.rect(x - 2.5, y - 3, 5, 6, fill='fill', width=1)
        c.scribble(x + 6, y, 18)


@thumb('SiteMap')
def _(c):
    c.rect(24, 4, 16, 10, fill='fill')
    for i in range(3):
        c.rect(4 + i * 20, 32, 16, 10, fill='paper')
        c.line(32, 14, 12 + i * 20, 32, color='soft')


@thumb('DataGrid')
def _(c):
    c.rect(4, 6, 56, 36, fill='paper')
    c.rect(5, 7, 54, 8, color=None, fill='fill2')
    for y in (15, 24, 33):
        c.line(4, y, 60, y, color='soft')
    for x in (22, 41):
        c.line(x, 6, x, 42, color='soft')


@thumb('BigTitle')
def _(c):
    c.text(32, 32, 'Title', 20, anchor='middle', bold=True)


@thumb('Subtitle')
def _(c):
    c.text(32, 30, 'Subtitle', 12, anchor='middle')


@thumb('VSplitter')
def _(c):
    c.rect(28, 4, 8, 40, fill='fill')
    for y in (20, 24, 28):
        c.line(30, y, 34, y, width=1)


@thumb('HSplitter')
def _(c):
    c.rect(4, 20, 56, 8, fill='fill')
    for x in (28, 32, 36):
        c.line(x, 22, x, 26, width=1)


@thumb('GroupBox')
def _(c):
    c.rect(6, 12, 52, 30, fill=None)
    c.rect(11, 7, 22, 10, color=None, fill='paper')
    c.text(12, 15, 'Group', 8)


@thumb('HorizontalScrollBar')
def _(c):
    c.rect(4, 18, 56, 12, fill='fill')
    c.rect(18, 20, 16, 8, fill='fill2', r=2 if not c.sketch else 0, color='ink' if c.sketch else None)
    c.poly([(10, 21), (7, 24), (10, 27)], color=None, fill='ink')
    c.poly([(54, 21), (57, 24), (54, 27)], color=None, fill='ink')


@thumb('VerticalScrollbar')
def _(c):
    c.rect(26, 4, 12, 40, fill='fill')
    c.rect(28, 14, 8, 14, fill='fill2', r=2 if not c.sketch else 0, color='ink' if c.sketch else None)
    c.poly([(29, 10), (32, 7), (35, 10)], color=None, fill='ink')
    c.poly([(29, 38), (32, 41), (35, 38)], color=None, fill='ink')


@thumb('PageControl')
def _(c):
    for i in range(4):
        c.circle(17 + i * 10, 24, 3, color=None if not c.sketch else 'ink', fill='accent' if i == 1 else 'fill2', width=1)


@thumb('VerticalTabBar')
def _(c):
    c.rect(20, 4, 40, 40, fill='paper')
    for i in range(3):
        c.rect(4, 6 + i * 12, 16, 10, fill='paper' if i == 0 else 'fill', width=1.1)
        c.scribble(7, 11 + i * 12, 9)


@thumb('Tab', 'Tabs')
def _(c):
    c.rect(4, 16, 56, 28, fill='paper')
    for i in range(3):
        c.rect(5 + i * 18, 6, 16, 10, fill='paper' if i == 0 else 'fill', width=1.1)
        c.scribble(8 + i * 18, 11, 9)


@thumb('ScopeBar')
def _(c):
    c.rect(4, 16, 56, 16, fill='paper', r=5)
    c.rect(5, 17, 18, 14, color=None, fill='accentFill', r=4)
    c.line(23, 16, 23, 32)
    c.line(41, 16, 41, 32)


@thumb('Accordion')
def _(c):
    c.rect(8, 4, 48, 40, fill='paper')
    for y in (4, 14, 34):
        c.rect(8, y, 48, 10, fill='fill', width=1.1)
        c.scribble(12, y + 5, 20, color='ink')


@thumb('TitleWindow')
def _(c):
    c.rect(4, 4, 56, 40, fill='paper')
    c.rect(4, 4, 56, 10, fill='fill2')
    c.scribble(8, 9, 18, color='ink')
    c.line(50, 7, 55, 12, width=1.2)
    c.line(55, 7, 50, 12, width=1.2)


@thumb('BrowserWindow')
def _(c):
    c.rect(3, 4, 58, 40, fill='paper')
    c.rect(3, 4, 58, 11, fill='fill')
    c.rect(17, 6.5, 40, 6, fill='paper', width=1)
    for x in (6, 10):
        c.circle(x + 0.5, 9.5, 1.6, color=None, fill='ink')


def device(c, w, h, r, screen_inset, home=True, notch=False):
    x, y = (TW - w) / 2, (TH - h) / 2
    c.rect(x, y, w, h, fill='fill', r=r)
    sx, sy, sb = screen_inset
    c.rect(x + sx, y + sy, w - 2 * sx, h - sy - sb, fill='paper')
    if home:
        c.circle(x + w / 2, y + h - sb / 2, min(2.2, sb / 3), fill=None, width=1)


@thumb('IPhone')
def _(c):
    device(c, 22, 44, 4, (2, 7, 7))


@thumb('Phone')
def _(c):
    device(c, 22, 44, 3, (2, 5, 6), home=False)
    c.line(27, 41.5, 37, 41.5, color='ink', width=1)


@thumb('IPad', 'TabletPC')
def _(c):
    device(c, 34, 44, 4, (3, 6, 6))


@thumb('TableView')
def _(c):
    c.rect(8, 4, 48, 40, fill='paper')
    for i in range(4):
        c.scribble(12, 9 + i * 10, 24, color='ink')
        c.poly([(49, 6.5 + i * 10), (51.5, 9 + i * 10), (49, 11.5 + i * 10)], closed=False, width=1)
        if i < 3:
            c.line(8, 14 + i * 10, 56, 14 + i * 10, color='soft')


@thumb('Switch')
def _(c):
    c.rect(14, 18, 36, 12, fill='accentFill', r=6)
    c.rect(34, 16, 16, 16, fill='paper', r=2 if not c.sketch else 0)


@thumb('SwitchIOS')
def _(c):
    c.rect(14, 14, 36, 20, fill='accentFill', r=10)
    c.circle(40, 24, 8.5, fill='paper')


@thumb('AlarmIcon')
def _(c):
    c.rect(14, 14, 28, 26, fill='fill', r=6)
    c.circle(42, 13, 8, color=None if not c.sketch else 'ink', fill='#e05050')
    c.text(42, 16.5, '3', 9, anchor='middle', color='#ffffff', bold=True)


@thumb('Top ActionBar')
def _(c):
    c.rect(2, 14, 60, 20, fill='fill2')
    c.poly([(10, 19), (6, 24), (10, 29)], closed=False)
    c.scribble(16, 24, 20, color='ink')
    for y in (19, 24, 29):
        c.circle(55, y, 1.2, color=None, fill='ink')


@thumb('Contexual ActionBar')
def _(c):
    c.rect(2, 14, 60, 20, fill='paper')
    c.poly([(7, 24), (10, 27.5), (15, 20)], closed=False, color='accent', width=1.6)
    c.line(19, 17, 19, 31, color='soft')
    for i in range(3):
        c.rect(30 + i * 10, 19, 6, 10, fill='fill', width=1)


@thumb('Control PopOver')
def _(c):
    c.rect(4, 12, 56, 18, color=None if not c.sketch else 'ink', fill='#333333', r=4)
    c.poly([(29, 30), (35, 30), (32, 35)], color=None, fill='#333333')
    for i in range(3):
        c.scribble(9 + i * 18, 21, 10, color='#ffffff')


@thumb('StatusBar(Android)', 'StatusBar(IOS)')
def _(c):
    c.rect(2, 18, 60, 12, color=None if not c.sketch else 'ink', fill='#333333')
    c.text(32, 27, '4:20', 7, anchor='middle', color='#ffffff')
    c.rect(50, 21.5, 8, 5, color='#ffffff', fill=None, width=1)


@thumb('NavigationBar')
def _(c):
    c.rect(2, 14, 60, 20, color=None if not c.sketch else 'ink', fill='#333333')
    c.poly([(16, 20), (11, 24), (16, 28)], color='#ffffff', fill=None, width=1.3)
    c.circle(32, 24, 4, color='#ffffff', width=1.3)
    c.rect(45, 20, 8, 8, color='#ffffff', width=1.3)


@thumb('Keyboard')
def _(c):
    c.rect(2, 8, 60, 32, fill='fill')
    for row in range(3):
        for k in range(8 - row):
            c.rect(5 + row * 3.5 + k * 7, 11 + row * 8, 5.5, 6, fill='paper', width=0.9 if c.sketch else 1)
    c.rect(18, 34, 28, 4.5, fill='paper', width=0.9 if c.sketch else 1)


@thumb('PointyButton')
def _(c):
    c.poly([(6, 24), (14, 14), (56, 14), (56, 34), (14, 34)], fill='fill')
    c.scribble(20, 24, 28, color='ink')


@thumb('TimePicker')
def _(c):
    c.rect(10, 4, 44, 40, fill='paper')
    c.rect(11, 19, 42, 10, color=None, fill='fill2')
    for i, y in enumerate((12, 24, 36)):
        c.text(24, y + 3, ('09', '10', '11')[i], 8, anchor='middle')
        c.text(40, y + 3, ('25', '30', '35')[i], 8, anchor='middle')


@thumb('TimePicker2')
def _(c):
    c.circle(32, 24, 18, fill='paper')
    c.line(32, 24, 32, 12)
    c.line(32, 24, 41, 28)
    c.circle(32, 24, 1.5, color=None, fill='ink')


@thumb('LetterNavigation')
def _(c):
    for i, ch in enumerate('ABCDEF'):
        c.text(32, 9 + i * 7, ch, 6.5, anchor='middle')


@thumb('Avatar(Mobile)')
def _(c):
    c.rect(14, 6, 36, 36, fill='fill')
    c.circle(32, 19, 6.5, fill='paper')
    c.path('M20,41 Q32,24 44,41', fill='paper')


@thumb('QuickContact')
def _(c):
    c.rect(14, 2, 36, 44, fill='paper')
    c.scribble(18, 8, 22, color='ink')
    for r in range(3):
        for k in range(3):
            c.circle(22 + k * 10, 17 + r * 9, 3.2, fill='fill', width=1)


@thumb('StickyNote')
def _(c):
    c.rect(12, 6, 40, 38, color='#c9a400' if not c.sketch else 'ink', fill='#f1c232' if not c.sketch else '#f5e6a0')
    c.rect(24, 3, 16, 6, color=None, fill='#cfcfcf')
    c.scribble(17, 20, 28, color='ink')
    c.scribble(17, 28, 22, color='ink')


@thumb('CallOut')
def _(c):
    c.circle(32, 22, 12, color=None if not c.sketch else 'ink', fill='#ffcc00' if not c.sketch else '#f5e6a0')
    c.poly([(28, 33), (32, 42), (36, 33)], color=None, fill='#ffcc00' if not c.sketch else '#f5e6a0')
    c.text(32, 26.5, '1', 12, anchor='middle', bold=True)


@thumb('HCurly')
def _(c):
    c.path('M6,30 Q6,24 12,24 L26,24 Q32,24 32,18 Q32,24 38,24 L52,24 Q58,24 58,30', width=1.6 if c.sketch else 1.2)


@thumb('VCurly')
def _(c):
    c.path('M36,4 Q30,4 30,10 L30,18 Q30,24 24,24 Q30,24 30,30 L30,38 Q30,44 36,44', width=1.6 if c.sketch else 1.2)


@thumb('Graffiti')
def _(c):
    c.path('M8,34 C14,8 22,40 28,20 S40,6 44,26 S54,38 58,14', width=2 if c.sketch else 1.5)


@thumb('RedX')
def _(c):
    c.line(12, 8, 52, 40, color='#d03030', width=3)
    c.line(52, 8, 12, 40, color='#d03030', width=3)


@thumb('ScratchOut')
def _(c):
    pts = []
    for i in range(9):
        pts.append((8 + i * 5.5, 10 if i % 2 == 0 else 38))
    c.poly(pts, closed=False, color='#d03030', width=2)


@thumb('QRCode')
def _(c):
    for (x, y) in ((14, 6), (38, 6), (14, 30)):
        c.rect(x, y, 12, 12, fill=None, width=1.5)
        c.rect(x + 3.5, y + 3.5, 5, 5, color=None, fill='ink')
    rnd = random.Random(7)
    for i in range(6):
        for k in range(6):
            if rnd.random() < 0.45 and not (i < 2 and k < 2):
                c.rect(30 + i * 3.3, 22 + k * 3.3, 3, 3, color=None, fill='ink')


@thumb('Calendar')
def _(c):
    calendar_icon(c, 16, 6, 32)


@thumb('VideoPlayer')
def _(c):
    c.rect(6, 4, 52, 40, fill='paper')
    c.rect(6, 36, 52, 8, fill='fill')
    c.poly([(28, 13), (38, 20), (28, 27)], color=None if not c.sketch else 'ink', fill='ink')


@thumb('Media_Control')
def _(c):
    c.rect(4, 14, 56, 20, fill='fill', r=4)
    c.poly([(13, 19), (13, 29), (7, 24)], color=None, fill='ink')
    c.poly([(27, 18), (27, 30), (37, 24)], color=None, fill='ink')
    c.poly([(51, 19), (51, 29), (57, 24)], color=None, fill='ink')


@thumb('ColumnChart')
def _(c):
    c.line(8, 6, 8, 42)
    c.line(8, 42, 58, 42)
    for i, hgt in enumerate((18, 28, 12, 32)):
        c.rect(13 + i * 11, 42 - hgt, 7, hgt, fill='accentFill' if i == 3 else 'fill2', width=1)


@thumb('BarChart')
def _(c):
    c.line(8, 6, 8, 42)
    c.line(8, 42, 58, 42)
    for i, wdt in enumerate((30, 44, 20)):
        c.rect(8, 10 + i * 10, wdt, 7, fill='accentFill' if i == 1 else 'fill2', width=1)


@thumb('LineChart')
def _(c):
    c.line(8, 6, 8, 42)
    c.line(8, 42, 58, 42)
    c.poly([(10, 36), (20, 24), (30, 30), (42, 14), (56, 20)], closed=False, color='accent', width=1.6)


@thumb('PieChart')
def _(c):
    c.circle(32, 24, 17, fill='fill2')
    c.path('M32,24 L32,7 A17,17 0 0 1 48.2,29.2 Z', color='ink', fill='accentFill')


@thumb('Map')
def _(c):
    c.rect(6, 4, 52, 40, fill='fill')
    c.path('M6,30 Q24,22 34,30 T58,24', color='paper', width=4)
    c.line(22, 4, 28, 44, color='paper', width=3)
    c.path('M40,12 a5,5 0 1 1 0.1,0 M40,17 L40,23', color='#d03030', fill=None, width=1.5)


@thumb('CoverFlow')
def _(c):
    c.poly([(4, 14), (16, 10), (16, 38), (4, 34)], fill='fill2')
    c.poly([(60, 14), (48, 10), (48, 38), (60, 34)], fill='fill2')
    c.rect(20, 6, 24, 36, fill='paper')
    c.line(20, 6, 44, 42, color='soft')
    c.line(44, 6, 20, 42, color='soft')


@thumb('FormattingToolbar')
def _(c):
    c.rect(2, 16, 60, 16, fill='fill')
    for i, ch in enumerate(('B', 'I', 'U', 'A')):
        c.text(9 + i * 14, 28, ch, 10, anchor='middle', bold=(ch == 'B'))


@thumb('EditToolbar')
def _(c):
    c.rect(2, 16, 60, 16, fill='fill')
    # cut, copy, paste, undo
    c.line(7, 20, 13, 28, width=1)
    c.line(13, 20, 7, 28, width=1)
    c.rect(19, 20, 6, 8, fill='paper', width=1)
    c.rect(21, 22, 6, 8, fill='paper', width=1)
    c.rect(33, 20, 7, 9, fill='paper', width=1)
    c.path('M46,26 Q50,19 56,24', width=1.2)
    c.poly([(45, 22), (46, 27), (50, 26)], closed=False, width=1)


@thumb('HelpButton')
def _(c):
    c.circle(32, 24, 12, fill='fill')
    c.text(32, 29, '?', 14, anchor='middle', bold=True)


@thumb('QuickToolbar')
def _(c):
    c.rect(2, 10, 60, 28, fill='fill')
    for i in range(4):
        c.rect(6 + i * 14.5, 14, 10, 10, fill='paper', width=1)
        c.scribble(6 + i * 14.5, 30, 10)


@thumb('SlidingDrawer')
def _(c):
    c.rect(4, 4, 56, 40, fill='fill')
    c.rect(4, 4, 26, 40, fill='paper')
    for i in range(4):
        c.scribble(8, 12 + i * 8, 16, color='ink')


@thumb('PopupPanel')
def _(c):
    c.rect(4, 4, 56, 40, fill='fill', width=1)
    c.rect(14, 12, 36, 26, fill='paper', r=3)
    c.scribble(19, 20, 22, color='ink')
    c.scribble(19, 28, 16)


@thumb('ImageCarousel')
def _(c):
    c.rect(6, 6, 52, 32, fill='paper')
    c.line(6, 6, 58, 38, color='soft')
    c.line(58, 6, 6, 38, color='soft')
    for i in range(3):
        c.circle(26 + i * 6, 43, 1.8, color=None if not c.sketch else 'ink', fill='accent' if i == 0 else 'fill2', width=0.8)


@thumb('ContentPanel')
def _(c):
    c.rect(6, 4, 52, 40, fill='paper')
    c.rect(10, 8, 20, 14, fill='fill', width=1)
    c.rect(34, 8, 20, 14, fill='fill', width=1)
    c.scribble(10, 30, 40)
    c.scribble(10, 37, 30)


@thumb('ScrollView')
def _(c):
    c.rect(6, 4, 52, 40, fill='paper')
    c.rect(50, 8, 4, 14, color=None, fill='soft', r=2)
    for i in range(4):
        c.scribble(11, 12 + i * 8, 32)


@thumb('Panel')
def _(c):
    c.rect(6, 6, 52, 36, fill='paper')
    c.rect(6, 6, 52, 9, fill='fill')
    c.scribble(10, 10.5, 18, color='ink')


# ---------------------------------------------------------------------------
# Look pictures of the kinds. The kinds recolour them (every pixel that is not fully
# transparent takes the new colour, keeping its alpha), so they are drawn in one colour
# and clear inside; each frame stays within its nine-slice border (the catalogue's
# insets), so that stretching keeps the corners and moves only the straight edges.
# ---------------------------------------------------------------------------
FRAME = '#000000'


def sketch_frame(c, inset, width=1.3):
    """A pencil frame inside a border of `inset` pixels: two uneven passes whose ends
    cross a little at the corners, held within the border."""
    w, h = c.w, c.h
    mid = inset / 2
    for p in range(2):
        d = []
        off = (0.15 if p == 0 else -0.15)
        for (x1, y1, x2, y2) in ((0.3, mid, w - 0.3, mid), (w - mid, 0.3, w - mid, h - 0.3),
                                 (w - 0.3, h - mid, 0.3, h - mid), (mid, h - 0.3, mid, 0.3)):
            bow = c.rnd.uniform(-0.25, 0.25)
            cx, cy = (x1 + x2) / 2 + (bow if x1 == x2 else 0), (y1 + y2) / 2 + (bow if y1 == y2 else 0)
            if x1 == x2:
                x1, x2 = x1 + off, x2 + off
            else:
                y1, y2 = y1 + off, y2 + off
            d.append(f'M{x1:.2f},{y1:.2f} Q{cx:.2f},{cy:.2f} {x2:.2f},{y2:.2f}')
        sw = width * (1.0 if p == 0 else 0.6)
        c.items.append(f'<path d="{" ".join(d)}" {c.stroke_attrs(FRAME, sw, 0.95 if p == 0 else 0.5)}/>')


def wire_frame(c, r=0):
    c.items.append(f'<rect x="0.5" y="0.5" width="{c.w - 1}" height="{c.h - 1}" rx="{r}" ry="{r}" '
                   f'fill="none" stroke="{FRAME}" stroke-width="1"/>')


def kind_pictures(look):
    base = f'components/{look["name"]}/'
    if look['name'] == 'sketch':
        # button.png: 40 x 22, centre (2, 2, 38, 20); Canvas.png: 189 x 130, centre (2, 2, 187, 128).
        picture(base + 'button', 40, 22, look, lambda c: sketch_frame(c, 2))
        picture(base + 'Canvas', 189, 130, look, lambda c: sketch_frame(c, 2))
    else:
        # button.png: 40 x 24, centre (3, 3, 37, 21); Canvas.png: 40 x 23, centre (1, 1, 39, 22).
        picture(base + 'button', 40, 24, look, lambda c: wire_frame(c, 2))
        picture(base + 'Canvas', 40, 23, look, lambda c: wire_frame(c))


# Tool tips, call-outs, check boxes and radio buttons.
#   tooltip.png     the bubble's outline, nine-sliced with its corners (sketch 40 x 40,
#                   radius 10, centre (13, 13, 27, 27); wireframe 20 x 20, radius 4, centre
#                   (6, 6, 14, 14)); clear inside: the kind fills it 2 (1) pixels inside.
#   tooltip_*_tip   the eight tips (sketch 16 x 12, sides 12 x 16; wireframe 17 x 10,
#                   sides 10 x 17). The kind fills each tip's outline (TIP_OUTLINES) in the
#                   bubble's colour; the stroke runs just outside that outline and leaves
#                   the base open, where the tip meets the bubble. The six other tips are
#                   the top-left and top ones mirrored and turned, as the kind's outlines.
#   callOut.png     the marker's ring (sketch 31 x 36, centre (17, 19, 19, 20); wireframe
#                   33 x 39, which the kind measures but never draws).
#   checkBox*, radioButton*  15 x 15, unchecked and checked, each also disabled (pale).
TIP_OUTLINES = {
    'sketch': {
        'lt': [(0, 12), (0, 11), (3, 11), (3, 10), (4, 10), (4, 9), (5, 9), (5, 6), (6, 6), (6, 5), (7, 5), (7, 6),
               (8, 6), (8, 7), (9, 7), (9, 8), (11, 8), (11, 9), (12, 9), (12, 10), (13, 10), (14, 10), (14, 11),
               (15, 11), (15, 12), (16, 12)],
        't': [(0, 11), (5, 11), (5, 10), (6, 10), (6, 9), (7, 9), (7, 6), (8, 6), (8, 7), (9, 7), (9, 9), (10, 9),
              (10, 10), (11, 10), (11, 11), (16, 11), (16, 12), (0, 12)],
        'size': (16, 12),
    },
    'wireframe': {
        'lt': [(4, 10), (4, 8), (3, 8), (3, 4), (5, 4), (5, 5), (7, 5), (7, 6), (8, 6), (8, 7), (10, 7), (10, 8),
               (11, 8), (11, 9), (13, 9), (13, 10)],
        't': [(0, 9), (3, 9), (3, 8), (5, 8), (5, 7), (6, 7), (6, 6), (7, 6), (7, 5), (8, 5), (8, 3), (9, 3), (9, 4),
              (10, 4), (10, 6), (11, 6), (11, 7), (12, 7), (12, 8), (14, 8), (14, 9), (17, 9), (17, 10), (0, 10)],
        'size': (17, 10),
    },
}


def _inside(pts, x, y):
    """Even-odd point test."""
    inside = False
    n = len(pts)
    for i in range(n):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def tip_stroke_runs(pts, w, h, off):
    """The outline of a right-angled polygon moved `off` pixels outwards, as open runs
    that leave out the edges lying on the picture's border (the base)."""
    n = len(pts)
    normals = []
    for i in range(n):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % n]
        length = math.hypot(x2 - x1, y2 - y1) or 1.0
        nx, ny = (y2 - y1) / length, -(x2 - x1) / length
        mx, my = (x1 + x2) / 2, (y1 + y2) / 2
        if _inside(pts, mx + nx * 0.01, my + ny * 0.01):
            nx, ny = -nx, -ny
        normals.append((nx, ny))
    moved = []
    for i in range(n):
        a, b = normals[i - 1], normals[i]
        x, y = pts[i]
        if abs(a[0] * b[0] + a[1] * b[1]) > 0.99:
            moved.append((x + a[0] * off, y + a[1] * off))
        else:
            moved.append((x + (a[0] + b[0]) * off, y + (a[1] + b[1]) * off))
    runs, run = [], []
    for i in range(n):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % n]
        on_border = (x1 == x2 and x1 in (0, w)) or (y1 == y2 and y1 in (0, h))
        if on_border:
            if len(run) > 1:
                runs.append(run)
            run = []
            continue
        if not run:
            run = [moved[i]]
        run.append(moved[(i + 1) % n])
    if len(run) > 1:
        runs.append(run)
    return runs


def tip_picture(c, pts, size, transform):
    sk = c.sketch
    w, h = size
    off, width = (0.65, 1.3) if sk else (0.5, 1.0)
    d = ' '.join('M' + ' L'.join(f'{x:.2f},{y:.2f}' for x, y in run) for run in tip_stroke_runs(pts, w, h, off))
    attrs = c.stroke_attrs('ink', width).replace('stroke-linecap="round"', 'stroke-linecap="butt"')
    if not sk:
        attrs = attrs.replace('stroke-linejoin="round"', 'stroke-linejoin="miter"')
    c.items.append(f'<g transform="{transform}"><path d="{d}" {attrs}/></g>')


def bubble_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    def body(c):
        if sk:
            # Two passes of a pencil round the rounded outline, 1 pixel in.
            for p in range(2):
                o = 0.12 if p == 0 else -0.12
                c.items.append(f'<rect x="{1 + o:.2f}" y="{1 - o:.2f}" width="38" height="38" rx="11" ry="11" '
                               f'{c.stroke_attrs("ink", 1.3 if p == 0 else 0.7, 0.95 if p == 0 else 0.5)}/>')
        else:
            c.items.append(f'<rect x="0.5" y="0.5" width="19" height="19" rx="4.5" ry="4.5" '
                           f'{c.stroke_attrs("ink", 1)}/>')

    picture(base + 'tooltip', 40 if sk else 20, 40 if sk else 20, look, body)
    outlines = TIP_OUTLINES[look['name']]
    w, h = outlines['size']
    tips = [
        ('lt', 'lt', w, h, 'matrix(1,0,0,1,0,0)'),
        ('t', 't', w, h, 'matrix(1,0,0,1,0,0)'),
        ('rt', 'lt', w, h, f'matrix(-1,0,0,1,{w},0)'),
        ('r', 't', h, w, f'matrix(0,1,-1,0,{h},0)'),
        ('rb', 'lt', w, h, f'matrix(-1,0,0,-1,{w},{h})'),
        ('b', 't', w, h, f'matrix(1,0,0,-1,0,{h})'),
        ('lb', 'lt', w, h, f'matrix(1,0,0,-1,0,{h})'),
        ('l', 't', h, w, f'matrix(0,-1,1,0,0,{w})'),
    ]
    for name, source, pw, ph, transform in tips:
        picture(base + f'tooltip_{name}_tip', pw, ph, look,
                lambda c, s=source, t=transform: tip_picture(c, outlines[s], (w, h), t))

    def call_out(c):
        if sk:
            for p in range(2):
                o = 0.15 if p == 0 else -0.2
                c.items.append(f'<ellipse cx="{15.5 + o:.2f}" cy="{17 - o:.2f}" rx="{13.6 - abs(o):.2f}" ry="{15.2:.2f}" '
                               f'{c.stroke_attrs("ink", 1.4 if p == 0 else 0.8, 0.95 if p == 0 else 0.5)}/>')
        else:
            c.items.append(f'<ellipse cx="16.5" cy="19.5" rx="16" ry="19" {c.stroke_attrs("ink", 1)}/>')

    picture(base + 'callOut', 31 if sk else 33, 36 if sk else 39, look, call_out)

    def check(checked, disabled):
        def draw(c):
            border = 'soft' if disabled else 'ink'
            if sk:
                c.pencil([(2, 2.3, 13, 1.8), (13, 1.8, 13.3, 13), (13.3, 13, 2.2, 13.2), (2.2, 13.2, 2, 2.3)],
                         border, 1.2)
                if checked:
                    c.pencil([(4, 7.5, 6.6, 10.8), (6.6, 10.8, 12.8, 3.2)], border, 1.6)
            else:
                fill = ('#b9e6ee' if disabled else 'accent') if checked else ('#f3f3f3' if disabled else 'paper')
                c.rect(1, 1, 13, 13, color=None if checked else border, fill=fill, r=2)
                if checked:
                    c.path('M4,7.6 L6.5,10.1 L11.2,4.9', color='paper', width=1.7)
        return draw

    def radio_picture(checked, disabled):
        def draw(c):
            border = 'soft' if disabled else 'ink'
            if sk:
                c.ellipse(7.5, 7.5, 5.8, 5.8, color=border, width=1.2)
                if checked:
                    c.circle(7.5, 7.5, 2.9, color=None, fill=border)
            else:
                ring = ('#a9dfe8' if disabled else 'accent') if checked else border
                c.circle(7.5, 7.5, 6.5, color=ring, fill='#f3f3f3' if disabled else 'paper')
                if checked:
                    c.circle(7.5, 7.5, 3.2, color=None, fill=ring)
        return draw

    for name, checked, disabled in (('Up', False, False), ('UpDisabled', False, True),
                                    ('Selected', True, False), ('SelectedDisabled', True, True)):
        picture(base + 'checkBox' + name, 15, 15, look, check(checked, disabled))
        picture(base + 'radioButton' + name, 15, 15, look, radio_picture(checked, disabled))


# Sliders, splitters and rules. Pictures the kinds recolour (knob, left line, rules) are
# drawn in one colour with alpha; the kind paints them in its colour.
#   black_point / android_progress_thumb  the knob, 26 x 26.
#   left_line, right_line                 the track left and right of the knob, 60 x 4.
#   volumeslider                          sketch 68 x 14 (fixed ends 60, 65), wireframe 70 x 18
#                                         (49, 65): a wedge rising to the right.
#   hsplitter / vsplitter                 the bar, 60 x 10 / 10 x 60, centre (4, 3, 56, 7) / (3, 4, 7, 56).
#   hsplitter_thumb / vsplitter_thumb     the grip, sketch 17 x 4 / 4 x 17, wireframe 12 x 2 / 2 x 12.
#   HRule / VRule                         sketch 60 x 5 / 5 x 60, wireframe 64 x 8 / 8 x 64: an even
#                                         line along the whole length, so that any slice joins.
def slider_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    def knob(c):
        if sk:
            c.circle(13, 13, 10.5, color='#000000', fill='#000000', width=1.4)
        else:
            c.items.append('<circle cx="13" cy="13" r="12" fill="#000000" fill-opacity="0.22"/>')
            c.items.append('<circle cx="13" cy="13" r="5.5" fill="#000000"/>')

    picture(base + ('black_point' if sk else 'android_progress_thumb'), 26, 26, look, knob)

    def track(color, opacity):
        def draw(c):
            c.items.append(f'<rect x="0" y="1" width="60" height="2" fill="{color}" fill-opacity="{opacity}"/>')
        return draw

    picture(base + 'left_line', 60, 4, look, track('#000000', 1))
    picture(base + 'right_line', 60, 4, look, track(look['ink'] if sk else look['soft'], 0.9 if sk else 1))

    def volume(c):
        # a wedge rising to the right: its middle (between the fixed ends) stretches as a
        # bar of full height, the right end closes it
        w, h = c.w, c.h
        c.poly([(1.5, h - 2.5), (w - 2.5, 2.5), (w - 2.5, h - 2.5)], color='ink',
               fill='fill2' if sk else 'accentFill', width=1.2 if sk else 1)

    picture(base + 'volumeslider', 68 if sk else 70, 14 if sk else 18, look, volume)

    def bar(vertical):
        def draw(c):
            if vertical:
                c.rect(2, 0, 6, 60, color='soft', fill='fill')
            else:
                c.rect(0, 2, 60, 6, color='soft', fill='fill')
        return draw

    picture(base + 'hsplitter', 60, 10, look, bar(False))
    picture(base + 'vsplitter', 10, 60, look, bar(True))

    def grip(vertical, w, h):
        def draw(c):
            if vertical:
                for x in ((0.5, 3.5) if sk else (1,)):
                    c.items.append(f'<rect x="{x - 0.5:.2f}" y="0" width="1" height="{h}" fill="{c.col("ink")}"/>')
            else:
                for y in ((0.5, 3.5) if sk else (1,)):
                    c.items.append(f'<rect x="0" y="{y - 0.5:.2f}" width="{w}" height="1" fill="{c.col("ink")}"/>')
        return draw

    gw, gh = (17, 4) if sk else (12, 2)
    picture(base + 'hsplitter_thumb', gw, gh, look, grip(False, gw, gh))
    picture(base + 'vsplitter_thumb', gh, gw, look, grip(True, gh, gw))

    def rule(vertical, w, h):
        def draw(c):
            thick = 2 if sk else 1
            if vertical:
                c.items.append(f'<rect x="{(w - thick) // 2}" y="0" width="{thick}" height="{h}" fill="#000000"/>')
            else:
                c.items.append(f'<rect x="0" y="{(h - thick) // 2}" width="{w}" height="{thick}" fill="#000000"/>')
        return draw

    rw, rh = (60, 5) if sk else (64, 8)
    picture(base + 'HRule', rw, rh, look, rule(False, rw, rh))
    picture(base + 'VRule', rh, rw, look, rule(True, rh, rw))
# The group box's neighbours: pictures drawn whole or nine-sliced by their kinds, and the
# placeholders and annotation marks that the base stretches whole over the component.
#   colorPicker     24 x 24, centre (4, 4, 16, 16): a frame with a drop mark in its lower
#                   right corner, where the kind cuts the swatch (sketch 3 px in, cut 4;
#                   wireframe 2 px in, cut 6); clear inside.
#   calendar        180 x 150: a month, stretched whole.
#   videoplayer     sketch 295 x 195, centre (145, 3, 147, 162); wireframe 295 x 197, centre
#                   (146, 2, 148, 166): the frame (2 px at the sides) and the control bar
#                   below; the columns of the centre are plain, so that stretching them
#                   only lengthens the edges and the progress track; clear inside, where
#                   the kind fills the screen white.
#   QRCode 120 x 120, webcam 200 x 180 (a portrait), media_control 108 x 34,
#   pieChart 180 x 180, redx 120 x 120 (red), scratchOut 265 x 132 (red),
#   helpButton 14 x 15: at the kinds' size at creation.
RED = '#d93025'


def placeholder_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    def color_picker(c):
        if sk:
            c.rect(1.5, 1.5, 21, 21, color='ink', width=1.2)
            c.poly([(22.3, 18.6), (22.3, 22.3), (18.6, 22.3)], color=None, fill='ink')
        else:
            c.rect(0, 0, 24, 24, color='soft')
            c.poly([(23, 17.5), (23, 23), (17.5, 23)], color=None, fill='ink')

    picture(base + 'colorPicker', 24, 24, look, color_picker)

    def calendar(c):
        c.rect(1, 1, 178, 148, fill='paper', width=1.4 if sk else 1)
        c.rect(1, 1, 178, 24, color='ink' if sk else None, fill='fill2', width=1.1)
        c.text(90, 17.5, 'March 2026', 11, bold=True, anchor='middle')
        c.poly([(14, 8.5), (10, 13), (14, 17.5)], closed=False, width=1.4 if sk else 1.2)
        c.poly([(166, 8.5), (170, 13), (166, 17.5)], closed=False, width=1.4 if sk else 1.2)
        col = (178 - 6) / 7
        for i, d in enumerate('SMTWTFS'):
            c.text(4 + col * (i + 0.5), 38, d, 8, color='soft' if not sk else 'ink', anchor='middle', bold=True)
        c.line(6, 43, 174, 43, color='soft', width=1 if not sk else 0.9)
        # March 2026 begins on a Sunday; the 14th is the chosen day.
        for day in range(1, 32):
            row, k = (day - 1) // 7, (day - 1) % 7
            x, y = 4 + col * (k + 0.5), 58 + row * 20
            if day == 14:
                c.circle(x, y - 3.2, 8.5, color='ink' if sk else None, fill='accentFill', width=1.1)
            c.text(x, y, str(day), 9, color='paper' if (day == 14 and not sk) else 'ink', anchor='middle')

    picture(base + 'calendar', 180, 150, look, calendar)

    def video_player(c):
        w, h = c.w, c.h
        bar = 162 if sk else 166
        mid = (bar + h) // 2
        ink = c.col('ink')

        def solid(x, y, rw, rh, color):
            c.items.append(f'<rect x="{x}" y="{y}" width="{rw}" height="{rh}" fill="{color}"/>')

        # The frame, the bar and the track are whole opaque pixels: the pieces overlap by
        # a pixel where they meet, and a pixel drawn twice must not darken.
        solid(2, bar, w - 4, h - bar - 2, c.col('fill' if sk else 'fill2'))
        solid(0, 0, w, 2, ink)
        solid(0, h - 2, w, 2, ink)
        solid(0, 0, 2, h, ink)
        solid(w - 2, 0, 2, h, ink)
        solid(2, bar, w - 4, 1, ink if sk else c.col('soft'))
        # play, played time, the track with its knob, length, volume and full screen
        c.poly([(14, mid - 7), (26, mid), (14, mid + 7)], color='ink' if sk else None, fill='ink', width=1.1)
        c.text(34, mid + 3.5, '0:42', 9)
        track_l, track_r, knob = 64, w - 82, 104
        solid(knob, mid - 1, track_r - knob, 2, c.col('soft'))
        if sk:
            c.line(track_l, mid, knob, mid, width=2.4)
        else:
            solid(track_l, mid - 1, knob - track_l, 2, c.col('accent'))
        c.circle(knob, mid, 4.5, color='ink' if sk else None, fill='paper' if sk else 'accent', width=1.2)
        c.text(w - 76, mid + 3.5, '3:05', 9)
        vx = w - 44
        c.poly([(vx, mid - 2.5), (vx + 3, mid - 2.5), (vx + 7, mid - 6), (vx + 7, mid + 6), (vx + 3, mid + 2.5),
                (vx, mid + 2.5)], color='ink' if sk else None, fill='ink', width=1)
        c.path(f'M{vx + 10},{mid - 3.5} Q{vx + 13},{mid} {vx + 10},{mid + 3.5}', width=1.2)
        fx, fy = w - 22, mid - 6
        for (x1, y1, dx, dy) in ((fx, fy, 1, 1), (fx + 12, fy, -1, 1), (fx, fy + 12, 1, -1), (fx + 12, fy + 12, -1, -1)):
            c.poly([(x1 + dx * 4, y1), (x1, y1), (x1, y1 + dy * 4)], closed=False, width=1.3 if sk else 1.2)

    picture(base + 'videoplayer', 295, 195 if sk else 197, look, video_player)

    def qr_code(c):
        n, m = 25, 4.4
        x0 = (c.w - n * m) / 2
        rnd = random.Random(25)
        dark = [[False] * n for _ in range(n)]
        for i in range(n):
            for k in range(n):
                dark[i][k] = rnd.random() < 0.48
        for i in range(n):
            dark[6][i] = dark[i][6] = i % 2 == 0

        def finder(r0, c0):
            for i in range(-1, 8):
                for k in range(-1, 8):
                    r, q = r0 + i, c0 + k
                    if 0 <= r < n and 0 <= q < n:
                        ring = max(abs(i - 3), abs(k - 3))
                        dark[r][q] = ring in (0, 1, 3)

        finder(0, 0)
        finder(0, n - 7)
        finder(n - 7, 0)
        if sk:
            c.rect(1, 1, c.w - 2, c.h - 2, color='soft', fill='paper', width=1)
        for i in range(n):
            for k in range(n):
                if dark[i][k]:
                    jx, jy = (c.j(0.35), c.j(0.35)) if sk else (0, 0)
                    c.items.append(f'<rect x="{x0 + k * m + jx:.2f}" y="{x0 + i * m + jy:.2f}" width="{m + 0.15:.2f}" '
                                   f'height="{m + 0.15:.2f}" fill="{c.col("ink")}"'
                                   + (' fill-opacity="0.88"' if sk else '') + '/>')

    picture(base + 'QRCode', 120, 120, look, qr_code)

    def webcam(c):
        c.rect(1, 1, c.w - 2, c.h - 2, fill='fill', width=1.4 if sk else 1)
        figure = 'fill2' if sk else 'soft'
        c.path('M40,178.5 C40,134 66,120 100,120 C134,120 160,134 160,178.5 Z',
               color='ink' if sk else None, fill=figure, width=1.3)
        c.circle(100, 78, 33, color='ink' if sk else None, fill=figure, width=1.3)

    picture(base + 'webcam', 200, 180, look, webcam)

    def media_control(c):
        c.rect(1, 1, 106, 32, fill='fill', r=7 if sk else 5, width=1.3 if sk else 1)
        y = 17
        outline = 'ink' if sk else None
        for x in (22, 14):
            c.poly([(x, y - 5), (x, y + 5), (x - 7, y)], color=outline, fill='ink', width=0.9)
        for x in (86, 94):
            c.poly([(x, y - 5), (x, y + 5), (x + 7, y)], color=outline, fill='ink', width=0.9)
        c.circle(54, y, 11, color='ink' if sk else None, fill='paper' if sk else 'accent', width=1.2)
        c.poly([(50.5, y - 6), (50.5, y + 6), (60, y)], color=outline, fill='ink' if sk else 'paper', width=0.9)

    picture(base + 'media_control', 108, 34, look, media_control)

    def pie_chart(c):
        cx, cy, r = 90, 90, 84
        fills = ('#5a5a5a', '#a3a3a3', '#d2d2d2', '#f4f4f4') if sk else ('#41c7db', '#8fdde9', '#cfcfcf', '#f3f3f3')
        shares = (0.38, 0.24, 0.22, 0.16)
        a = -90.0
        for share, fill in zip(shares, fills):
            b = a + share * 360
            steps = max(2, int(share * 48))
            pts = [(cx, cy)] + [(cx + r * math.cos(math.radians(a + (b - a) * t / steps)),
                                 cy + r * math.sin(math.radians(a + (b - a) * t / steps))) for t in range(steps + 1)]
            c.poly(pts, color='ink' if sk else '#ffffff', fill=fill, width=1.3 if sk else 1.5)
            a = b
        if not sk:
            c.circle(cx, cy, r, color='soft', fill=None)

    picture(base + 'pieChart', 180, 180, look, pie_chart)

    def red_x(c):
        if sk:
            c.pencil([(8, 8, 112, 112)], RED, 4.5)
            c.pencil([(112, 8, 8, 112)], RED, 4.5)
        else:
            for (x1, y1, x2, y2) in ((8, 8, 112, 112), (112, 8, 8, 112)):
                c.items.append(f'<path d="M{x1},{y1} L{x2},{y2}" fill="none" stroke="{RED}" stroke-width="5" '
                               f'stroke-linecap="round"/>')

    picture(base + 'redx', 120, 120, look, red_x)

    def scratch_out(c):
        rnd = random.Random(132)
        pts = []
        x = 10.0
        top = True
        while x < c.w - 12:
            if sk:
                # a hurried hand: strokes of uneven reach, leaning right on the way up
                y = rnd.uniform(6, 26) if top else c.h - rnd.uniform(6, 26)
                pts.append((x + (rnd.uniform(4, 9) if top else 0), y))
                x += rnd.uniform(7, 14)
            else:
                pts.append((x, 12 if top else c.h - 12))
                x += 12
            top = not top
        if sk:
            c.pencil([(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]) for i in range(len(pts) - 1)], RED, 3)
        else:
            ptxt = ' '.join(f'{px:.2f},{py:.2f}' for px, py in pts)
            c.items.append(f'<polyline points="{ptxt}" fill="none" stroke="{RED}" stroke-width="3.5" '
                           f'stroke-linejoin="round" stroke-linecap="round"/>')

    picture(base + 'scratchOut', 265, 132, look, scratch_out)

    def help_button(c):
        if sk:
            c.circle(7, 7.5, 6, color='ink', fill='fill', width=1.1)
            mark = c.col('ink')
        else:
            c.circle(7, 7.5, 6.5, color=None, fill='accent')
            mark = '#ffffff'
        c.items.append(f'<path d="M5,6 A2,2 0 1 1 7.9,7.5 C7.3,7.8 7,8.2 7,8.9 L7,9.3" fill="none" stroke="{mark}" '
                       f'stroke-width="1.4" stroke-linecap="round"/>')
        c.items.append(f'<circle cx="7" cy="11.3" r="0.9" fill="{mark}"/>')

    picture(base + 'helpButton', 14, 15, look, help_button)
# ---------------------------------------------------------------------------
# Tab bars.
#   tab.png, tab_fill.png, tab_selected.png   40 x 18, centre (10, 5, 30, 13): a folder tab
#       with a straight left side and a rounded top-left corner; its right side leans out
#       and ends in a small foot on the panel. Both ends lie within the 10 pixels by which
#       neighbouring tabs overlap, and the right side keeps clear of the next tab's
#       caption, which starts 6 pixels into that tab. The normal tab is light grey inside;
#       the fill is the inside alone, in one colour (the kind recolours it); the selected
#       outline is open at the bottom, towards the panel. Drawn in the panel frame's
#       colour ("Canvas.png").
#   tab_up*.png   the same, flipped top to bottom, for tabs below the panel.
#   vtab*.png     40 x 25, for the fixed slices (5, 3, 38, 22) and (5, 3, 35, 22): a tab on
#       the left with its corners rounded within 5 pixels on the left, open on the right
#       (the panel's edge closes it); vtab_right*.png the mirror image; vtab_fill.png the
#       light inside of a tab that is not selected, stretched whole over the tab.
# ---------------------------------------------------------------------------
def tab_outline(sk, closed):
    """The tab's outline: left side up, over the top, down the right side to its foot."""
    o = 0.5 if sk else 0.0  # the pencil is wider: keep it off the edges
    d = (f'M{0.5 + o:.2f},18 L{0.5 + o:.2f},{4.5 + o:.2f} Q{0.5 + o:.2f},{0.5 + o:.2f} {4.5 + o:.2f},{0.5 + o:.2f} '
         f'L26.5,{0.5 + o:.2f} Q{30 - o:.2f},{0.5 + o:.2f} {30.8 - o:.2f},{3.5 + o:.2f} L{32.4 - o:.2f},10 '
         f'Q{33.6 - o:.2f},{17.2 - o:.2f} {38.5 - o:.2f},{17.5 - o:.2f}')
    if closed:
        d += f' L{38.5 - o:.2f},18 Z'
    return d


def tab_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    def flipped(draw):
        def go(c):
            draw(c)
            c.items = ['<g transform="matrix(1,0,0,-1,0,18)">'] + c.items + ['</g>']
        return go

    def outline(c):
        if sk:
            for p in range(2):
                dx, dy = (0.12, -0.1) if p == 0 else (-0.15, 0.12)
                c.items.append(f'<path d="{tab_outline(True, False)}" transform="translate({dx:.2f},{dy:.2f})" '
                               f'{c.stroke_attrs(FRAME, 1.3 if p == 0 else 0.7, 0.95 if p == 0 else 0.5)}/>')
        else:
            c.items.append(f'<path d="{tab_outline(False, False)}" {c.stroke_attrs(FRAME, 1)}/>')

    def inside(color):
        def draw(c):
            c.items.append(f'<path d="{tab_outline(sk, True)}" fill="{c.col(color)}" stroke="none"/>')
        return draw

    def normal(c):
        inside('fill2' if not sk else 'fill')(c)
        outline(c)

    for suffix, draw in (('', normal), ('_fill', inside(FRAME)), ('_selected', outline)):
        picture(base + 'tab' + suffix, 40, 18, look, draw)
        picture(base + 'tab_up' + suffix, 40, 18, look, flipped(draw))

    def vtab(c):
        # Open on the right: the panel's edge is the tab's fourth side.
        if sk:
            d = 'M40,1.2 L4.8,1.2 Q1.3,1.2 1.3,4.6 L1.3,20.4 Q1.3,23.8 4.8,23.8 L40,23.8'
            for p in range(2):
                dx, dy = (0.1, -0.12) if p == 0 else (-0.12, 0.1)
                c.items.append(f'<path d="{d}" transform="translate({dx:.2f},{dy:.2f})" '
                               f'{c.stroke_attrs("ink", 1.3 if p == 0 else 0.7, 0.95 if p == 0 else 0.5)}/>')
        else:
            attrs = c.stroke_attrs('ink', 1).replace('stroke-linecap="round"', 'stroke-linecap="butt"')
            c.items.append(f'<path d="M40,0.5 L3.5,0.5 Q0.5,0.5 0.5,3.5 L0.5,21.5 Q0.5,24.5 3.5,24.5 L40,24.5" {attrs}/>')

    def mirrored(draw):
        def go(c):
            draw(c)
            c.items = ['<g transform="matrix(-1,0,0,1,40,0)">'] + c.items + ['</g>']
        return go

    def vtab_fill(c):
        c.items.append(f'<rect x="0.5" y="0.5" width="39" height="24" rx="2.5" ry="2.5" '
                       f'fill="{c.col("fill2" if not sk else "fill")}" stroke="none"/>')

    picture(base + 'vtab', 40, 25, look, vtab)
    picture(base + 'vtab_selected', 40, 25, look, vtab)
    picture(base + 'vtab_right', 40, 25, look, mirrored(vtab))
    picture(base + 'vtab_right_selected', 40, 25, look, mirrored(vtab))
    picture(base + 'vtab_fill', 40, 25, look, vtab_fill)


# ---------------------------------------------------------------------------
# Button bar, in one colour (the kind recolours it to its border colour).
#   buttonBarLeftUp.png, buttonBarMiddleUp.png, buttonBarRightUp.png   30 x 24, centre
#       (8, 6, 22, 18): the first, middle and last segment. The outer corners are round
#       within the corner pieces; the left segment is closed on the right too, so that a
#       bar of one caption, which shows the left segment alone, is closed. The middle and
#       right segments leave their left side to the separator.
#   buttonBarSeparatorUp.png   2 x 24: the line between two segments, in its left column,
#       where the left segment's own right side lies.
# ---------------------------------------------------------------------------
def button_bar_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'
    r = 4 if sk else 3
    # the lines' positions: pencil strokes keep off the picture's edges
    t, b = (1.2, 22.8) if sk else (0.5, 23.5)
    lx, rx = (1.2, 28.8) if sk else (0.5, 29.5)

    def stroke(c, d):
        if sk:
            for p in range(2):
                dx, dy = (0.1, -0.12) if p == 0 else (-0.12, 0.1)
                c.items.append(f'<path d="{d}" transform="translate({dx:.2f},{dy:.2f})" '
                               f'{c.stroke_attrs(FRAME, 1.3 if p == 0 else 0.7, 0.95 if p == 0 else 0.5)}/>')
        else:
            attrs = c.stroke_attrs(FRAME, 1).replace('stroke-linecap="round"', 'stroke-linecap="butt"')
            c.items.append(f'<path d="{d}" {attrs}/>')

    left = (f'M30,{t} L{lx + r},{t} Q{lx},{t} {lx},{t + r} L{lx},{b - r} Q{lx},{b} {lx + r},{b} L30,{b} '
            f'M{rx},{t} L{rx},{b}')
    middle = f'M0,{t} L30,{t} M0,{b} L30,{b}'
    right = f'M0,{t} L{rx - r},{t} Q{rx},{t} {rx},{t + r} L{rx},{b - r} Q{rx},{b} {rx - r},{b} L0,{b}'
    picture(base + 'buttonBarLeftUp', 30, 24, look, lambda c: stroke(c, left))
    picture(base + 'buttonBarMiddleUp', 30, 24, look, lambda c: stroke(c, middle))
    picture(base + 'buttonBarRightUp', 30, 24, look, lambda c: stroke(c, right))
    sx = 0.7 if sk else 0.5
    picture(base + 'buttonBarSeparatorUp', 2, 24, look, lambda c: stroke(c, f'M{sx},0 L{sx},24'))


# ---------------------------------------------------------------------------
# The progress bar's stripe: "progressThumb.png" 16 x 20, slanted bands whose
# period is the tile's width, so that tiles side by side join without a seam.
# ---------------------------------------------------------------------------
def bar_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'
    color = look['soft'] if sk else look['accent']

    def stripe(c):
        w, h = c.w, c.h
        band = 7
        for shift in (-w, 0, w):
            pts = [(shift, h), (shift + band, h), (shift + band + 10, 0), (shift + 10, 0)]
            ptxt = ' '.join(f'{x:.2f},{y:.2f}' for x, y in pts)
            c.items.append(f'<polygon points="{ptxt}" fill="{color}"/>')

    picture(base + 'progressThumb', 16, 20, look, stripe)


# ---------------------------------------------------------------------------
# Braces, the sticky note's strip and the map.
#   hcurly.png 180 x 15, vcurly.png 15 x 180: a brace in black (the kind recolours it),
#       its ends towards the edge it runs along, its point towards the note.
#   stickyNoteTab.png 50 x 16: a strip of translucent tape with torn short ends.
#   map.png 200 x 180: a street map drawn whole over the component (no insets).
# ---------------------------------------------------------------------------
def note_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    def brace(vertical):
        def draw(c):
            n = c.h if vertical else c.w
            m = n / 2
            # along the brace (a) and across it (b): ends at b 1, the bar at b 7, the point at b 14
            pts = [(1, 1.5), (7, 7.5), (m - 6, 7.5), (m, 13.5), (m + 6, 7.5), (n - 7, 7.5), (n - 1, 1.5)]
            d = (f'M{pts[0][0]:.2f},{pts[0][1]:.2f} Q{pts[0][0]:.2f},{pts[1][1]:.2f} {pts[1][0]:.2f},{pts[1][1]:.2f} '
                 f'L{pts[2][0]:.2f},{pts[2][1]:.2f} Q{m:.2f},{pts[2][1]:.2f} {pts[3][0]:.2f},{pts[3][1]:.2f} '
                 f'Q{m:.2f},{pts[4][1]:.2f} {pts[4][0]:.2f},{pts[4][1]:.2f} L{pts[5][0]:.2f},{pts[5][1]:.2f} '
                 f'Q{pts[6][0]:.2f},{pts[5][1]:.2f} {pts[6][0]:.2f},{pts[6][1]:.2f}')
            if vertical:
                # swap the axes: x <- b, y <- a
                import re
                d = re.sub(r'(-?\d+\.\d+),(-?\d+\.\d+)', lambda mt: f'{mt.group(2)},{mt.group(1)}', d)
            c.items.append(f'<path d="{d}" fill="none" stroke="#000000" stroke-width="{1.7 if sk else 1.2}" '
                           f'stroke-linecap="round" stroke-linejoin="round"/>')
            if sk:
                # a second, lighter pencil pass a little off the first
                c.items.append(f'<path d="{d}" transform="translate({0.4 if vertical else 0.3},{0.3 if vertical else 0.4})" '
                               f'fill="none" stroke="#000000" stroke-opacity="0.45" stroke-width="0.8" '
                               f'stroke-linecap="round" stroke-linejoin="round"/>')
        return draw

    picture(base + 'hcurly', 180, 15, look, brace(False))
    picture(base + 'vcurly', 15, 180, look, brace(True))

    def tape(c):
        w, h = c.w, c.h
        # torn short ends: small zigzags
        left = [(2 + (1.6 if i % 2 else 0), i * h / 6) for i in range(7)]
        right = [(w - 2 - (1.6 if i % 2 else 0), h - i * h / 6) for i in range(7)]
        pts = ' '.join(f'{x:.2f},{y:.2f}' for x, y in left + right)
        fill = '#efe6c8' if sk else '#e8f7fa'
        c.items.append(f'<polygon points="{pts}" fill="{fill}" fill-opacity="0.72" '
                       f'stroke="{c.col("soft")}" stroke-opacity="0.6" stroke-width="0.8"/>')

    picture(base + 'stickyNoteTab', 50, 16, look, tape)

    def street_map(c):
        w, h = c.w, c.h
        ground = '#f1f1ee' if sk else '#f4f6f4'
        block = '#dedede' if sk else '#e6e9ec'
        park = '#cfcfcf' if sk else '#d7eedc'
        water = '#bdbdbd' if sk else '#bfe6ee'
        road_edge = c.col('soft')
        c.items.append(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{ground}"/>')
        # blocks between the streets
        for (x, y, bw, bh) in ((8, 8, 50, 38), (74, 8, 60, 38), (150, 8, 42, 38), (8, 62, 50, 46),
                               (150, 62, 42, 46), (8, 124, 50, 48), (74, 124, 60, 48), (150, 124, 42, 48)):
            c.items.append(f'<rect x="{x}" y="{y}" width="{bw}" height="{bh}" rx="2" fill="{block}"/>')
        # a park in the middle block
        c.items.append(f'<rect x="74" y="62" width="60" height="46" rx="4" fill="{park}"/>')
        # a river crossing the lower left corner
        c.items.append(f'<path d="M0,150 C30,136 52,168 86,156 C120,144 150,170 200,160 L200,172 '
                       f'C150,182 120,156 86,168 C52,180 30,148 0,162 Z" fill="{water}"/>')
        # streets: two across, two down, one diagonal avenue
        for d, width in (('M0,54 L200,54', 8), ('M0,116 L200,116', 8), ('M66,0 L66,180', 8),
                         ('M142,0 L142,180', 8), ('M0,10 L200,170', 6)):
            c.items.append(f'<path d="{d}" stroke="{road_edge}" stroke-width="{width + 2}" fill="none"/>')
            c.items.append(f'<path d="{d}" stroke="#ffffff" stroke-width="{width}" fill="none"/>')
        if sk:
            # pencil outlines of the main streets
            for y in (49, 59, 111, 121):
                c.line(0, y, w, y, color='soft', width=0.9)
        # the pin
        pin = c.col('ink') if sk else '#e0533d'
        c.items.append(f'<path d="M104,84 C96,72 92,66 92,60 A12,12 0 1 1 116,60 C116,66 112,72 104,84 Z" '
                       f'fill="{pin}" stroke="#ffffff" stroke-width="1.2"/>')
        c.items.append(f'<circle cx="104" cy="60" r="4.5" fill="#ffffff"/>')

    picture(base + 'map', 200, 180, look, street_map)


def thumbnails(look, ids):
    for kid in ids:
        fn = T.get(kid)
        if fn is None:
            sys.exit(f'no thumbnail drawing for "{kid}"')
        picture(f'thumbs/{look["name"]}/{kid.lower()}', TW, TH, look, fn)


def catalogue_ids():
    """The kind ids of the catalogue, in its order."""
    import json
    import re
    with open(os.path.join(RES, 'comsModel.json'), encoding='utf-8-sig') as f:
        text = f.read()
    text = re.sub(r',(\s*[\]}])', r'\1', text)  # the catalogue allows trailing commas
    return [m['ID'] for m in json.loads(text)['comModels']]


# ---------------------------------------------------------------------------
# The picture kinds' own pictures: the cover-flow strip and the icon's placeholder.
# The strip is drawn whole (never recoloured); its front cover lies exactly on the
# catalogue's insets, which the kind reads as the cover's corners, not as slices.
# ---------------------------------------------------------------------------
COVER_FLOW_FRONT = {'sketch': (285, 52, 653, 341), 'wireframe': (310, 45, 683, 337)}


def cover_flow(c):
    sk = c.sketch
    left, top, right, bottom = COVER_FLOW_FRONT[c.look['name']]
    fh = bottom - top
    mid = (top + bottom) / 2
    tint = c.col('fill2')
    c.items.append('<defs><linearGradient id="refl" x1="0" y1="0" x2="0" y2="1">'
                   f'<stop offset="0" stop-color="{tint}" stop-opacity="{0.75 if sk else 0.6}"/>'
                   f'<stop offset="1" stop-color="{tint}" stop-opacity="0"/></linearGradient></defs>')

    def reflection(pts):
        ptxt = ' '.join(f'{x:.2f},{y:.2f}' for x, y in pts)
        c.items.append(f'<polygon points="{ptxt}" fill="url(#refl)" stroke="none"/>')

    def cover(near_x, far_x, near_h, far_h):
        """A cover turned away from the viewer: its near edge tall, its far edge short."""
        nt, nb = mid - near_h / 2, mid + near_h / 2
        ft, fb = mid - far_h / 2, mid + far_h / 2
        drop = c.h - bottom
        reflection([(near_x, nb + 1), (far_x, fb + 1), (far_x, fb + 1 + drop * far_h / near_h * 0.8),
                    (near_x, nb + 1 + drop * 0.8)])
        pts = [(far_x, ft), (near_x, nt), (near_x, nb), (far_x, fb)]
        c.poly(pts, color='ink', fill='fill', width=1.5 if sk else 1)
        inset = 6
        c.line(far_x + (inset if far_x < near_x else -inset), ft + 5, near_x - (inset if far_x < near_x else -inset), nb - 5,
               color='soft', width=1.1 if sk else 1)
        c.line(far_x + (inset if far_x < near_x else -inset), fb - 5, near_x - (inset if far_x < near_x else -inset), nt + 5,
               color='soft', width=1.1 if sk else 1)

    # Three covers on each side, the farthest first so that nearer ones overlap them.
    for side in (-1, 1):
        start = left - 14 if side < 0 else right + 14
        room = (left - 14 - 12) if side < 0 else (c.w - right - 14 - 12)
        step = room / 3.2
        for k in (2, 1, 0):
            near = start + side * k * step
            far = near + side * step * 1.12
            near_h = fh * (0.86 - 0.1 * k)
            cover(near, far, near_h, near_h * 0.74)

    # The front cover, straight on, with its reflection on the floor.
    reflection([(left, bottom + 1), (right, bottom + 1), (right, c.h), (left, c.h)])
    c.rect(left, top, right - left, bottom - top, color='ink', fill='paper', width=1.8 if sk else 1)
    c.line(left + 8, top + 8, right - 8, bottom - 8, color='soft', width=1.2 if sk else 1)
    c.line(right - 8, top + 8, left + 8, bottom - 8, color='soft', width=1.2 if sk else 1)


def icon_placeholder(c):
    """A star in a light round badge: an icon still to be chosen."""
    c.circle(24, 24, 21, color='soft', fill='fill', width=1.4 if c.sketch else 1)
    pts = []
    for k in range(10):
        a = math.radians(-90 + k * 36)
        r = 15 if k % 2 == 0 else 6.5
        pts.append((24 + r * math.cos(a), 25 + r * math.sin(a)))
    c.poly(pts, color='ink', fill='fill2', width=1.5 if c.sketch else 1)


def picture_kind_pictures(look):
    base = f'components/{look["name"]}/'
    picture(base + 'coverFlow', 992, 404, look, cover_flow)
    picture(base + 'icon', 48, 48, look, icon_placeholder)


# ---------------------------------------------------------------------------
# Combo box, input boxes and icon kinds. The pictures the kinds recolour are drawn in
# one colour (ink) whose alpha carries the shape: "DownTriangle" (9 x 5), "Search"
# (16 x 16), the icon button's outlines "Circle", "rectangleUp" and "roundRectangle"
# (48 x 48, stretched over the button, so their strokes are thick), its stand-by icon
# "gt" (48 x 48) and the icon label's frame and stand-by icon "Empty" (64 x 64). The
# stepper's arrows "numeric" (9 x 14) and the calendar "Calendar_" (64 x 64) are drawn
# whole in their own colours.
# ---------------------------------------------------------------------------
def input_kind_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    def triangle(c):
        c.items.append('<polygon points="0.5,0.5 8.5,0.5 4.5,4.6" fill="#000000"'
                       + (' stroke="#000000" stroke-width="0.6" stroke-linejoin="round"' if sk else '') + '/>')

    def magnifier(c):
        w = 2.0 if sk else 1.8
        if sk:
            c.ellipse(6.6, 6.6, 4.6, 4.6, color=FRAME, width=w)
            c.pencil([(10.1, 10.1, 14.6, 14.6)], FRAME, 2.4)
        else:
            c.items.append(f'<circle cx="6.5" cy="6.5" r="4.6" fill="none" stroke="{FRAME}" stroke-width="{w}"/>')
            c.items.append(f'<path d="M10,10 L14.5,14.5" stroke="{FRAME}" stroke-width="2.2" stroke-linecap="round"/>')

    def arrows(c):
        ink = '#555555' if sk else '#6a6a6a'
        c.items.append(f'<polygon points="0.5,5.5 4.5,1 8.5,5.5" fill="{ink}"/>')
        c.items.append(f'<polygon points="0.5,8.5 4.5,13 8.5,8.5" fill="{ink}"/>')

    def calendar(c):
        ink, band = ('#3a3a3a', '#9a9a9a') if sk else ('#5c5c5c', '#41c7db')
        c.rect(6, 10, 52, 48, color=ink, fill='paper', r=4 if not sk else 0, width=2.2 if sk else 2)
        c.items.append(f'<path d="M8,12 L56,12 L56,24 L8,24 Z" fill="{band}" fill-opacity="{0.55 if sk else 1}"/>')
        for x in (20, 44):
            c.items.append(f'<rect x="{x - 2}" y="4" width="4" height="12" rx="2" fill="{ink}"/>')
        for row in range(3):
            for col in range(4):
                x, y = 13 + col * 11, 30 + row * 8.5
                chosen = row == 1 and col == 2
                c.items.append(f'<rect x="{x - 1:.1f}" y="{y - 1:.1f}" width="{8 if chosen else 6}" height="{7 if chosen else 5}" '
                               f'rx="1" fill="{band if chosen else ink}" fill-opacity="{1 if chosen else 0.75}"/>')

    def outline(kind):
        def draw(c):
            w = 3.2 if sk else 2
            if kind == 'circle':
                if sk:
                    c.ellipse(24, 24, 21.5, 21.5, color=FRAME, width=w)
                else:
                    c.items.append(f'<circle cx="24" cy="24" r="23" fill="none" stroke="{FRAME}" stroke-width="{w}"/>')
            elif sk:
                c.rect(2.5, 2.5, 43, 43, color=FRAME, r=12 if kind == 'round' else 0, width=w)
            else:
                r = 8 if kind == 'round' else 0
                c.items.append(f'<rect x="1" y="1" width="46" height="46" rx="{r}" ry="{r}" fill="none" '
                               f'stroke="{FRAME}" stroke-width="{w}"/>')
        return draw

    def chevron(c):
        if sk:
            c.pencil([(18, 10, 32, 24), (32, 24, 18, 38)], FRAME, 5)
        else:
            c.items.append(f'<path d="M18,10 L32,24 L18,38" fill="none" stroke="{FRAME}" stroke-width="5" '
                           'stroke-linecap="round" stroke-linejoin="round"/>')

    def empty(c):
        w = 2.6 if sk else 2
        dash = '7 5' if sk else '6 4'
        c.items.append(f'<rect x="3" y="3" width="58" height="58" rx="10" ry="10" fill="none" stroke="{FRAME}" '
                       f'stroke-width="{w}" stroke-dasharray="{dash}" stroke-opacity="{0.85 if sk else 1}"/>')
        c.items.append(f'<circle cx="32" cy="32" r="3.2" fill="{FRAME}" fill-opacity="0.6"/>')

    picture(base + 'DownTriangle', 9, 5, look, triangle)
    picture(base + 'Search', 16, 16, look, magnifier)
    picture(base + 'numeric', 9, 14, look, arrows)
    picture(base + 'Calendar_', 64, 64, look, calendar)
    picture(base + 'Circle', 48, 48, look, outline('circle'))
    picture(base + 'rectangleUp', 48, 48, look, outline('rect'))
    picture(base + 'roundRectangle', 48, 48, look, outline('round'))
    picture(base + 'gt', 48, 48, look, chevron)
    picture(base + 'Empty', 64, 64, look, empty)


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


def shell_pictures():
    """The main window's top bar: the logo and the file, undo and window buttons (40 x 40,
    drawn light on the dark bar)."""
    look = WIRE
    base = 'Resource/images/'
    ink = '#e8eaed'
    line = f'fill="none" stroke="{ink}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"'

    def paths(*ds):
        return lambda c: c.items.extend(f'<path d="{d}" {line}/>' for d in ds)

    def logo(c):
        c.items.append('<rect x="2" y="2" width="36" height="36" rx="8" fill="#2f80ed"/>')
        c.items.append('<path d="M11,12 L20,29 L29,12" fill="none" stroke="#ffffff" stroke-width="4" '
                       'stroke-linecap="round" stroke-linejoin="round"/>')

    picture(base + 'shell_logo', 40, 40, look, logo)
    picture(base + 'shell_new', 40, 40, look,
            paths('M11,5.5 H23 L30,12.5 V34.5 H11 Z', 'M23,5.5 V12.5 H30', 'M20.5,18 V29', 'M15,23.5 H26'))
    picture(base + 'shell_open', 40, 40, look,
            paths('M5.5,11 H15 L18,14 H31 V18', 'M5.5,11 V31 H29.5 L34.5,18 H11 L5.5,31'))
    picture(base + 'shell_save', 40, 40, look,
            paths('M7.5,7.5 H27.5 L32.5,12.5 V32.5 H7.5 Z', 'M13,7.5 V15 H25 V7.5', 'M13,32.5 V23 H27 V32.5'))
    picture(base + 'shell_undo', 40, 40, look,
            paths('M13,10 L7,16 L13,22', 'M7.5,16 H24 A8.5,8.5 0 0 1 24,33 H15'))
    picture(base + 'shell_redo', 40, 40, look,
            paths('M27,10 L33,16 L27,22', 'M32.5,16 H16 A8.5,8.5 0 0 0 16,33 H25'))
    picture(base + 'shell_fullscreen', 40, 40, look,
            paths('M7,15 V7 H15', 'M25,7 H33 V15', 'M33,25 V33 H25', 'M15,33 H7 V25'))
    picture(base + 'shell_fullscreen_exit', 40, 40, look,
            paths('M7,15 H15 V7', 'M25,7 V15 H33', 'M33,25 H25 V33', 'M15,33 V25 H7'))
    picture(base + 'shell_close', 40, 40, look, paths('M11,11 L29,29', 'M29,11 L11,29'))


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


def main():
    ids = catalogue_ids()
    for look in (SKETCH, WIRE):
        commons(look)
        scrollbars(look)
        kind_pictures(look)
        bubble_pictures(look)
        picture_kind_pictures(look)
        input_kind_pictures(look)
        slider_pictures(look)
        bar_pictures(look)
        note_pictures(look)
        placeholder_pictures(look)
        tab_pictures(look)
        button_bar_pictures(look)
        thumbnails(look, ids)
    flags()
    toolkit()
    project_pictures()
    tree_pictures()
    shell_pictures()
    project_panel_pictures()
    selectors()
    shape_selectors()
    cursors()
    print(f'{len(ids)} kinds, thumbnails, common, scroll-bar, kind, flag, toolkit, project, tree and selector pictures written under {RES}')


if __name__ == '__main__':
    main()
