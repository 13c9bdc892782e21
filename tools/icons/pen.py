"""The drawing ground of the icons: a 32 x 32 grid drawn at 128 x 128 pixels in one
colour (black with alpha, the components recolour it), in either look:
  * sketch    - pencil strokes drawn twice, a little uneven;
  * wireframe - clean, even strokes."""
import math
import random

INK = '#000000'


class Pen:
    def __init__(self, look, seed):
        self.sketch = look == 'sketch'
        self.rnd = random.Random(seed)
        self.items = []
        self.width = 2.2 if self.sketch else 2.0

    def _j(self, amount):
        return self.rnd.uniform(-amount, amount) if self.sketch else 0.0

    def _d(self, pts, closed):
        d = 'M' + ' L'.join(f'{x:.2f},{y:.2f}' for x, y in pts)
        return d + (' Z' if closed else '')

    def _stroke(self, d, width, opacity=1.0):
        op = f' stroke-opacity="{opacity:.2f}"' if opacity < 1 else ''
        self.items.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width:.2f}" '
                          f'stroke-linecap="round" stroke-linejoin="round"{op}/>')

    def _jitter(self, pts, amount):
        return [(x + self._j(amount), y + self._j(amount)) for x, y in pts]

    def _dense(self, pts, closed):
        """Extra points on long sides so a sketched line bends a little."""
        if not self.sketch:
            return pts
        out = []
        seq = pts + ([pts[0]] if closed else [])
        for i in range(len(seq) - 1):
            (x1, y1), (x2, y2) = seq[i], seq[i + 1]
            n = max(1, int(math.hypot(x2 - x1, y2 - y1) / 6))
            for k in range(n):
                out.append((x1 + (x2 - x1) * k / n, y1 + (y2 - y1) * k / n))
        out.append(seq[-1])
        return out

    # ---- primitives (grid units) -------------------------------------------
    def line(self, pts, width=None, closed=False):
        w = width or self.width
        if self.sketch:
            dense = self._dense(pts, closed)
            self._stroke(self._d(self._jitter(dense, 0.35), False), w * 0.95, 0.95)
            self._stroke(self._d(self._jitter(dense, 0.45), False), w * 0.5, 0.6)
        else:
            self._stroke(self._d(pts, closed), w)

    def fill(self, pts, opacity=1.0):
        pts = self._jitter(pts, 0.25)
        op = f' fill-opacity="{opacity:.2f}"' if opacity < 1 else ''
        self.items.append(f'<path d="{self._d(pts, True)}" fill="{INK}"{op}/>')
        if self.sketch:
            self.line(pts, width=1.2, closed=True)

    def shape(self, pts, filled=False, width=None):
        if filled:
            self.fill(pts)
        else:
            self.line(pts, width, closed=True)

    def arc_pts(self, cx, cy, rx, ry, a0, a1, n=None):
        n = n or max(6, int(abs(a1 - a0) / 12))
        return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
                 cy + ry * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]

    def arc(self, cx, cy, r, a0, a1, width=None, ry=None):
        self.line(self.arc_pts(cx, cy, r, ry or r, a0, a1), width)

    def circle(self, cx, cy, r, filled=False, width=None, ry=None):
        pts = self.arc_pts(cx, cy, r, ry or r, 0, 360, 36)[:-1]
        self.shape(pts, filled, width)

    def dot(self, cx, cy, r=1.6):
        self.circle(cx, cy, r, filled=True)

    def rect(self, x, y, w, h, r=0.0, filled=False, width=None):
        if r <= 0:
            pts = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
        else:
            r = min(r, w / 2, h / 2)
            pts = (self.arc_pts(x + w - r, y + r, r, r, -90, 0, 4) + self.arc_pts(x + w - r, y + h - r, r, r, 0, 90, 4)
                   + self.arc_pts(x + r, y + h - r, r, r, 90, 180, 4) + self.arc_pts(x + r, y + r, r, r, 180, 270, 4))
        self.shape(pts, filled, width)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="128" height="128" viewBox="0 0 32 32">\n'
                + '\n'.join(self.items) + '\n</svg>\n')
