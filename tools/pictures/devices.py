"""The device shell's pictures: the four devices the page worker's frame can show around a
phone or pad page (an iPhone, an iPad, an Android phone and an Android tablet), each as a
whole device and as its top-centre and bottom-centre bands, the bands once more as plain
outlines for the wireframe look. Sizes follow the frame's device geometry: the screen lies
at the border sizes inside the whole picture and is left transparent (the page shows
through it); a top band is as high as the device's top border, a bottom band as high as
its bottom border. The pictures sit at the top of resources/, where their resource keys
("android_whole", "iphone_top_center_wireframe", ...) find them.

Plus the main window's orientation button (16 x 16, dark strokes for the light status
line).
"""
from .canvas import WIRE, picture

# name: (picture w, h, screen w, h, border top, bottom, left, right, corner radius, family)
DEVICES = {
    'iphone': (854, 1771, 760, 1342, 213, 214, 48, 44, 132, 'ios'),
    'ipad': (1404, 2000, 1251, 1663, 162, 172, 78, 76, 96, 'ios'),
    'android': (756, 1434, 685, 1218, 117, 99, 36, 35, 56, 'android'),
    'tablet': (1009, 1633, 892, 1298, 172, 164, 61, 55, 62, 'android'),
}
# The bands' widths (their heights are the borders).
BANDS = {
    'iphone': (234, 241),
    'ipad': (240, 260),
    'android': (220, 200),
    'tablet': (240, 240),
}

BODY = '#26282d'
RIM = '#4a4e57'
EDGE = '#111215'
FEATURE = '#3b3f47'
FEATURE_LIGHT = '#5d626c'
GLASS = '#0d0e10'
OUTLINE = '#8c8c8c'


def _rrect(x, y, w, h, r):
    """A rounded rectangle as path data (clockwise)."""
    r = min(r, w / 2, h / 2)
    return (f'M{x + r:.2f},{y:.2f} H{x + w - r:.2f} A{r:.2f},{r:.2f} 0 0 1 {x + w:.2f},{y + r:.2f} '
            f'V{y + h - r:.2f} A{r:.2f},{r:.2f} 0 0 1 {x + w - r:.2f},{y + h:.2f} '
            f'H{x + r:.2f} A{r:.2f},{r:.2f} 0 0 1 {x:.2f},{y + h - r:.2f} '
            f'V{y + r:.2f} A{r:.2f},{r:.2f} 0 0 1 {x + r:.2f},{y:.2f} Z')


def _features(c, name, band, w, h, normal):
    """The marks of one band (band 'top' or 'bottom') centred in a w x h box: filled for
    the device look, 3-pixel outlines for the wireframe look."""
    family = DEVICES[name][9]
    cx = w / 2

    def slot(x, y, sw, sh):
        if normal:
            c.items.append(f'<path d="{_rrect(x, y, sw, sh, sh / 2)}" fill="{GLASS}" stroke="{FEATURE_LIGHT}" '
                           f'stroke-width="2"/>')
        else:
            c.items.append(f'<path d="{_rrect(x, y, sw, sh, sh / 2)}" fill="none" stroke="{OUTLINE}" '
                           f'stroke-width="3"/>')

    def dot(x, y, r):
        if normal:
            c.items.append(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{r:.2f}" fill="{GLASS}" stroke="{FEATURE_LIGHT}" '
                           f'stroke-width="2"/>')
            c.items.append(f'<circle cx="{x - r * 0.3:.2f}" cy="{y - r * 0.3:.2f}" r="{r * 0.28:.2f}" '
                           f'fill="#2e4a6b"/>')
        else:
            c.items.append(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{r:.2f}" fill="none" stroke="{OUTLINE}" '
                           f'stroke-width="3"/>')

    def ring(x, y, r):
        if normal:
            c.items.append(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{r:.2f}" fill="{FEATURE}" stroke="{FEATURE_LIGHT}" '
                           f'stroke-width="3"/>')
            c.items.append(f'<path d="{_rrect(x - r * 0.32, y - r * 0.32, r * 0.64, r * 0.64, r * 0.14)}" '
                           f'fill="none" stroke="{FEATURE_LIGHT}" stroke-width="3"/>')
        else:
            c.items.append(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{r:.2f}" fill="none" stroke="{OUTLINE}" '
                           f'stroke-width="3"/>')

    def stroke(d, width=4):
        color = FEATURE_LIGHT if normal else OUTLINE
        c.items.append(f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" '
                       f'stroke-linecap="round" stroke-linejoin="round"/>')

    if band == 'top':
        if family == 'ios':
            # the earpiece, the front camera to its left, the sensor above it
            sw = w * 0.42
            slot(cx - sw / 2, h * 0.47, sw, max(10, h * 0.055))
            dot(cx - sw / 2 - h * 0.12, h * 0.50, max(8, h * 0.05))
            dot(cx, h * 0.30, max(5, h * 0.028))
        else:
            # the earpiece with the camera and a sensor to its right
            sw = w * 0.45
            slot(cx - sw / 2, h * 0.42, sw, max(9, h * 0.08))
            dot(cx + sw / 2 + h * 0.17, h * 0.46, max(8, h * 0.085))
            dot(cx - sw / 2 - h * 0.15, h * 0.46, max(4, h * 0.04))
    else:
        if family == 'ios':
            # the round home button
            ring(cx, h * 0.5, min(w, h) * 0.30)
        else:
            # back, home and recent keys
            r = min(h * 0.16, w * 0.08)
            y = h * 0.46
            gap = w * 0.30
            stroke(f'M{cx - gap + r:.2f},{y - r:.2f} L{cx - gap - r:.2f},{y:.2f} L{cx - gap + r:.2f},{y + r:.2f} Z',
                   3)
            c.items.append(f'<circle cx="{cx:.2f}" cy="{y:.2f}" r="{r:.2f}" fill="none" '
                           f'stroke="{FEATURE_LIGHT if normal else OUTLINE}" stroke-width="3"/>')
            stroke(_rrect(cx + gap - r, y - r, 2 * r, 2 * r, r * 0.2), 3)


def _whole(name):
    pw, ph, sw, sh, bt, bb, bl, br, radius, family = DEVICES[name]

    def draw(c):
        inset = 6
        body = _rrect(inset, inset, pw - 2 * inset, ph - 2 * inset, radius)
        screen = _rrect(bl, bt, sw, sh, 0)
        # side keys, under the body
        keys = []
        if family == 'ios':
            keys += [(0, bt + 60, 8, 50), (0, bt + 150, 8, 100), (0, bt + 270, 8, 100), (pw - 8, bt + 150, 8, 110)]
        else:
            keys += [(pw - 8, bt + 180, 8, 150), (pw - 8, bt + 380, 8, 90)]
        if name in ('ipad', 'tablet'):
            keys = [(pw - 8, bt + 40, 8, 80), (pw - 8, bt + 140, 8, 80)] if family == 'ios' else \
                [(pw - 8, bt + 160, 8, 130), (pw - 8, bt + 330, 8, 90)]
        for x, y, kw, kh in keys:
            c.items.append(f'<path d="{_rrect(x, y, kw + 6, kh, 3)}" fill="{RIM}"/>')
        # the body with the screen cut out, its rim and a fine outer edge
        c.items.append(f'<path d="{body} {screen}" fill="{BODY}" fill-rule="evenodd"/>')
        c.items.append(f'<path d="{_rrect(inset + 2, inset + 2, pw - 2 * inset - 4, ph - 2 * inset - 4, radius - 2)}" '
                       f'fill="none" stroke="{RIM}" stroke-width="4"/>')
        c.items.append(f'<path d="{body}" fill="none" stroke="{EDGE}" stroke-width="2"/>')
        # a thin dark line around the screen
        c.items.append(f'<path d="{_rrect(bl - 1.5, bt - 1.5, sw + 3, sh + 3, 0)}" fill="none" stroke="{EDGE}" '
                       f'stroke-width="3"/>')
        # the bands' marks, where the frame draws them in preview
        tw, bw = BANDS[name]
        top = _Offset(c, (pw - tw) / 2, 0)
        _features(top, name, 'top', tw, bt, True)
        bottom = _Offset(c, (pw - bw) / 2, ph - bb)
        _features(bottom, name, 'bottom', bw, bb, True)

    picture(f'{name}_whole', pw, ph, WIRE, draw)


class _Offset:
    """Collects elements of a band drawn at an offset inside a larger picture."""

    def __init__(self, c, dx, dy):
        self.c, self.dx, self.dy = c, dx, dy
        self.items = self

    def append(self, item):
        self.c.items.append(f'<g transform="translate({self.dx:.2f},{self.dy:.2f})">{item}</g>')


def _band(name, band, wireframe):
    tw, bw = BANDS[name]
    _, _, _, _, bt, bb, _, _, _, _ = DEVICES[name]
    w, h = (tw, bt) if band == 'top' else (bw, bb)
    suffix = '_wireframe' if wireframe else ''
    picture(f'{name}_{band}_center{suffix}', w, h, WIRE, lambda c: _features(c, name, band, w, h, not wireframe))


def device_pictures():
    for name in DEVICES:
        _whole(name)
        for band in ('top', 'bottom'):
            _band(name, band, False)
            _band(name, band, True)


def orientation_button():
    """The status line's orientation button: a phone turning a quarter round."""
    ink = '#5f6368'

    def draw(c):
        # the phone, upright
        c.items.append(f'<rect x="2.5" y="5.5" width="7" height="9.5" rx="1.3" fill="none" stroke="{ink}" '
                       f'stroke-width="1.3"/>')
        c.items.append(f'<path d="M5,13 H7" stroke="{ink}" stroke-width="1.1" stroke-linecap="round"/>')
        # a quarter-turn arrow over its top right corner
        c.items.append(f'<path d="M7.5,2.2 A6.2,6.2 0 0 1 13.8,8.2" fill="none" stroke="{ink}" stroke-width="1.3" '
                       f'stroke-linecap="round"/>')
        c.items.append(f'<path d="M11.9,6.6 L13.8,8.6 L15.4,6.4" fill="none" stroke="{ink}" stroke-width="1.3" '
                       f'stroke-linecap="round" stroke-linejoin="round"/>')

    picture('Resource/images/screen_orientation', 16, 16, WIRE, draw)
