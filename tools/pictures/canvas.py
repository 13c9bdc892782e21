"""The drawing ground of every picture: the two looks, the Canvas that draws in
either of them, and writing a picture as an SVG file under resources/.

  * sketch    - hand-drawn: wobbly, slightly overshooting pencil strokes drawn twice,
                handwriting font (Comic Neue), greys only;
  * wireframe - clean and flat: crisp 1-pixel strokes on the pixel grid, light fills,
                the accent colour #41C7DB.
"""
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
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
