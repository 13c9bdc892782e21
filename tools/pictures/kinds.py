import math
import random

from .canvas import picture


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
    picture(base + 'vtab_right_fill', 40, 25, look, mirrored(vtab_fill))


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
# (16 x 16), the icon button's outlines "Circle" and "rectangleUp" (48 x 48, stretched
# over the button, so their strokes are thick) and "roundRectangle" (64 x 64, also the
# scope bar's frame, sliced 30 / 15 from its edges), its stand-by icon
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
            if kind == 'round':
                # 64 x 64: the scope bar slices it 30 / 15 from its edges, so the corners
                # stay inside those pieces; the icon button stretches it whole.
                if sk:
                    c.rect(2.5, 2.5, 59, 59, color=FRAME, r=14, width=w)
                else:
                    c.items.append(f'<rect x="1" y="1" width="62" height="62" rx="5" ry="5" fill="none" '
                                   f'stroke="{FRAME}" stroke-width="{w}"/>')
            elif kind == 'circle':
                if sk:
                    c.ellipse(24, 24, 21.5, 21.5, color=FRAME, width=w)
                else:
                    c.items.append(f'<circle cx="24" cy="24" r="23" fill="none" stroke="{FRAME}" stroke-width="{w}"/>')
            elif sk:
                c.rect(2.5, 2.5, 43, 43, color=FRAME, r=0, width=w)
            else:
                c.items.append(f'<rect x="1" y="1" width="46" height="46" rx="0" ry="0" fill="none" '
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
    picture(base + 'roundRectangle', 64, 64, look, outline('round'))
    picture(base + 'gt', 48, 48, look, chevron)
    picture(base + 'Empty', 64, 64, look, empty)


# ---------------------------------------------------------------------------
# Arrows and lines.
#   arrowPoint  12 x 12: the arrow's head, one colour with alpha (the kind recolours and
#               turns it), its tip in the top-left corner pointing up and to the left at 45
#               degrees. The kind centres the picture on the line's end, so the notch at
#               the back covers the end of the line. Sketch: a pencilled dart, its edges
#               slightly uneven; wireframe: a crisp one.
def arrow_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    def head(c):
        if sk:
            pts = [(0.6, 0.6), (11.4, 4.3), (7.6, 7.2), (4.3, 11.4)]
            pts = [(x + c.j(0.25), y + c.j(0.25)) for x, y in pts]
            d = 'M ' + ' L '.join(f'{x:.2f} {y:.2f}' for x, y in pts) + ' Z'
            c.items.append(f'<path d="{d}" fill="#000000" fill-opacity="0.92" stroke="#000000" '
                           f'stroke-width="0.8" stroke-linejoin="round" stroke-opacity="0.9"/>')
        else:
            c.items.append('<path d="M 0 0 L 12 4.6 L 7.4 7.4 L 4.6 12 Z" fill="#000000"/>')

    picture(base + 'arrowPoint', 12, 12, look, head)


# ---------------------------------------------------------------------------
# Kinds laid out from text markup. The tree's pictures are recoloured by the kind (text
# colour, or light grey when disabled), so they are drawn in one colour with alpha:
#   File          20 x 20: a sheet with a folded corner and two text lines.
#   SquaredMinus  20 x 20: an expanded folder's box with a minus sign.
#   SquaredPlus   20 x 20: a collapsed folder's box with a plus sign.
# The kind draws the boxes at 20 x 20 in the sketch look and 16 x 16 in the wireframe look.
# The table view's accessories, recoloured dark grey and drawn into a square half a row
# high, 32 x 32 each in one colour: CheckMark (a tick), DocEmpty (a blank sheet), Folder,
# Pencil, Plus, RightTriangle (a solid triangle pointing right); the arrow is "gt".
# The tabs' bottom line "hline" (100 x 6, its ends 20 pixels wide kept when stretched),
# their separator "verticalLine" (2 x 32 sketch, 1 x 32 wireframe), both drawn as they are.
# The data grid's sort mark "UpTriangle" (9 x 5) is "DownTriangle" turned upside down.
# ---------------------------------------------------------------------------
def markup_kind_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'
    w = 1.4 if sk else 1

    def sheet(c):
        pts = [(4, 2), (12, 2), (16, 6), (16, 18), (4, 18)]
        pts = [(x + c.j(0.2), y + c.j(0.2)) for x, y in pts]
        c.poly(pts, color=FRAME, width=w)
        c.poly([(12, 2), (12, 6), (16, 6)], color=FRAME, closed=False, width=w)
        c.line(7, 10, 13, 10, color=FRAME, width=w * 0.8)
        c.line(7, 13.5, 13, 13.5, color=FRAME, width=w * 0.8)

    def box(plus):
        def draw(c):
            c.rect(3, 3, 14, 14, color=FRAME, width=w, r=2 if sk else 0)
            c.line(6.5, 10, 13.5, 10, color=FRAME, width=w * 1.2)
            if plus:
                c.line(10, 6.5, 10, 13.5, color=FRAME, width=w * 1.2)
        return draw

    picture(base + 'File', 20, 20, look, sheet)
    picture(base + 'SquaredMinus', 20, 20, look, box(False))
    picture(base + 'SquaredPlus', 20, 20, look, box(True))

    bw = 2.2 if sk else 2

    def tick(c):
        c.poly([(7, 17), (13, 23), (25, 9)], color=FRAME, closed=False, width=bw * 1.3)

    def blank_sheet(c):
        pts = [(8, 3), (19, 3), (25, 9), (25, 29), (8, 29)]
        c.poly([(x + c.j(0.3), y + c.j(0.3)) for x, y in pts], color=FRAME, width=bw)
        c.poly([(19, 3), (19, 9), (25, 9)], color=FRAME, closed=False, width=bw * 0.8)

    def folder(c):
        pts = [(3, 8), (12, 8), (15, 11), (29, 11), (29, 26), (3, 26)]
        c.poly([(x + c.j(0.3), y + c.j(0.3)) for x, y in pts], color=FRAME, width=bw)
        c.line(3, 14, 29, 14, color=FRAME, width=bw * 0.8)

    def pencil(c):
        pts = [(22, 4), (28, 10), (11, 27), (4, 28), (5, 21)]
        c.poly([(x + c.j(0.3), y + c.j(0.3)) for x, y in pts], color=FRAME, width=bw)
        c.line(18.5, 7.5, 24.5, 13.5, color=FRAME, width=bw * 0.8)

    def plus(c):
        c.line(16, 5, 16, 27, color=FRAME, width=bw * 1.3)
        c.line(5, 16, 27, 16, color=FRAME, width=bw * 1.3)

    def right_triangle(c):
        c.items.append('<polygon points="10,6 26,16 10,26" fill="#000000"'
                       + (' stroke="#000000" stroke-width="1.2" stroke-linejoin="round"' if sk else '') + '/>')

    def hline(c):
        if sk:
            c.pencil([(1, 3.2, 99, 2.8)], FRAME, 1.6)
        else:
            c.items.append('<rect x="0" y="5" width="100" height="1" fill="#000000"/>')

    def vline(c):
        if sk:
            c.pencil([(1, 1, 1, 31)], FRAME, 1.4)
        else:
            c.items.append('<rect x="0" y="0" width="1" height="32" fill="#000000"/>')

    for name, draw in (('CheckMark', tick), ('DocEmpty', blank_sheet), ('Folder', folder), ('Pencil', pencil),
                       ('Plus', plus), ('RightTriangle', right_triangle)):
        picture(base + name, 32, 32, look, draw)
    picture(base + 'hline', 100, 6, look, hline)
    picture(base + 'verticalLine', 2 if sk else 1, 32, look, vline)

    def up_triangle(c):
        c.items.append('<polygon points="0.5,4.5 8.5,4.5 4.5,0.4" fill="#000000"'
                       + (' stroke="#000000" stroke-width="0.6" stroke-linejoin="round"' if sk else '') + '/>')

    picture(base + 'UpTriangle', 9, 5, look, up_triangle)


# ---------------------------------------------------------------------------
# Sliders, input look-alikes, the browser window, the line chart and the alarm icon.
#   hslider_thumb / vslider_thumb  15 x 15: a round thumb (a disabled slider paints it grey).
#   HSliderTruck / VSliderTruck    30 x 15 / 15 x 30: the track, drawn along the slider with
#                                  5-pixel ends kept (centre (5, 3, 25, 8) / (3, 5, 8, 25)).
#   TextField   40 x 8: the underline with raised ends, 5-pixel ends kept; Send 24 x 24.
#   Spinner     sketch 200 x 20, centre (11, 1, 183, 18); wireframe 205 x 23, centre
#               (1, 1, 187, 22): the selector's frame with its triangle in the right column.
#   browserWindow  sketch 450 x 396, centre (188, 69, 383, 363), address box (188, 27) to
#               62 from the right edge and 43; wireframe 460 x 410, centre (148, 73, 416,
#               375), address box (148, 42) to 38 from the right and 60. The address box's
#               right edge and the status bar lie in the fixed border, so they stay in
#               place at any size; clear inside, where the kind fills the page.
#   lineChart   183 x 164: a chart line over a light grid (the kind adds the axes).
#   alarmIcon   sketch 114 x 125, centre (20, 25, 94, 100); wireframe 125 x 125, centre
#               (25, 25, 100, 100): a rounded frame, white inside.
#   alarm       40 x 40: the red badge (the kind writes its number on it).
#   Email       48 x 48: the stand-by icon, one colour with alpha (the kind recolours it).
# ---------------------------------------------------------------------------
def mark_kind_pictures(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    def thumb(c):
        if sk:
            c.circle(7.5, 7.5, 6, color='ink', fill='paper', width=1.5)
            c.circle(7.5, 7.5, 2.2, color=None, fill='ink')
        else:
            c.items.append('<circle cx="7.5" cy="7.5" r="6.5" fill="#41c7db"/>')
            c.items.append('<circle cx="7.5" cy="7.5" r="2.5" fill="#ffffff"/>')

    def track(vertical):
        def draw(c):
            if sk:
                if vertical:
                    c.items.append(f'<rect x="5.5" y="1" width="4" height="28" rx="2" fill="{c.col("fill2")}" '
                                   f'stroke="{c.col("ink")}" stroke-width="1.2"/>')
                else:
                    c.items.append(f'<rect x="1" y="5.5" width="28" height="4" rx="2" fill="{c.col("fill2")}" '
                                   f'stroke="{c.col("ink")}" stroke-width="1.2"/>')
            elif vertical:
                c.items.append('<rect x="6" y="1" width="3" height="28" rx="1.5" fill="#cfd8dc"/>')
            else:
                c.items.append('<rect x="1" y="6" width="28" height="3" rx="1.5" fill="#cfd8dc"/>')
        return draw

    picture(base + 'hslider_thumb', 15, 15, look, thumb)
    picture(base + 'vslider_thumb', 15, 15, look, thumb)
    picture(base + 'HSliderTruck', 30, 15, look, track(False))
    picture(base + 'VSliderTruck', 15, 30, look, track(True))

    def underline(c):
        ink = c.col('ink') if sk else '#41c7db'
        w = 1.6 if sk else 1
        y = 7.2 if sk else 7.5
        c.items.append(f'<path d="M0.8,3 L0.8,{y} L39.2,{y} L39.2,3" fill="none" stroke="{ink}" stroke-width="{w}" '
                       'stroke-linejoin="round"/>')

    def send(c):
        ink = c.col('ink') if sk else '#41c7db'
        c.items.append(f'<path d="M3,4 L21,12 L3,20 L5.5,12 Z" fill="{ink}" fill-opacity="{0.85 if sk else 1}" '
                       f'stroke="{ink}" stroke-width="1.2" stroke-linejoin="round"/>')
        c.items.append('<path d="M5.5,12 L13,12" stroke="#ffffff" stroke-width="1.4" stroke-linecap="round"/>')

    picture(base + 'TextField', 40, 8, look, underline)
    picture(base + 'Send', 24, 24, look, send)

    def spinner(c):
        if sk:
            sketch_frame(c, 2)
            c.items.append(f'<polygon points="186,8 195,8 190.5,13" fill="{c.col("ink")}"/>')
        else:
            wire_frame(c)
            c.items.append('<polygon points="190,9.5 199,9.5 194.5,14" fill="#5c5c5c"/>')

    if sk:
        picture(base + 'Spinner', 200, 20, look, spinner)
    else:
        picture(base + 'Spinner', 205, 23, look, spinner)

    def browser(c):
        w, h = c.w, c.h
        if sk:
            ux, uy, ur, ub = 188, 27, w - 62, 43
            bar1, bar2, status = 22, 48, h - 32
        else:
            ux, uy, ur, ub = 148, 42, w - 38, 60
            bar1, bar2, status = 34, 66, h - 30
        c.rect(1, 1, w - 2, h - 2, color='ink', width=1.6 if sk else 1)
        c.line(1, bar1, w - 1, bar1, color='ink', width=1.2 if sk else 1)
        c.line(1, bar2, w - 1, bar2, color='ink', width=1.2 if sk else 1)
        c.line(1, status, w - 1, status, color='soft', width=1.2 if sk else 1)
        # window buttons at the top left, navigation buttons left of the address box
        for i, colour in enumerate(('#e26d5a', '#e8b64c', '#6cbf69')):
            c.circle(14 + i * 14, bar1 / 2 + 0.5, 4, color=None if not sk else 'ink', fill=colour if not sk else 'fill2',
                     width=1)
        cy = (uy + ub) / 2
        for x, d in ((ux - 150 if sk else ux - 130, 'back'), (ux - 118 if sk else ux - 100, 'forward')):
            if d == 'back':
                c.poly([(x + 8, cy - 6), (x, cy), (x + 8, cy + 6)], color='ink', closed=False, width=1.6 if sk else 1.5)
            else:
                c.poly([(x, cy - 6), (x + 8, cy), (x, cy + 6)], color='ink', closed=False, width=1.6 if sk else 1.5)
        rx = ux - (86 if sk else 70)
        c.items.append(f'<path d="M{rx + 12:.1f},{cy - 3:.1f} A6,6 0 1 0 {rx + 12:.1f},{cy + 3:.1f}" fill="none" '
                       f'stroke="{c.col("ink")}" stroke-width="{1.5 if sk else 1.3}" stroke-linecap="round"/>')
        c.items.append(f'<polygon points="{rx + 9.5:.1f},{cy - 4.5:.1f} {rx + 14.5:.1f},{cy - 5:.1f} {rx + 13:.1f},{cy:.1f}" '
                       f'fill="{c.col("ink")}"/>')
        # the address box, and a menu mark right of it
        c.rect(ux - 4, uy - 2, ur - ux + 8, ub - uy + 4, color='ink', fill=None, r=3, width=1.3 if sk else 1)
        mx = ur + (24 if sk else 14)
        for k in range(3):
            c.line(mx, cy - 5 + k * 5, mx + 12, cy - 5 + k * 5, color='ink', width=1.4 if sk else 1)
        c.scribble(12, status + (16 if sk else 15), 90, color='soft')

    if sk:
        picture(base + 'browserWindow', 450, 396, look, browser)
    else:
        picture(base + 'browserWindow', 460, 410, look, browser)

    def line_chart(c):
        for k in range(1, 5):
            y = 8 + k * 30
            c.items.append(f'<path d="M4,{y} L180,{y}" stroke="{c.col("fill2")}" stroke-width="1" '
                           f'stroke-dasharray="{"3 3" if sk else "2 2"}"/>')
        pts = [(10, 130), (38, 96), (66, 110), (96, 62), (124, 78), (152, 36), (176, 48)]
        ink = c.col('ink') if sk else '#41c7db'
        if sk:
            c.poly(pts, color='ink', closed=False, width=2)
        else:
            ptxt = ' '.join(f'{x},{y}' for x, y in pts)
            c.items.append(f'<polyline points="{ptxt}" fill="none" stroke="{ink}" stroke-width="2" '
                           'stroke-linejoin="round"/>')
        for x, y in pts:
            c.items.append(f'<circle cx="{x}" cy="{y}" r="3" fill="#ffffff" stroke="{ink}" stroke-width="1.5"/>')

    picture(base + 'lineChart', 183, 164, look, line_chart)

    def alarm_frame(c):
        if sk:
            c.rect(3, 3, c.w - 6, c.h - 6, color='ink', fill='paper', r=16, width=2)
        else:
            c.items.append(f'<rect x="1" y="1" width="{c.w - 2}" height="{c.h - 2}" rx="20" ry="20" fill="#ffffff" '
                           'stroke="#5c5c5c" stroke-width="2"/>')

    if sk:
        picture(base + 'alarmIcon', 114, 125, look, alarm_frame)
    else:
        picture(base + 'alarmIcon', 125, 125, look, alarm_frame)

    def badge(c):
        c.items.append('<circle cx="20" cy="20" r="19" fill="#ffffff"/>')
        c.items.append(f'<circle cx="20" cy="20" r="16.5" fill="{"#d93025" if sk else "#f05545"}"/>')

    picture(base + 'alarm', 40, 40, look, badge)

    def envelope(c):
        c.items.append('<rect x="5" y="11" width="38" height="27" rx="3" fill="none" stroke="#000000" stroke-width="3.2"/>')
        c.items.append('<path d="M7,14 L24,27 L41,14" fill="none" stroke="#000000" stroke-width="3.2" '
                       'stroke-linejoin="round" stroke-linecap="round"/>')

    picture(base + 'Email', 48, 48, look, envelope)
