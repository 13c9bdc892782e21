"""One description per icon glyph, drawn with a Pen on the 32 x 32 grid; the same
description gives both looks. GLYPHS maps a glyph name to its drawing; an icon without a
glyph of its own gets a letter mark (letter_mark)."""
import math

from .letters import text_strokes, text_width


def _arrow(p, x1, y1, x2, y2, head=5.5, filled=False):
    p.line([(x1, y1), (x2, y2)])
    a = math.atan2(y2 - y1, x2 - x1)
    l = (x2 - head * math.cos(a - 0.55), y2 - head * math.sin(a - 0.55))
    r = (x2 - head * math.cos(a + 0.55), y2 - head * math.sin(a + 0.55))
    if filled:
        p.fill([l, (x2, y2), r])
    else:
        p.line([l, (x2, y2), r])


def _tri(p, d, filled=True):
    pts = {'up': [(16, 8), (25, 22), (7, 22)], 'down': [(7, 10), (25, 10), (16, 24)],
           'left': [(22, 7), (22, 25), (8, 16)], 'right': [(10, 7), (24, 16), (10, 25)]}[d]
    p.shape(pts, filled)


def _doc(p, x=8, y=4, w=16, h=24):
    p.line([(x, y), (x + w - 6, y), (x + w, y + 6), (x + w, y + h), (x, y + h)], closed=True)
    p.line([(x + w - 6, y), (x + w - 6, y + 6), (x + w, y + 6)])


def _letters(p, text, y=12, h=9, cx=16):
    for s in text_strokes(text, cx - text_width(text, h) / 2, y, h):
        p.line(s, width=1.8)


def _lines(p, x, y, w, n, gap=5, widths=None):
    for i in range(n):
        ww = widths[i] if widths else w
        p.line([(x, y + i * gap), (x + ww, y + i * gap)])


def _heart(p, filled=False, s=1.0, cx=16, cy=16):
    pts = []
    for k in range(40):
        t = math.tau * k / 40
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * 0.72 * s, cy + 1 + y * 0.72 * s))
    p.shape(pts, filled)


def _star(p, filled=False, cx=16, cy=16.5, r=12):
    pts = []
    for k in range(10):
        a = math.radians(-90 + 36 * k)
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    p.shape(pts, filled)


def _person(p, cx=16, scale=1.0, y=0):
    p.circle(cx, 10 * scale + y + (1 - scale) * 12, 5 * scale)
    p.arc(cx, 27 * scale + y + (1 - scale) * 8, 9 * scale, 180, 360)


def _clock(p, cx=16, cy=16, r=12):
    p.circle(cx, cy, r)
    p.line([(cx, cy - r + 4), (cx, cy), (cx + 5, cy + 3)])


def _gear(p):
    pts = []
    for k in range(48):
        a = math.tau * k / 48
        r = 12 if (k // 3) % 2 == 0 else 9.5
        pts.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
    p.shape(pts)
    p.circle(16, 16, 4)


def _cloud(p, filled=False):
    pts = (p.arc_pts(10, 19, 5, 5, 90, 270, 8) + p.arc_pts(16, 13, 7, 7, 190, 340, 8)
           + p.arc_pts(23, 18, 6, 6, 260, 450, 8))
    p.shape(pts + [(10, 24)], filled)


def _phone(p):
    p.rect(9, 3, 14, 26, r=2.5)
    p.line([(14, 6), (18, 6)])
    p.dot(16, 25, 1.2)


def _envelope(p):
    p.rect(4, 8, 24, 16, r=1)
    p.line([(4.5, 9), (16, 18), (27.5, 9)])


def _folder(p, open_=False):
    p.line([(4, 9), (12, 9), (14, 11), (27, 11), (27, 25), (4, 25)], closed=True)
    if open_:
        p.line([(4, 25), (8, 15), (30, 15), (27, 25)])


def _house(p):
    p.line([(4, 16), (16, 5), (28, 16)])
    p.line([(8, 13), (8, 27), (24, 27), (24, 13)])
    p.rect(13.5, 19, 5, 8)


def _search(p):
    p.circle(13.5, 13.5, 8)
    p.line([(19.5, 19.5), (27, 27)], width=3.2)


def _lock(p, open_=False):
    p.rect(7, 14, 18, 14, r=2)
    if open_:
        p.arc(11, 10.5, 5, 180, 360)
        p.line([(6, 10.5), (6, 14)])
    else:
        p.arc(16, 11, 6, 180, 360)
        p.line([(10, 11), (10, 14)])
        p.line([(22, 11), (22, 14)])
    p.dot(16, 21, 1.6)


def _bell(p):
    pts = [(8, 23)] + p.arc_pts(16, 13, 7, 7, 180, 360, 10) + [(24, 23)]
    p.line(pts)
    p.line([(5.5, 23), (26.5, 23)])
    p.arc(16, 25, 2.5, 0, 180)


def _trash(p):
    p.line([(5, 8), (27, 8)])
    p.line([(12, 8), (13, 4), (19, 4), (20, 8)])
    p.line([(8, 8), (9.5, 28), (22.5, 28), (24, 8)])
    p.line([(13, 13), (13, 23)])
    p.line([(19, 13), (19, 23)])


def _music(p):
    p.line([(12, 24), (12, 6), (25, 4), (25, 21)])
    p.circle(9, 24, 3.2, filled=True)
    p.circle(22, 21, 3.2, filled=True)


def _camera(p):
    p.line([(4, 10), (10, 10), (12, 6), (20, 6), (22, 10), (28, 10), (28, 26), (4, 26)], closed=True)
    p.circle(16, 17.5, 5.5)


def _book(p):
    p.line([(16, 8), (16, 27)])
    p.line([(16, 8), (10, 5.5), (4, 7), (4, 25), (10, 24), (16, 27), (22, 24), (28, 25), (28, 7), (22, 5.5), (16, 8)])


def _cart(p):
    p.line([(3, 5), (7, 5), (10, 21), (25, 21), (28, 10), (8.2, 10)])
    p.dot(12, 26, 2)
    p.dot(23, 26, 2)


def _eye(p):
    p.line(p.arc_pts(16, 24, 14, 12, 215, 325, 10) + p.arc_pts(16, 8, 14, 12, 35, 145, 10), closed=True)
    p.circle(16, 16, 4.5)
    p.dot(16, 16, 1.8)


def _flag(p):
    p.line([(7, 28), (7, 4)])
    p.line([(7, 5), (13, 3.5), (19, 6), (26, 4.5), (26, 16), (19, 17.5), (13, 15), (7, 16.5)])


def _pencil(p):
    p.line([(6, 26), (7.5, 20), (22, 5.5), (26.5, 10), (12, 24.5), (6, 26)])
    p.line([(19, 8.5), (23.5, 13)])


def _pin(p):
    p.line([(12, 4), (20, 4)])
    p.line([(13.5, 4), (13, 13), (9, 17), (23, 17), (19, 13), (18.5, 4)])
    p.line([(16, 17), (16, 29)])


def _screen(p):
    p.rect(3, 5, 26, 17, r=1.5)
    p.line([(16, 22), (16, 26)])
    p.line([(10, 27), (22, 27)])


def _user_s(p):
    _person(p)


def _users(p):
    _person(p, cx=20, scale=0.8)
    p.circle(10, 11, 4)
    p.arc(10, 25, 7, 180, 360)


def _volume(p):
    p.line([(4, 12), (9, 12), (16, 6), (16, 26), (9, 20), (4, 20)], closed=True)
    p.arc(18, 16, 5, -45, 45)
    p.arc(18, 16, 9.5, -45, 45)


def _wireless(p):
    p.dot(16, 25, 2)
    for r in (6, 11, 16):
        p.arc(16, 26, r, 225, 315)


def _power(p):
    p.arc(16, 17, 10, -60, 240)
    p.line([(16, 4), (16, 16)])


def _print(p):
    p.line([(9, 12), (9, 4), (23, 4), (23, 12)])
    p.rect(4, 12, 24, 11, r=1.5)
    p.rect(9, 19, 14, 9)


def _recycle(p):
    for k in range(3):
        a = math.radians(-90 + 120 * k)
        b = math.radians(-90 + 120 * k + 95)
        x1, y1 = 16 + 11 * math.cos(a), 17 + 11 * math.sin(a)
        x2, y2 = 16 + 11 * math.cos(b), 17 + 11 * math.sin(b)
        _arrow(p, x1, y1, x2, y2, head=4)


def _reload(p):
    p.arc(16, 16, 10, -60, 250)
    p.fill([(21, 3.5), (26.5, 8.5), (19, 11)])


def _undo(p, redo=False):
    if redo:
        p.line([(25, 12), (12, 12)] + p.arc_pts(12, 18.5, 6.5, 6.5, 270, 90, 8)[:] + [(18, 25)])
        p.line([(20, 7), (25, 12), (20, 17)])
    else:
        p.line([(7, 12), (20, 12)] + p.arc_pts(20, 18.5, 6.5, 6.5, -90, 90, 8) + [(14, 25)])
        p.line([(12, 7), (7, 12), (12, 17)])


def _save(p):
    p.line([(5, 5), (23, 5), (27, 9), (27, 27), (5, 27)], closed=True)
    p.rect(10, 5, 11, 7)
    p.rect(9, 17, 14, 10)


def _table(p):
    p.rect(4, 6, 24, 20)
    p.line([(4, 12), (28, 12)])
    p.line([(4, 19), (28, 19)])
    p.line([(12, 6), (12, 26)])
    p.line([(20, 6), (20, 26)])


def _tag(p):
    p.line([(4, 4), (15, 4), (28, 17), (17, 28), (4, 15)], closed=True)
    p.circle(10, 10, 2)


def _thumb(p, down=False):
    pts = [(4, 14), (9, 14), (9, 27), (4, 27)]
    hand = [(9, 14), (14, 6), (15, 3.5), (17.5, 4), (18, 8), (17, 13), (25, 13), (27, 15), (26, 19),
            (25, 24), (23, 27), (9, 27)]
    if down:
        pts = [(x, 31 - y) for x, y in pts]
        hand = [(x, 31 - y) for x, y in hand]
    p.line(pts, closed=True)
    p.line(hand)


def _sad(p, happy=False):
    p.circle(16, 16, 12)
    p.dot(12, 13, 1.5)
    p.dot(20, 13, 1.5)
    if happy:
        p.arc(16, 16, 7, 30, 150)
    else:
        p.arc(16, 26, 6, 225, 315)


def _info(p, help_=False, circled=True):
    if circled:
        p.circle(16, 16, 12.5)
    if help_:
        p.line([(12, 12)] + p.arc_pts(16, 12, 4, 4, 180, 400, 10) + [(16, 17), (16, 19)])
        p.dot(16, 23.5, 1.6)
    else:
        p.dot(16, 9.5, 1.7)
        p.line([(16, 14), (16, 23)], width=2.6)


def _alert(p):
    p.line([(16, 4), (29, 27), (3, 27)], closed=True)
    p.line([(16, 11), (16, 19)], width=2.6)
    p.dot(16, 23.2, 1.6)


def _exclaim(p):
    p.line([(16, 4), (16, 20)], width=3.4)
    p.dot(16, 26, 2.2)


def _check(p):
    p.line([(5, 16), (12.5, 23.5), (27, 8)], width=3)


def _x(p, circled=False):
    if circled:
        p.circle(16, 16, 12.5)
        p.line([(11, 11), (21, 21)])
        p.line([(21, 11), (11, 21)])
    else:
        p.line([(7, 7), (25, 25)], width=3)
        p.line([(25, 7), (7, 25)], width=3)


def _plus(p, kind=None, big=False):
    w = 3 if not kind else None
    a = 5 if big else (9 if kind else 7)
    if kind == 'circle':
        p.circle(16, 16, 12.5)
    elif kind == 'square':
        p.rect(4, 4, 24, 24, r=2)
    p.line([(16, a), (16, 32 - a)], width=w)
    p.line([(a, 16), (32 - a, 16)], width=w)


def _minus(p, kind=None):
    if kind == 'circle':
        p.circle(16, 16, 12.5)
    elif kind == 'square':
        p.rect(4, 4, 24, 24, r=2)
    a = 9 if kind else 6
    p.line([(a, 16), (32 - a, 16)], width=None if kind else 3)


def _list(p, kind='bullets'):
    for i in range(3):
        y = 8 + i * 8
        if kind == 'bullets':
            p.dot(6, y, 1.8)
        elif kind == 'numbers':
            for s in text_strokes(str(i + 1), 3.5, y - 2.5, 5):
                p.line(s, width=1.3)
        p.line([(11 if kind != 'plain' else 5, y), (27, y)])


def _align(p, how):
    widths = [22, 14, 22, 14]
    for i, w in enumerate(widths):
        x = 5 if how == 'left' else (27 - w if how == 'right' else 16 - w / 2)
        p.line([(x, 7 + i * 6), (x + w, 7 + i * 6)])


def _hand_point(p):
    p.line([(12, 17), (12, 5), (13.5, 3.5), (15, 5), (15, 14), (15, 12.5), (18, 12.5), (18, 14), (18, 13),
            (21, 13), (21, 14.5), (21, 14), (24, 14.5), (24, 22), (21, 28), (13, 28), (8, 21), (9, 18.5), (12, 21)])


def _hourglass(p):
    p.line([(8, 4), (24, 4)])
    p.line([(8, 28), (24, 28)])
    p.line([(10, 4), (10, 9), (16, 16), (10, 23), (10, 28)])
    p.line([(22, 4), (22, 9), (16, 16), (22, 23), (22, 28)])
    p.fill([(12, 26), (20, 26), (16, 21)])


def _jewel(p):
    p.line([(9, 6), (23, 6), (28, 12), (16, 27), (4, 12)], closed=True)
    p.line([(4, 12), (28, 12)])
    p.line([(12, 12), (16, 27), (20, 12)])


def _lightning(p):
    p.fill([(18, 3), (7, 18), (15, 18), (13, 29), (25, 13), (17, 13)])


def _battery(p, level=0.6):
    p.rect(3, 10, 23, 12, r=1.5)
    p.rect(26, 13.5, 3, 5, filled=True)
    p.rect(5.5, 12.5, 18 * level, 7, filled=True)


def _cellbars(p):
    for i in range(4):
        h = 5 + i * 5
        p.rect(5 + i * 6.5, 27 - h, 4, h, filled=True)


def _comments(p, add=False):
    p.line([(4, 6), (28, 6), (28, 21), (14, 21), (8, 27), (8, 21), (4, 21)], closed=True)
    if add:
        p.line([(16, 9.5), (16, 17.5)])
        p.line([(12, 13.5), (20, 13.5)])
    else:
        p.line([(9, 11), (23, 11)])
        p.line([(9, 16), (19, 16)])


def _copy(p):
    p.rect(4, 4, 16, 19, r=1.5)
    p.rect(12, 10, 16, 19, r=1.5)


def _paste(p):
    p.rect(6, 6, 20, 23, r=2)
    p.rect(11, 3, 10, 6, r=1.5)
    _lines(p, 11, 15, 10, 3)


def _cut(p):
    p.circle(9, 24, 4)
    p.circle(23, 24, 4)
    p.line([(11.5, 21), (24, 4)])
    p.line([(20.5, 21), (8, 4)])


def _dollar(p):
    p.line([(22, 9)] + p.arc_pts(16, 11, 6, 4.5, -10, 270 - 360 + 360, 10)[::-1][:1]
           + [(21.5, 8.5), (16, 7), (11, 8.5), (10, 11), (11, 13.5), (16, 15.5), (21, 18), (22, 21), (21, 23.5),
              (16, 25), (10.5, 23.5)])
    p.line([(16, 3), (16, 29)])


def _ellipsis(p):
    for x in (8, 16, 24):
        p.dot(x, 16, 2.4)


def _download(p, up=False):
    if up:
        _arrow(p, 16, 21, 16, 4)
    else:
        _arrow(p, 16, 4, 16, 21)
    p.line([(5, 20), (5, 27), (27, 27), (27, 20)])


def _fullscreen(p, exit_=False):
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        cx, cy = 16 - sx * 11, 16 - sy * 11
        if exit_:
            cx, cy = 16 - sx * 4, 16 - sy * 4
            p.line([(cx - sx * 7, cy), (cx, cy), (cx, cy - sy * 7)])
        else:
            p.line([(cx, cy + sy * 7), (cx, cy), (cx + sx * 7, cy)])


def _hlines(p):
    _lines(p, 5, 9, 22, 3, gap=7)


def _vlines(p):
    for x in (9, 16, 23):
        p.line([(x, 5), (x, 27)])


def _pages(p):
    p.rect(10, 4, 17, 21, r=1)
    p.line([(6, 8), (6, 28), (22, 28)])


def _phone_handset(p, hang_up=False):
    pts = [(8, 4), (12, 4), (14, 10), (11, 13), (15, 18.5), (19, 21), (22, 18), (28, 20), (28, 24), (24, 28),
           (16, 26), (9, 20), (5, 12), (5, 7)]
    if hang_up:
        pts = [(x * 0.9 + 1.6, y * 0.55 + 10) for x, y in pts]
    p.line(pts, closed=True)


def _rss(p):
    p.dot(8, 24, 2.5)
    p.arc(6, 26, 10, 270, 360)
    p.arc(6, 26, 18, 270, 360)


def _rewind(p, forward=False):
    a = [(15, 8), (15, 24), (4, 16)]
    b = [(27, 8), (27, 24), (16, 16)]
    if forward:
        a = [(32 - x, y) for x, y in a]
        b = [(32 - x, y) for x, y in b]
    p.shape(a, True)
    p.shape(b, True)


def _simple_arrow(p):
    _arrow(p, 5, 16, 27, 16)


def _double_arrow(p):
    p.line([(5, 16), (27, 16)])
    p.line([(10, 11), (5, 16), (10, 21)])
    p.line([(22, 11), (27, 16), (22, 21)])


def _spinner(p):
    for k in range(8):
        a = math.radians(45 * k)
        p.line([(16 + 6 * math.cos(a), 16 + 6 * math.sin(a)), (16 + 12 * math.cos(a), 16 + 12 * math.sin(a))],
               width=2.6)


def _stop(p):
    pts = []
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        pts.append((16 + 13 * math.cos(a), 16 + 13 * math.sin(a)))
    p.shape(pts)
    p.rect(11, 11, 10, 10, filled=True)


def _suitcase(p):
    p.rect(4, 10, 24, 17, r=2)
    p.line([(12, 10), (12, 6), (20, 6), (20, 10)])
    p.line([(4, 17), (28, 17)])


def _thumbnails(p):
    for x in (5, 17):
        for y in (5, 17):
            p.rect(x, y, 10, 10, r=1)


def _underline(p, kind='U'):
    if kind == 'U':
        p.line([(9, 4), (9, 16)] + p.arc_pts(16, 16, 7, 7, 180, 0, 8)[::-1][::-1] + [(23, 4)])
        p.line([(7, 27), (25, 27)])


def _bold(p):
    p.line([(9, 5), (9, 27), (18, 27), (23, 24.5), (23, 19), (18, 16), (9, 16)], width=3)
    p.line([(9, 5), (17, 5), (21, 7.5), (21, 13), (17, 16)], width=3)


def _italic(p):
    p.line([(13, 5), (24, 5)])
    p.line([(8, 27), (19, 27)])
    p.line([(19, 5), (13, 27)])


def _strike(p):
    _letters(p, 'S', y=5, h=22)
    p.line([(5, 16), (27, 16)])


def _t(p):
    p.line([(6, 5), (26, 5)], width=3)
    p.line([(16, 5), (16, 27)], width=3)


def _world(p):
    p.circle(16, 16, 12)
    p.line([(4, 16), (28, 16)])
    p.arc(16, 16, 5.5, -90, 90, ry=12)
    p.arc(16, 16, 5.5, 90, 270, ry=12)
    p.line([(6, 10), (26, 10)], width=1.4)
    p.line([(6, 22), (26, 22)], width=1.4)


def _globe_link(p):
    _world(p)


def _calendar(p):
    p.rect(4, 6, 24, 22, r=2)
    p.line([(4, 12), (28, 12)])
    p.line([(10, 3), (10, 8)])
    p.line([(22, 3), (22, 8)])
    for x in (10, 16, 22):
        for y in (17, 23):
            p.dot(x, y, 1.3)


def _chart(p, kind):
    p.line([(4, 4), (4, 28), (28, 28)])
    if kind == 'column':
        for i, h in enumerate((10, 17, 7, 20)):
            p.rect(8 + i * 5, 28 - h, 3.5, h, filled=True)
    elif kind == 'line':
        p.line([(6, 22), (12, 14), (18, 18), (26, 7)])
    else:
        p.circle(17, 15, 10)


def _pie(p):
    p.circle(16, 16, 12)
    p.line([(16, 4), (16, 16), (27, 21)])


def _grid(p):
    p.rect(4, 4, 24, 24)
    for v in (12, 20):
        p.line([(v, 4), (v, 28)])
        p.line([(4, v), (28, v)])


def _columns(p):
    p.rect(4, 5, 24, 22)
    p.line([(12, 5), (12, 27)])
    p.line([(20, 5), (20, 27)])


def _contact(p):
    p.rect(4, 6, 24, 20, r=2)
    p.circle(12, 14, 3)
    p.arc(12, 23, 5, 180, 360)
    _lines(p, 19, 12, 6, 3, gap=4)


def _contacts(p):
    p.rect(7, 4, 20, 24, r=2)
    p.line([(4, 9), (9, 9)])
    p.line([(4, 16), (9, 16)])
    p.line([(4, 23), (9, 23)])
    p.circle(17, 13, 3.5)
    p.arc(17, 23, 5.5, 180, 360)


def _circled_text(p, text):
    p.circle(16, 16, 12.5)
    _letters(p, text, y=11.5, h=9)


def _cursor(p):
    p.line([(8, 4), (8, 25), (13, 20), (17, 28), (20, 26.5), (16.5, 19), (23, 19)], closed=True)


def _database(p):
    p.circle(16, 8, 10, ry=3.5)
    p.line([(6, 8), (6, 24)])
    p.line([(26, 8), (26, 24)])
    p.arc(16, 16, 10, 0, 180, ry=3.5)
    p.arc(16, 24, 10, 0, 180, ry=3.5)


def _eject(p):
    p.shape([(16, 6), (26, 18), (6, 18)], True)
    p.rect(6, 22, 20, 3.5, filled=True)


def _filter(p):
    p.line([(4, 5), (28, 5), (19, 16), (19, 26), (13, 29), (13, 16)], closed=True)


def _forbidden(p):
    p.circle(16, 16, 12)
    p.line([(7.5, 7.5), (24.5, 24.5)])


def _geo(p, alt=False):
    p.line([(16, 29)] + p.arc_pts(16, 12, 8.5, 8.5, 150, 390, 12) + [(16, 29)])
    if alt:
        p.dot(16, 12, 3)
    else:
        p.circle(16, 12, 3)


def _hand(p, closed=False):
    if closed:
        p.rect(7, 12, 19, 12, r=4)
        for x in (11, 15.5, 20):
            p.line([(x, 12), (x, 16)])
        p.line([(10, 24), (11, 28), (23, 28), (24, 24)])
    else:
        for i, x in enumerate((10, 14, 18, 22)):
            top = (9, 5, 5, 8)[i]
            p.line([(x, 18), (x, top)])
        p.line([(22, 10), (22, 20), (20, 27), (11, 27), (6, 20), (5, 15), (7, 14.5), (10, 18)])


def _ibeam(p):
    p.line([(11, 5), (14, 5), (16, 7), (18, 5), (21, 5)])
    p.line([(11, 27), (14, 27), (16, 25), (18, 27), (21, 27)])
    p.line([(16, 7), (16, 25)])


def _image(p):
    p.rect(4, 6, 24, 20, r=1.5)
    p.line([(6, 24), (13, 15), (18, 20), (21, 17), (26, 22)])
    p.circle(21, 11, 2.2)


def _indent(p, out=False):
    for i in range(4):
        x = 13 if i in (1, 2) else 5
        p.line([(x, 6 + i * 6.5), (27, 6 + i * 6.5)])
    if out:
        p.shape([(9, 12), (9, 20), (4.5, 16)], True)
    else:
        p.shape([(5, 12), (5, 20), (9.5, 16)], True)


def _link(p):
    p.rect(3, 11, 14, 10, r=5)
    p.rect(15, 11, 14, 10, r=5)


def _bulb(p):
    p.line([(12, 22)] + p.arc_pts(16, 12, 8.5, 8.5, 130, 410, 14)[::1] + [(20, 22)])
    p.line([(12, 22), (20, 22)])
    p.line([(12.5, 25.5), (19.5, 25.5)])
    p.line([(14, 29), (18, 29)])


def _mic(p):
    p.rect(11.5, 3, 9, 16, r=4.5)
    p.arc(16, 14, 8.5, 0, 180)
    p.line([(16, 22.5), (16, 28)])
    p.line([(11, 28), (21, 28)])


def _next(p, back=False):
    tri = [(7, 7), (21, 16), (7, 25)]
    bar = (24, 7)
    if back:
        tri = [(32 - x, y) for x, y in tri]
        bar = (8 - 3, 7)
    p.shape(tri, True)
    p.rect(bar[0], bar[1], 3, 18, filled=True)


def _number(p, digit):
    _letters(p, digit, y=5, h=22)


def _paperclip(p):
    p.line([(21, 10), (21, 22)] + p.arc_pts(16.5, 22, 4.5, 4.5, 0, 180, 8) + [(12, 8)]
           + p.arc_pts(15.5, 8, 3.5, 3.5, 180, 360, 8) + [(19, 22)])


def _pause(p):
    p.rect(8, 6, 5.5, 20, filled=True)
    p.rect(18.5, 6, 5.5, 20, filled=True)


def _play(p):
    p.shape([(9, 5), (26, 16), (9, 27)], True)


def _popout(p):
    p.line([(14, 6), (5, 6), (5, 27), (26, 27), (26, 18)])
    _arrow(p, 14, 18, 27, 5, head=6)


def _portlet(p, mark):
    p.rect(4, 4, 24, 24, r=2)
    p.line([(4, 10), (28, 10)])
    if mark == 'max':
        p.rect(10, 14, 12, 9)
    elif mark == 'min':
        p.line([(10, 22), (22, 22)])
    elif mark == 'edit':
        p.line([(10, 24), (11, 20.5), (19, 13), (21.5, 15.5), (13.5, 23), (10, 24)])
    elif mark == 'help':
        _letters(p, '', 0)
        p.line([(13, 15)] + p.arc_pts(16, 15, 3, 3, 180, 400, 8) + [(16, 19.5)])
        p.dot(16, 23.5, 1.3)


def _pound(p):
    p.line([(22, 8), (19, 5), (15, 5), (12, 8), (12, 23), (9, 27), (24, 27)])
    p.line([(8, 15), (19, 15)])


def _repeat(p):
    p.line([(6, 18), (6, 10), (24, 10)])
    p.line([(20, 6), (24, 10), (20, 14)])
    p.line([(26, 14), (26, 22), (8, 22)])
    p.line([(12, 18), (8, 22), (12, 26)])


def _send(p):
    p.line([(3, 15), (28, 4), (19, 28), (14, 18), (3, 15)])
    p.line([(14, 18), (28, 4)])


def _shapes(p):
    p.circle(10, 10, 6)
    p.rect(15, 15, 13, 13)
    p.line([(8, 17), (13, 27), (3, 27)], closed=True)


def _share(p):
    p.circle(23, 7, 3.5)
    p.circle(8, 16, 3.5)
    p.circle(23, 25, 3.5)
    p.line([(11, 14.3), (20, 8.7)])
    p.line([(11, 17.7), (20, 23.3)])


def _shift(p):
    p.line([(16, 4), (28, 17), (21, 17), (21, 27), (11, 27), (11, 17), (4, 17)], closed=True)


def _shuffle(p):
    p.line([(4, 9), (10, 9), (20, 23), (27, 23)])
    p.line([(4, 23), (10, 23), (20, 9), (27, 9)])
    p.line([(23, 5), (27, 9), (23, 13)])
    p.line([(23, 19), (27, 23), (23, 27)])


def _suit(p, kind):
    if kind == 'spades':
        pts = []
        for k in range(40):
            t = math.tau * k / 40
            x = 16 * math.sin(t) ** 3
            y = (13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
            pts.append((16 + x * 0.62, 14 + y * 0.62))
        p.shape(pts, True)
        p.fill([(16, 18), (20, 28), (12, 28)])
    else:
        for cx, cy in ((16, 9), (10, 17), (22, 17)):
            p.circle(cx, cy, 5, filled=True)
        p.fill([(16, 16), (20, 28), (12, 28)])


def _tape(p):
    p.rect(3, 7, 26, 18, r=2)
    p.circle(10, 15, 3)
    p.circle(22, 15, 3)
    p.line([(10, 25), (12, 20), (20, 20), (22, 25)])


def _truck(p):
    p.line([(3, 7), (19, 7), (19, 22), (3, 22)], closed=True)
    p.line([(19, 12), (25, 12), (29, 17), (29, 22), (19, 22)])
    p.circle(8, 24, 3, filled=True)
    p.circle(24, 24, 3, filled=True)


def _video(p):
    p.rect(3, 9, 19, 14, r=2)
    p.line([(22, 14), (29, 9), (29, 23), (22, 18)])


def _write(p):
    p.line([(22, 4), (5, 4), (5, 28), (25, 28), (25, 14)])
    p.line([(12, 20), (13, 16.5), (25, 4.5), (28, 7.5), (16, 19.5), (12, 20)])


def _shield_text(p, text):
    p.rect(4, 4, 24, 24, r=5)
    _letters(p, text, y=11, h=10)


def _square_text(p, text):
    p.rect(4, 4, 24, 24, r=2)
    _letters(p, text, y=11, h=10)


def _sex(p, male):
    if male:
        p.circle(13, 19, 8)
        _arrow(p, 18.7, 13.3, 27, 5, head=5)
    else:
        p.circle(16, 12, 8)
        p.line([(16, 20), (16, 30)])
        p.line([(11, 25), (21, 25)])


def _android(p):
    p.arc(16, 15, 8, 180, 360)
    p.line([(8, 15), (24, 15)])
    p.rect(8, 17, 16, 10, r=2)
    p.dot(13, 11.5, 1)
    p.dot(19, 11.5, 1)
    p.line([(11, 5), (12.5, 7.5)])
    p.line([(21, 5), (19.5, 7.5)])


def _android_menu(p):
    for y in (8, 16, 24):
        p.line([(6, y), (26, y)], width=2.6)


def _apple_fruit(p):
    p.line(p.arc_pts(11.5, 18, 7, 9, 90, 270, 10) + p.arc_pts(20.5, 18, 7, 9, -90, 90, 10), closed=True)
    p.line([(16, 10), (17, 4)])
    p.line([(17, 6), (22, 4), (20.5, 8), (17, 6)])


def _asterisk(p):
    for k in range(3):
        a = math.radians(90 + 60 * k)
        p.line([(16 + 11 * math.cos(a), 16 + 11 * math.sin(a)), (16 - 11 * math.cos(a), 16 - 11 * math.sin(a))],
               width=3)


def _back(p):
    p.line([(20, 5), (9, 16), (20, 27)], width=3)


def _forward(p):
    p.line([(12, 5), (23, 16), (12, 27)], width=3)


def _gt(p, circled=False):
    if circled:
        p.circle(16, 16, 12.5)
        p.line([(13, 9), (20, 16), (13, 23)])
    else:
        p.line([(10, 7), (22, 16), (10, 25)], width=3)


def _balloon(p):
    p.circle(16, 12, 8.5, ry=9.5)
    p.fill([(16, 21.5), (18, 24), (14, 24)])
    p.line([(16, 24), (14, 27), (17, 30)])


def _line(p):
    p.line([(5, 27), (27, 5)], width=2.6)


def _circle(p, filled=False):
    p.circle(16, 16, 11, filled=filled)


def _dot(p, hollow=False):
    p.circle(16, 16, 6, filled=not hollow, width=2.6)


def _empty(p):
    p.rect(5, 5, 22, 22, r=2)


def _doc_word(p, letter):
    _doc(p)
    for s in text_strokes(letter, 12.5, 13, 9):
        p.line(s, width=1.6)


def _file(p):
    _doc(p)


def _doc_empty(p):
    _doc(p)
    _lines(p, 12, 15, 8, 3)


def _dir_arrow(p, dx, dy):
    c = 16
    _arrow(p, c - dx * 10, c - dy * 10, c + dx * 10, c + dy * 10, head=7)


def _heart_g(p):
    _heart(p)


def _home_mobile(p):
    p.line([(3, 16), (16, 4.5), (29, 16)], width=2.6)
    p.line([(7, 13), (7, 27), (13.5, 27), (13.5, 20), (18.5, 20), (18.5, 27), (25, 27), (25, 13)], width=2.6)


def _jump(p, out=False):
    if out:
        _popout(p)
    else:
        p.line([(26, 8), (26, 20), (10, 20)])
        p.line([(14, 15), (9, 20), (14, 25)])


def _spin(p):
    _spinner(p)


def _windows(p):
    for x, y in ((5, 5), (17, 5), (5, 17), (17, 17)):
        p.rect(x, y, 10, 10, filled=True)


def _trademark(p, text):
    _letters(p, text, y=10, h=11)


def _fill_tri(p, d):
    _tri(p, d, True)


def _updown(p):
    p.shape([(16, 4), (24, 13), (8, 13)], True)
    p.shape([(8, 19), (24, 19), (16, 28)], True)


def _coverflow(p):
    p.rect(11, 6, 10, 20)
    p.line([(9, 8), (4, 10), (4, 22), (9, 24)])
    p.line([(23, 8), (28, 10), (28, 22), (23, 24)])


def _backspace(p):
    p.line([(11, 7), (28, 7), (28, 25), (11, 25), (3, 16)], closed=True)
    p.line([(15, 12), (23, 20)])
    p.line([(23, 12), (15, 20)])


def _archive(p):
    p.rect(4, 5, 24, 7, r=1)
    p.line([(6, 12), (6, 27), (26, 27), (26, 12)])
    p.line([(13, 17), (19, 17)])


def _addpage(p):
    _doc(p)
    p.line([(16, 13), (16, 23)])
    p.line([(11, 18), (21, 18)])


def _select_all(p):
    p.rect(4, 4, 24, 24, width=1.6)
    p.rect(9, 9, 14, 14, filled=True)


def _alarm_clock(p):
    _clock(p, cy=17, r=10.5)
    p.arc(7, 7, 4, 180, 300)
    p.arc(25, 7, 4, 240, 360)


def _club(p):
    _suit(p, 'club')


def _emoticon(p):
    _sad(p, happy=True)


def _euro(p):
    p.arc(18, 16, 10, 45, 315)
    p.line([(5, 13), (18, 13)])
    p.line([(5, 19), (17, 19)])


def _export(p, imp=False):
    p.line([(12, 5), (5, 5), (5, 27), (19, 27), (19, 22)])
    if imp:
        _arrow(p, 28, 16, 11, 16)
    else:
        _arrow(p, 11, 16, 28, 16)


def _help(p):
    _info(p, help_=True)


def _three_g(p):
    _letters(p, '3G', y=10, h=12)


def _copyright(p, letter='C'):
    _circled_text(p, letter)


def _battery2(p):
    _battery(p, 0.35)


GLYPHS = {
    'Alert': _alert, 'Alert2': _exclaim, 'ExclamationPoint': _exclaim, 'Info': _info,
    'Info2': lambda p: _info(p, circled=False), 'Help': _help, 'Help2': _help,
    'CheckMark': _check, 'X': _x, 'CircledX': lambda p: _x(p, True), 'Plus': _plus,
    'PlusBig': lambda p: _plus(p, big=True), 'Minus': _minus, 'CircledPlus': lambda p: _plus(p, 'circle'),
    'CircledMinus': lambda p: _minus(p, 'circle'), 'SquaredPlus': lambda p: _plus(p, 'square'),
    'SquaredMinus': lambda p: _minus(p, 'square'), 'Asterisk': _asterisk, 'Back': _back, 'Forward': _forward,
    'Gt': _gt, 'GtCircled': lambda p: _gt(p, True), 'Balloon': _balloon, 'Battery': _battery,
    'Battery2': _battery2, 'Bold': _bold, 'Italic': _italic, 'UnderLine': _underline, 'StrikeThrough': _strike,
    'T': _t, 'Book': _book, 'Bullets': lambda p: _list(p, 'bullets'), 'NumberedList': lambda p: _list(p, 'numbers'),
    'List': lambda p: _list(p, 'plain'), 'Camera': _camera, 'Cart': _cart, 'CellBars': _cellbars,
    'Circle': _circle, 'Cloud': _cloud, 'Comments': _comments, 'AddComment': lambda p: _comments(p, True),
    'Copy': _copy, 'Cut': _cut, 'AndroidCut': _cut, 'Paste': _paste, 'AndroidPaste': _paste,
    'DocEmpty': _doc_empty, 'File': _file, 'DocWord': lambda p: _doc_word(p, 'W'),
    'DocExcel': lambda p: _doc_word(p, 'X'), 'DocPDF': lambda p: _doc_word(p, 'P'), 'Dollar': _dollar,
    'Dot': _dot, 'DotHollow': lambda p: _dot(p, True), 'DoubleArrow': _double_arrow, 'Download': _download,
    'DownTriangle': lambda p: _tri(p, 'down', False), 'UpTriangle': lambda p: _tri(p, 'up', False),
    'LeftTriangle': lambda p: _tri(p, 'left', False), 'RightTriangle': lambda p: _tri(p, 'right', False),
    'DownFilledInTriangle': lambda p: _fill_tri(p, 'down'), 'UpFilledInTriangle': lambda p: _fill_tri(p, 'up'),
    'LeftFillTriangle': lambda p: _fill_tri(p, 'left'), 'RightFilledInTriangle': lambda p: _fill_tri(p, 'right'),
    'UpDownFillTriangle': _updown, 'Ellipsis': _ellipsis, 'Email': _envelope, 'Empty': _empty, 'Eye': _eye,
    'Flag': _flag, 'Folder': lambda p: _folder(p, True), 'FolderClosed': _folder, 'FullScreen': _fullscreen,
    'ExitFullScreen': lambda p: _fullscreen(p, True), 'Gear': _gear, 'HLines': _hlines, 'VLines': _vlines,
    'HandPoint': _hand_point, 'Heart': _heart_g, 'HomeMobile': _home_mobile, 'Home': _house,
    'HourGlass': _hourglass, 'Jewel': _jewel, 'JumpBack': _jump, 'JumpOut': lambda p: _jump(p, True),
    'Lightning': _lightning, 'Line': _line, 'Lock': _lock, 'LockOpen': lambda p: _lock(p, True),
    'Music': _music, 'Pages': _pages, 'Pencil': _pencil, 'PortletEdit': lambda p: _portlet(p, 'edit'),
    'PhoneHangUp': lambda p: _phone_handset(p, True), 'Telephone': _phone_handset, 'PhoneDial': _phone_handset,
    'Power': _power, 'Print': _print, 'PushPin': _pin, 'RSS': _rss, 'Recycle': _recycle, 'Reload': _reload,
    'Update': _reload, 'Rewind': _rewind, 'SadFace': _sad, 'Emoticon': _emoticon, 'Save': _save,
    'Screen': _screen, 'Search': _search, 'SimpleArrow': _simple_arrow, 'SimpleClock': _clock, 'Clock': _clock,
    'AlarmClock': _alarm_clock, 'Spinning': _spin, 'Star': _star, 'Stop': _stop, 'Suitcase': _suitcase,
    'Table': _table, 'Tag': _tag, 'TextAlignCenter': lambda p: _align(p, 'center'),
    'TextAlignLeft': lambda p: _align(p, 'left'), 'TextAlignRight': lambda p: _align(p, 'right'),
    'Thumbnails': _thumbnails, 'ThumbsDown': lambda p: _thumb(p, True), 'ThumbsUp': _thumb, 'Trash': _trash,
    'Trash2': _trash, 'Undo': _undo, 'Redo': lambda p: _undo(p, True), 'User': _user_s, 'Users': _users,
    'Volume': _volume, 'Wireless': _wireless, 'Word': _world, 'LinkGlobe': _globe_link, 'AddPage': _addpage,
    'Android': _android, 'AndroidMenu': _android_menu, 'Apple': _apple_fruit, 'AndroidSelectedAll': _select_all,
    'Archive': _archive, 'BackSpace': _backspace, 'Calendar': _calendar,
    'CellPhone': _phone, 'ChartColumn': lambda p: _chart(p, 'column'), 'ChartLine': lambda p: _chart(p, 'line'),
    'ChartPie': _pie, 'Club': _club, 'Spades': lambda p: _suit(p, 'spades'), 'Columns': _columns,
    'Contact': _contact, 'Contacts': _contacts, 'Copyright': _copyright,
    'Registered': lambda p: _copyright(p, 'R'), 'Trademark': lambda p: _trademark(p, 'TM'),
    'CreativeCommons': lambda p: _circled_text(p, 'CC'), 'CoverFlow': _coverflow, 'Cursor': _cursor,
    'Dash': lambda p: p.line([(9, 16), (23, 16)], width=3), 'DataBase': _database,
    'DownArrow': lambda p: _dir_arrow(p, 0, 1), 'UpArrow': lambda p: _dir_arrow(p, 0, -1),
    'LeftArrow': lambda p: _dir_arrow(p, -1, 0), 'RightArrow': lambda p: _dir_arrow(p, 1, 0),
    'DownLeftArrow': lambda p: _dir_arrow(p, -0.7, 0.7), 'DownRightArrow': lambda p: _dir_arrow(p, 0.7, 0.7),
    'UpLeftArrow': lambda p: _dir_arrow(p, -0.7, -0.7), 'UpRightArrow': lambda p: _dir_arrow(p, 0.7, -0.7),
    'Eject': _eject, 'Euro': _euro, 'Export': _export, 'Import': lambda p: _export(p, True), 'Filter': _filter,
    'Forbidden': _forbidden, 'Next': _next, 'RewindChapter': lambda p: _next(p, True), 'GeoLocation': _geo,
    'GeoLocation2': lambda p: _geo(p, True), 'Grid': _grid, 'HandClosed': lambda p: _hand(p, True),
    'HandOpen': _hand, 'IBeam': _ibeam, 'Image': _image, 'Indent': _indent,
    'Outdent': lambda p: _indent(p, True), 'LightBulb': _bulb, 'Link': _link, 'Mic': _mic,
    'PaperClip': _paperclip, 'Pause': _pause, 'PopOut': _popout, 'PortletHelp': lambda p: _portlet(p, 'help'),
    'PortletMaximize': lambda p: _portlet(p, 'max'), 'PortletMinimize': lambda p: _portlet(p, 'min'),
    'Pound': _pound, 'Repeat': _repeat, 'Send': _send, 'Shapes': _shapes, 'Share': _share, 'Shift': _shift,
    'Shuffle': _shuffle, 'Tape': _tape, 'ThreeG': _three_g, 'Truck': _truck, 'VideoCamera': _video,
    'Write': _write, 'Windows': _windows, 'Win8': _windows,
    'male,man': lambda p: _sex(p, True), 'female,woman': lambda p: _sex(p, False),
}
for _d in '0123456789':
    GLYPHS['Number' + _d] = (lambda d: (lambda p: _number(p, d)))(_d)

# The dynamic icons by their first word (lower case).
WORDS = {
    'alarm': _alarm_clock, 'apple': _apple_fruit, 'archive': _archive, 'arrow': _simple_arrow,
    'attachment': _paperclip, 'audio': _volume, 'balloon': _balloon, 'battery': _battery, 'bell': _bell,
    'bolt': _lightning, 'book': _book, 'bookmark': _tag, 'box': _archive, 'briefcase': _suitcase, 'bulb': _bulb,
    'envelope': _envelope, 'globe': _world, 'earth': _world, 'hourglass': _hourglass, 'lock': _lock, 'map': _geo,
    'microphone': _mic, 'monitor': _screen, 'music': _music, 'notebook': _write, 'pen': _pencil,
    'scissors': _cut, 'heart': _heart_g, 'diamond': _jewel, 'star': _star, 'money': _dollar, 'coin': _dollar,
    'laptop': _screen, 'mouse': _cursor, 'newspaper': _pages, 'album': _music, 'headphones': _music,
    'cloud': _cloud, 'analytics': _pie,
}


def letter_mark(p, name):
    """A neutral mark for names without a glyph (brands among them): the first letters
    of the name in a rounded frame."""
    letters = ''.join(ch for ch in name if ch.isascii() and ch.isalnum())[:2].upper() or '?'
    p.rect(3.5, 3.5, 25, 25, r=6)
    h = 11 if len(letters) == 1 else 9
    for s in text_strokes(letters, 16 - text_width(letters, h) / 2, 16 - h / 2, h):
        p.line(s, width=2.2)


def glyph_for(icon_id):
    """The drawing of an icon id; a letter mark for ids without a glyph."""
    base = icon_id[:-4] if icon_id.endswith('.png') else icon_id
    if base in GLYPHS:
        return GLYPHS[base]
    words = [w.strip().lower() for w in base.split(',')]
    for w in words:
        if w in WORDS:
            return WORDS[w]
    # Names written with Chinese words first: take their latin words.
    latin = [w for w in words if w and w.isascii()]
    mark = (latin[0] if latin else base)
    return lambda p: letter_mark(p, mark)


# ---------------------------------------------------------------------------
# Things of daily life, nature and travel (the extended set's icons by their main word)
# ---------------------------------------------------------------------------
def _car(p):
    p.line([(3, 21), (3, 16), (7, 15), (10, 9), (22, 9), (25, 15), (29, 16), (29, 21)], closed=True)
    p.line([(10.5, 15), (21.5, 15)])
    p.circle(9, 22, 3, filled=True)
    p.circle(23, 22, 3, filled=True)


def _bus(p):
    p.rect(6, 3, 20, 22, r=3)
    p.line([(6, 15), (26, 15)])
    p.line([(6, 8), (26, 8)])
    p.dot(10, 20, 1.4)
    p.dot(22, 20, 1.4)
    p.line([(9, 25), (9, 28)])
    p.line([(23, 25), (23, 28)])


def _train(p):
    p.rect(8, 3, 16, 20, r=4)
    p.rect(11, 7, 10, 6, r=1)
    p.dot(12, 18, 1.4)
    p.dot(20, 18, 1.4)
    p.line([(10, 29), (13, 23)])
    p.line([(22, 29), (19, 23)])


def _airplane(p):
    p.line([(16, 3), (18, 6), (18, 12), (29, 19), (29, 21), (18, 18), (18, 24), (22, 27), (22, 29), (16, 27.5),
            (10, 29), (10, 27), (14, 24), (14, 18), (3, 21), (3, 19), (14, 12), (14, 6)], closed=True)


def _bicycle(p):
    p.circle(8, 21, 5.5)
    p.circle(24, 21, 5.5)
    p.line([(8, 21), (13, 11), (21, 11), (24, 21)])
    p.line([(13, 11), (16, 21), (21, 11)])
    p.line([(11, 8), (15, 8)])
    p.line([(21, 11), (20, 7), (23, 7)])


def _boat(p):
    p.line([(3, 20), (29, 20), (24, 27), (8, 27)], closed=True)
    p.line([(16, 20), (16, 3)])
    p.line([(16, 4), (25, 17), (16, 17)])
    p.line([(14, 7), (7, 17), (14, 17)])


def _ship(p):
    p.line([(3, 18), (29, 18), (25, 27), (7, 27)], closed=True)
    p.rect(9, 11, 14, 7)
    p.rect(13, 5, 5, 6)


def _rocket(p):
    p.line([(16, 3), (21, 10), (21, 22), (11, 22), (11, 10)], closed=True)
    p.line([(11, 16), (6, 22), (11, 22)])
    p.line([(21, 16), (26, 22), (21, 22)])
    p.circle(16, 12, 2.2)
    p.line([(14, 25), (14, 28)])
    p.line([(18, 25), (18, 28)])


def _sun(p):
    p.circle(16, 16, 6)
    for k in range(8):
        a = math.radians(45 * k)
        p.line([(16 + 9.5 * math.cos(a), 16 + 9.5 * math.sin(a)), (16 + 13 * math.cos(a), 16 + 13 * math.sin(a))])


def _moon(p):
    p.line(p.arc_pts(16, 16, 12, 12, -60, 240, 18) + p.arc_pts(21, 11, 9, 9, 170, -20 - 360 + 360, 10)[::-1][:0]
           + p.arc_pts(21.5, 11.5, 8.5, 8.5, 150, 330 - 360, 10)[1:], closed=True)


def _tree(p):
    p.line([(16, 3), (26, 16), (20, 16), (27, 24), (5, 24), (12, 16), (6, 16)], closed=True)
    p.line([(16, 24), (16, 29)], width=3)


def _leaf(p):
    p.line(p.arc_pts(26, 26, 20, 20, 180, 270, 10) + p.arc_pts(6, 6, 20, 20, 0, 90, 10), closed=True)
    p.line([(4, 28), (20, 12)])


def _flower(p):
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        p.circle(16 + 6 * math.cos(a), 13 + 6 * math.sin(a), 4)
    p.dot(16, 13, 2.2)
    p.line([(16, 20), (16, 29)])
    p.line([(16, 26), (11, 22)])


def _umbrella(p):
    p.line(p.arc_pts(16, 16, 13, 12, 180, 360, 14) + [(3, 16)], closed=True)
    p.line([(16, 16), (16, 26)] + p.arc_pts(13, 26, 3, 3, 0, 180, 6))


def _snowflake(p):
    for k in range(3):
        a = math.radians(90 + 60 * k)
        p.line([(16 + 13 * math.cos(a), 16 + 13 * math.sin(a)), (16 - 13 * math.cos(a), 16 - 13 * math.sin(a))])
    for k in range(6):
        a = math.radians(90 + 60 * k)
        x, y = 16 + 8 * math.cos(a), 16 + 8 * math.sin(a)
        for da in (-40, 40):
            b = a + math.radians(180 + da)
            p.line([(x, y), (x - 4 * math.cos(b + math.pi), y - 4 * math.sin(b + math.pi))], width=1.6)


def _fire(p):
    p.line([(16, 3), (22, 11), (24, 18), (22, 25), (16, 29), (10, 25), (8, 18), (11, 13), (13, 17), (14, 10)],
           closed=True)
    p.line([(16, 27), (13, 23), (15, 18), (18, 22), (19, 25)])


def _mountain(p):
    p.line([(2, 27), (12, 9), (17, 17), (21, 12), (30, 27)], closed=True)
    p.line([(9, 14.5), (12, 16), (14.5, 13.5)])


def _key(p):
    p.circle(10, 16, 6)
    p.line([(16, 16), (29, 16), (29, 21)])
    p.line([(24, 16), (24, 20)])


def _gift(p):
    p.rect(5, 12, 22, 6)
    p.line([(7, 18), (7, 28), (25, 28), (25, 18)])
    p.line([(16, 12), (16, 28)])
    p.line([(16, 12), (11, 6), (8, 9), (16, 12), (21, 6), (24, 9), (16, 12)])


def _cup(p):
    p.line([(5, 10), (23, 10), (21, 26), (7, 26)], closed=True)
    p.line([(22.5, 13)] + p.arc_pts(23, 17, 4, 4, -90, 90, 8) + [(21.5, 21)])
    p.line([(11, 3), (10, 7)])
    p.line([(16, 3), (15, 7)])


def _trophy(p):
    p.line([(9, 4), (23, 4), (23, 11)] + p.arc_pts(16, 11, 7, 7, 0, 180, 8) + [(9, 4)])
    p.arc(8, 9, 3.5, 90, 270)
    p.arc(24, 9, 3.5, -90, 90)
    p.line([(16, 18), (16, 24)])
    p.line([(10, 28), (22, 28), (20, 24), (12, 24)], closed=True)


def _crown(p):
    p.line([(4, 24), (4, 9), (10, 16), (16, 6), (22, 16), (28, 9), (28, 24)], closed=True)
    p.line([(4, 28), (28, 28)])


def _dice(p):
    p.rect(5, 5, 22, 22, r=4)
    for x, y in ((11, 11), (21, 11), (16, 16), (11, 21), (21, 21)):
        p.dot(x, y, 1.8)


def _fish(p):
    p.line(p.arc_pts(14, 24, 12, 12, 215, 325, 10) + p.arc_pts(14, 8, 12, 12, 35, 145, 10), closed=True)
    p.line([(23.5, 16), (30, 10), (30, 22)], closed=True)
    p.dot(8.5, 14, 1.4)


def _cat(p):
    p.line([(6, 27), (6, 11), (8, 4), (13, 9), (19, 9), (24, 4), (26, 11), (26, 27)], closed=True)
    p.dot(12, 16, 1.5)
    p.dot(20, 16, 1.5)
    p.line([(14.5, 21), (16, 22.5), (17.5, 21)])


def _bird(p):
    p.line([(3, 14), (9, 16), (14, 11), (20, 12), (23, 8), (28, 8), (25, 11), (25, 17), (20, 24), (11, 25),
            (7, 22), (10, 19)], closed=False)
    p.line([(14, 25), (13, 29)])
    p.line([(18, 24), (18, 29)])


def _building(p):
    p.rect(7, 3, 18, 26)
    for y in (7, 12, 17):
        for x in (11, 16, 21):
            p.rect(x - 1.2, y, 2.4, 2.4, filled=True)
    p.rect(13.5, 23, 5, 6)


def _bank(p):
    p.line([(3, 11), (16, 4), (29, 11)], closed=True)
    for x in (7, 13, 19, 25):
        p.line([(x, 14), (x, 24)])
    p.line([(3, 27), (29, 27)])


def _tent(p):
    p.line([(2, 27), (16, 5), (30, 27)], closed=True)
    p.line([(16, 5), (12, 27)])
    p.line([(16, 5), (20, 27)])


def _anchor(p):
    p.circle(16, 6, 2.5)
    p.line([(16, 8.5), (16, 28)])
    p.line([(10, 13), (22, 13)])
    p.arc(16, 18, 10, 20, 160)
    p.line([(4.5, 20), (6.6, 21.4), (8, 19)])
    p.line([(27.5, 20), (25.4, 21.4), (24, 19)])


def _compass(p):
    p.circle(16, 16, 12.5)
    p.fill([(16, 7), (19, 16), (13, 16)])
    p.line([(13, 16), (16, 25), (19, 16)], closed=True)


def _hammer(p):
    p.line([(6, 9), (12, 4), (24, 9), (18, 12), (16, 10)])
    p.line([(17, 11), (26, 28)], width=3)


def _gamepad(p):
    p.line([(9, 9), (23, 9)] + p.arc_pts(23, 17, 7, 8, -90, 90, 8) + [(19, 25), (13, 25)]
           + p.arc_pts(9, 17, 7, 8, 90, 270, 8), closed=True)
    p.line([(7, 17), (12, 17)])
    p.line([(9.5, 14.5), (9.5, 19.5)])
    p.dot(21, 15, 1.4)
    p.dot(24, 18, 1.4)


def _robot(p):
    p.rect(6, 9, 20, 15, r=3)
    p.line([(16, 9), (16, 4)])
    p.dot(16, 4, 1.6)
    p.circle(11.5, 15, 2)
    p.circle(20.5, 15, 2)
    p.line([(12, 20), (20, 20)])
    p.line([(10, 24), (10, 28)])
    p.line([(22, 24), (22, 28)])


def _magnet(p):
    p.line([(8, 4), (8, 18)] + p.arc_pts(16, 18, 8, 8, 180, 0, 10)[::-1][::-1] + [(24, 4)], closed=False)
    p.line([(14, 4), (14, 18)] + p.arc_pts(16, 18, 2, 2, 180, 0, 4) + [(18, 4)])
    p.line([(8, 4), (14, 4)])
    p.line([(18, 4), (24, 4)])
    p.line([(8, 9), (14, 9)])
    p.line([(18, 9), (24, 9)])


def _bottle(p):
    p.line([(13, 3), (19, 3), (19, 8), (22, 12), (22, 28), (10, 28), (10, 12), (13, 8)], closed=True)
    p.line([(10, 16), (22, 16)])
    p.line([(10, 23), (22, 23)])


def _pizza(p):
    p.line([(4, 7), (28, 7), (16, 29)], closed=True)
    p.line([(5, 10.5), (27, 10.5)])
    p.circle(13, 15, 1.8)
    p.circle(19, 16, 1.8)
    p.circle(16, 21, 1.5)


def _ice_cream(p):
    p.line([(9, 14), (16, 29), (23, 14)])
    p.line(p.arc_pts(16, 13, 7.5, 7.5, 180, 360, 12) + [(23.5, 13), (8.5, 13)])


def _cake(p):
    p.rect(5, 15, 22, 12, r=1.5)
    p.line([(5, 20), (9, 18), (13, 20), (17, 18), (21, 20), (27, 18)])
    for x in (11, 16, 21):
        p.line([(x, 15), (x, 10)])
        p.dot(x, 7.5, 1.2)


def _puzzle(p):
    p.line([(5, 9), (12, 9)] + p.arc_pts(15, 7, 3, 3, 160, 380, 8) + [(18, 9), (25, 9), (25, 15)]
           + p.arc_pts(27, 18, 3, 3, 250, 470, 8) + [(25, 21), (25, 28), (5, 28)], closed=True)


def _palette(p):
    p.line(p.arc_pts(16, 16, 13, 12, 40, 330, 20) + [(20, 12), (21, 16), (26, 20)], closed=True)
    for x, y in ((10, 11), (15, 8), (9, 17), (12, 22)):
        p.dot(x, y, 1.6)


def _brush(p):
    p.line([(27, 4), (15, 17)], width=2.6)
    p.line([(14, 16), (9, 18), (7, 24), (4, 28), (10, 27), (15, 24), (17, 19)], closed=True)


def _ruler(p):
    p.line([(3, 21), (21, 3), (29, 11), (11, 29)], closed=True)
    for k in range(1, 6):
        x, y = 3 + k * 3, 21 - k * 3
        p.line([(x, y), (x + (2.5 if k % 2 else 4), y + (2.5 if k % 2 else 4))], width=1.5)


def _glasses(p):
    p.circle(9, 18, 5.5)
    p.circle(23, 18, 5.5)
    p.line([(14.5, 18), (17.5, 18)])
    p.line([(3.5, 17), (2.5, 12)])
    p.line([(28.5, 17), (29.5, 12)])


def _shirt(p):
    p.line([(11, 4), (4, 8), (2, 15), (7, 16), (8, 12), (8, 28), (24, 28), (24, 12), (25, 16), (30, 15), (28, 8),
            (21, 4), (16, 8)], closed=True)


def _keyboard(p):
    p.rect(3, 8, 26, 16, r=2)
    for y in (12, 16):
        for x in (7, 11, 15, 19, 23):
            p.dot(x + 1, y, 1.1)
    p.line([(10, 20), (22, 20)])


def _wallet(p):
    p.line([(24, 10), (24, 6), (6, 6)] + p.arc_pts(6, 8, 2, 2, 270, 90, 4) + [(5, 10)])
    p.rect(4, 10, 24, 17, r=2)
    p.rect(19, 15, 9, 7, r=1.5)


def _door(p):
    p.line([(7, 29), (7, 3), (25, 3), (25, 29)])
    p.line([(4, 29), (28, 29)])
    p.dot(21, 17, 1.6)


def _chair(p):
    p.line([(9, 3), (9, 28)])
    p.line([(9, 17), (23, 17), (23, 28)])
    p.line([(9, 5), (14, 5), (14, 17)])


def _bed(p):
    p.line([(3, 8), (3, 27)])
    p.line([(3, 22), (29, 22), (29, 27)])
    p.line([(3, 17), (29, 17), (29, 22)])
    p.rect(6, 12, 6, 5, r=2)


def _headphones(p):
    p.arc(16, 17, 11, 180, 360)
    p.rect(4, 17, 5, 10, r=2)
    p.rect(23, 17, 5, 10, r=2)


def _drop(p):
    p.line([(16, 3)] + p.arc_pts(16, 20, 8, 8, -30, 210, 14) + [(16, 3)])


def _bomb(p):
    p.circle(14, 19, 9)
    p.line([(20, 12), (23, 9)], width=3)
    p.line([(23, 9)] + p.arc_pts(26, 9, 3, 3, 180, 300, 4))
    p.line([(28, 3), (28, 5)], width=1.5)


def _bug(p):
    p.circle(16, 18, 7, ry=9)
    p.circle(16, 7.5, 3.5)
    p.line([(16, 12), (16, 27)])
    for y in (14, 19, 24):
        p.line([(9, y), (4, y - 2)])
        p.line([(23, y), (28, y - 2)])


def _coin(p):
    p.circle(16, 16, 12)
    p.circle(16, 16, 8.5, width=1.4)
    p.line([(19, 12.5), (14, 12.5), (13, 14.5), (19, 17.5), (18, 19.5), (13, 19.5)])
    p.line([(16, 10), (16, 22)], width=1.6)


def _calculator(p):
    p.rect(7, 3, 18, 26, r=2)
    p.rect(10, 6, 12, 6)
    for y in (16, 20, 24):
        for x in (11, 16, 21):
            p.dot(x, y, 1.3)


def _lamp(p):
    p.line([(9, 13), (13, 4), (21, 4), (25, 13)], closed=True)
    p.line([(17, 13), (17, 26)])
    p.line([(11, 28), (23, 28)])


def _ladder(p):
    p.line([(9, 3), (9, 29)])
    p.line([(23, 3), (23, 29)])
    for y in (8, 14, 20, 26):
        p.line([(9, y), (23, y)])


def _bridge(p):
    p.line([(2, 20), (30, 20)])
    p.line([(2, 11)] + p.arc_pts(16, 26, 14, 15, 200, 340, 12) + [(30, 11)])
    for x in (9, 16, 23):
        p.line([(x, 20), (x, 11.5 + abs(16 - x) * 0.05)])


def _lighthouse(p):
    p.line([(12, 10), (20, 10), (22, 29), (10, 29)], closed=True)
    p.rect(12, 4, 8, 6)
    p.line([(11, 18), (21, 18)])
    p.line([(8, 7), (4, 5)])
    p.line([(24, 7), (28, 5)])


def _lifebuoy(p):
    p.circle(16, 16, 12)
    p.circle(16, 16, 5.5)
    for a in (45, 135, 225, 315):
        r = math.radians(a)
        p.line([(16 + 5.5 * math.cos(r), 16 + 5.5 * math.sin(r)), (16 + 12 * math.cos(r), 16 + 12 * math.sin(r))],
               width=3)


WORDS.update({
    'car': _car, 'bus': _bus, 'train': _train, 'airplane': _airplane, 'bicycle': _bicycle, 'boat': _boat,
    'sailboat': _boat, 'ship': _ship, 'rocket': _rocket, 'sun': _sun, 'moon': _moon, 'tree': _tree,
    'leaf': _leaf, 'flower': _flower, 'rose': _flower, 'umbrella': _umbrella, 'snowflake': _snowflake,
    'fire': _fire, 'candle': _fire, 'mountain': _mountain, 'key': _key, 'gift': _gift, 'coffee': _cup,
    'cup': _cup, 'trophy': _trophy, 'award': _trophy, 'crown': _crown, 'dice': _dice, 'fish': _fish,
    'cat': _cat, 'bird': _bird, 'dove': _bird, 'building': _building, 'factory': _building, 'bank': _bank,
    'tent': _tent, 'anchor': _anchor, 'compass': _compass, 'hammer': _hammer, 'gamepad': _gamepad,
    'robot': _robot, 'magnet': _magnet, 'bottle': _bottle, 'milk': _bottle, 'pizza': _pizza,
    'ice cream': _ice_cream, 'cake': _cake, 'birthday cake': _cake, 'puzzle': _puzzle, 'palette': _palette,
    'brush': _brush, 'ruler': _ruler, 'glasses': _glasses, 'shirt': _shirt, 'keyboard': _keyboard,
    'wallet': _wallet, 'door': _door, 'chair': _chair, 'bed': _bed, 'headphones': _headphones,
    'bomb': _bomb, 'bug': _bug, 'coin': _coin, 'calculator': _calculator, 'lamp': _lamp, 'ladder': _ladder,
    'bridge': _bridge, 'lighthouse': _lighthouse, '生活buoy': _lifebuoy, 'juice': _cup, 'beer': _cup,
    'bucket': _cup, 'hospital': _building, 'castle': _bank, 'blender': _bottle, 'kettle': _cup,
})
GLYPHS['Lifebuoy'] = _lifebuoy


# ---------------------------------------------------------------------------
# Animals, foods and things of daily life that had only a letter mark
# ---------------------------------------------------------------------------
def _ellipse_pts(p, cx, cy, rx, ry, tilt=0.0, n=36):
    """The points of an ellipse turned by tilt degrees."""
    t = math.radians(tilt)
    pts = []
    for x, y in p.arc_pts(0, 0, rx, ry, 0, 360, n)[:-1]:
        pts.append((cx + x * math.cos(t) - y * math.sin(t), cy + x * math.sin(t) + y * math.cos(t)))
    return pts


def _eyes(p, y=16, dx=4, r=1.3, cx=16):
    p.dot(cx - dx, y, r)
    p.dot(cx + dx, y, r)


def _bear(p):
    p.circle(8.5, 9.5, 3.5)
    p.circle(23.5, 9.5, 3.5)
    p.circle(16, 18, 10.5)
    _eyes(p, 16)
    p.circle(16, 22.5, 3.8, ry=3)
    p.dot(16, 21.3, 1.3)


def _panda(p):
    p.circle(8.5, 9.5, 3.5, filled=True)
    p.circle(23.5, 9.5, 3.5, filled=True)
    p.circle(16, 18, 10.5)
    p.shape(_ellipse_pts(p, 11.5, 17, 2.4, 3.2, 25), filled=True)
    p.shape(_ellipse_pts(p, 20.5, 17, 2.4, 3.2, -25), filled=True)
    p.dot(16, 22, 1.4)
    p.line([(14, 24.5), (16, 25.5), (18, 24.5)], width=1.5)


def _pig(p):
    p.line([(7, 12), (6, 4), (12, 8)])
    p.line([(25, 12), (26, 4), (20, 8)])
    p.circle(16, 17, 11)
    _eyes(p, 13.5, 4.5)
    p.circle(16, 20.5, 4.5, ry=3.2)
    p.dot(14.3, 20.5, 1.0)
    p.dot(17.7, 20.5, 1.0)


def _rabbit(p):
    p.circle(12.5, 8, 2.6, ry=6.5)
    p.circle(19.5, 8, 2.6, ry=6.5)
    p.circle(16, 21, 8)
    _eyes(p, 19.5, 3.2)
    p.line([(16, 23), (14.5, 25)], width=1.5)
    p.line([(16, 23), (17.5, 25)], width=1.5)


def _tiger(p):
    p.circle(8, 9, 3.2)
    p.circle(24, 9, 3.2)
    p.circle(16, 18, 10.5)
    for x in (13, 16, 19):
        p.line([(x, 8), (x, 11.5)], width=1.6)
    p.line([(6, 17), (9, 18)], width=1.6)
    p.line([(26, 17), (23, 18)], width=1.6)
    _eyes(p, 16.5)
    p.fill([(14, 21), (18, 21), (16, 23)])
    p.line([(16, 23), (16, 25), (13.5, 26)], width=1.5)
    p.line([(16, 25), (18.5, 26)], width=1.5)


def _lion(p):
    mane = []
    for k in range(24):
        a = math.radians(k * 15)
        r = 13.5 if k % 2 else 11.5
        mane.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
    p.line(mane, closed=True)
    p.circle(16, 16, 7.5)
    _eyes(p, 14.5, 3)
    p.fill([(14.3, 17.5), (17.7, 17.5), (16, 19.5)])
    p.line([(13.5, 21), (16, 19.5), (18.5, 21)], width=1.5)


def _fox(p):
    p.line([(4, 4), (11, 10), (21, 10), (28, 4), (27, 16), (16, 28), (5, 16)], closed=True)
    p.line([(5, 16), (11, 18), (16, 28), (21, 18), (27, 16)], width=1.5)
    _eyes(p, 15, 4.5)
    p.dot(16, 25.5, 1.5)


def _dog(p):
    p.rect(8, 6, 16, 20, r=7)
    p.shape([(8, 8), (3, 11), (4, 20), (8, 17)], filled=True)
    p.shape([(24, 8), (29, 11), (28, 20), (24, 17)], filled=True)
    _eyes(p, 14, 3.5)
    p.circle(16, 20, 2.2, ry=1.6, filled=True)
    p.line([(16, 21.5), (16, 23.5)], width=1.5)


def _deer(p):
    p.line([(11, 13), (8, 6), (4, 4)])
    p.line([(8, 6), (9, 2.5)])
    p.line([(9.3, 9), (5, 9)])
    p.line([(21, 13), (24, 6), (28, 4)])
    p.line([(24, 6), (23, 2.5)])
    p.line([(22.7, 9), (27, 9)])
    p.line([(10, 14), (22, 14), (21, 22), (18, 28), (14, 28), (11, 22)], closed=True)
    p.line([(10, 14), (5, 15)])
    p.line([(22, 14), (27, 15)])
    _eyes(p, 18, 3)
    p.dot(16, 26, 1.4)


def _horse(p):
    p.line([(12, 29), (13, 23), (8, 24), (4, 22), (4, 18), (11, 9), (13, 3), (16, 7), (21, 7), (27, 14), (28, 29)])
    p.line([(16, 7), (22, 11), (25, 20)], width=1.6)
    p.dot(11, 13, 1.3)


def _elephant(p):
    p.circle(16, 14, 8)
    p.line([(9, 10), (3, 8), (3, 20), (9.5, 19)])
    p.line([(23, 10), (29, 8), (29, 20), (22.5, 19)])
    _eyes(p, 12.5, 3.5)
    p.line([(14, 21), (14, 27), (17, 29), (19, 27)])
    p.line([(18, 21), (18, 26)])


def _chicken(p):
    p.line([(11, 8), (10, 15), (6, 13), (5, 20), (10, 25), (20, 25), (25, 19), (27, 13), (23, 15), (20, 13),
            (19, 8), (16, 6), (11, 8)])
    p.fill([(12, 6.5), (13, 3), (15, 5), (17, 3), (18, 6.5)])
    p.fill([(10.5, 9.5), (6.5, 11), (10.5, 12)])
    p.dot(14, 9.5, 1.2)
    p.line([(13, 25), (13, 29), (11, 29)], width=1.6)
    p.line([(18, 25), (18, 29), (20, 29)], width=1.6)


def _frog(p):
    p.shape(_ellipse_pts(p, 16, 19, 13, 9))
    p.circle(10, 10, 4)
    p.circle(22, 10, 4)
    p.dot(10, 10, 1.6)
    p.dot(22, 10, 1.6)
    p.arc(16, 18, 7, 25, 155)


def _kangaroo(p):
    p.line([(20, 3), (21, 8), (24, 7), (26, 10), (22, 12), (21, 15), (23, 20), (22, 26), (25, 28), (16, 28),
            (13, 24), (4, 29), (11, 21), (14, 15), (18, 11), (18, 4)], closed=True)
    p.line([(21, 15), (25, 17)], width=1.6)
    p.dot(22, 9, 1.1)


def _whale(p):
    p.line([(3, 17)] + p.arc_pts(14, 17, 11, 8, 180, 360, 14)[1:] + [(25, 17), (28, 13), (30, 11), (29, 16),
                                                                      (30, 21), (27, 19)]
           + p.arc_pts(14, 17, 11, 8, 0, 180, 14)[1:], closed=True)
    p.dot(8, 16, 1.3)
    p.line([(12, 8), (12, 4)], width=1.6)
    p.arc(10, 4, 2, 270, 360, width=1.4)
    p.arc(14, 4, 2, 180, 270, width=1.4)


def _octopus(p):
    p.line(p.arc_pts(16, 13, 9, 9, 150, 390, 18))
    _eyes(p, 12.5, 3.5)
    for x0 in (8, 12.5, 16, 19.5, 24):
        d = -1 if x0 < 16 else 1
        p.line([(x0, 18), (x0 + d * 1.5, 22), (x0 - d * 0.5, 25), (x0 + d * 1.5, 28)], width=1.8)


def _jellyfish(p):
    p.line(p.arc_pts(16, 15, 11, 10, 180, 360, 16) + [(27, 15), (5, 15)], closed=True)
    for x0 in (9, 14, 18, 23):
        p.line([(x0, 15), (x0 - 1.5, 19), (x0 + 1, 23), (x0 - 1, 28)], width=1.6)


def _bee(p):
    p.shape(_ellipse_pts(p, 11, 10, 4, 6, -30))
    p.shape(_ellipse_pts(p, 21, 10, 4, 6, 30))
    p.circle(16, 20, 7, ry=8.5)
    p.line([(9.5, 18), (22.5, 18)], width=2.4)
    p.line([(10, 23), (22, 23)], width=2.4)
    p.line([(16, 28.5), (16, 30.5)], width=1.8)


def _butterfly(p):
    p.shape(_ellipse_pts(p, 9, 11, 6, 5, -20))
    p.shape(_ellipse_pts(p, 23, 11, 6, 5, 20))
    p.shape(_ellipse_pts(p, 10.5, 21, 4.5, 4, 20))
    p.shape(_ellipse_pts(p, 21.5, 21, 4.5, 4, -20))
    p.line([(16, 9), (16, 26)], width=2.6)
    p.line([(16, 9), (13, 4)], width=1.4)
    p.line([(16, 9), (19, 4)], width=1.4)


def _dragon(p):
    p.line([(4, 27), (8, 19), (7, 13), (11, 8), (15, 7), (19, 3), (19, 8), (25, 9), (29, 13), (27, 15), (21, 14),
            (17, 16), (18, 21), (14, 27)], closed=True)
    p.line([(11, 8), (9, 3), (14, 7)], width=1.6)
    p.dot(21, 10.5, 1.3)
    p.line([(8, 19), (4, 17)], width=1.5)
    p.line([(7, 13), (3, 11)], width=1.5)


def _bone(p):
    p.line([(10, 12), (22, 12)])
    p.line([(10, 20), (22, 20)])
    for cx in (8, 24):
        p.circle(cx, 12.3, 3.3)
        p.circle(cx, 19.7, 3.3)


def _ghost(p):
    p.line(p.arc_pts(16, 14, 10, 10, 180, 360, 16)
           + [(26, 28), (22.5, 25), (19, 28), (16, 25), (13, 28), (9.5, 25), (6, 28), (6, 14)], closed=True)
    p.circle(12, 14, 1.8, filled=True)
    p.circle(20, 14, 1.8, filled=True)
    p.circle(16, 20, 1.6, ry=2.2)


def _cactus(p):
    p.line([(13, 25), (13, 7)] + p.arc_pts(16, 7, 3, 3, 180, 360, 6) + [(19, 25)])
    p.line([(13, 18), (9, 18)] + p.arc_pts(9, 15, 3, 3, 90, 180, 4) + [(6, 15), (6, 11)])
    p.line([(19, 15), (23, 15)] + p.arc_pts(23, 12, 3, 3, 90, 0, 4) + [(26, 12), (26, 8)])
    p.line([(8, 25), (24, 25), (22, 30), (10, 30)], closed=True)


def _carrot(p):
    p.line([(9, 27), (25, 11), (21, 7), (5, 23)], closed=False)
    p.line([(5, 23), (4, 28), (9, 27)])
    p.line([(23, 9), (28, 3)])
    p.line([(24, 10), (30, 8)])
    p.line([(22, 8), (23, 2)])
    p.line([(12, 19), (14, 21)], width=1.5)
    p.line([(16, 15), (18, 17)], width=1.5)


def _cherry(p):
    p.circle(9, 23, 5)
    p.circle(22, 23, 5)
    p.line([(9, 18), (16, 4), (22, 18)])
    p.fill([(16, 4), (22, 3), (26, 6), (20, 7)])


def _grapes(p):
    for x, y in ((10, 11), (16, 11), (22, 11), (13, 16.5), (19, 16.5), (16, 22)):
        p.circle(x, y, 3.2)
    p.circle(16, 27.5, 2.6)
    p.line([(16, 8), (16, 3)])
    p.line([(16, 5), (21, 3)])


def _lemon(p):
    p.line([(4, 16)] + p.arc_pts(16, 16, 10, 8, 195, 345, 14) + [(28, 16)]
           + p.arc_pts(16, 16, 10, 8, 15, 165, 14) + [(4, 16)], closed=True)
    p.line([(9, 14), (12, 12)], width=1.4)


def _tomato(p):
    p.circle(16, 18, 11, ry=10)
    p.line([(16, 8), (16, 4)])
    p.line([(10, 9), (16, 10), (12, 12.5)], width=1.8)
    p.line([(22, 9), (16, 10), (20, 12.5)], width=1.8)


def _pumpkin(p):
    p.circle(16, 18, 12, ry=10)
    p.circle(16, 18, 5, ry=10)
    p.line([(16, 8), (17, 3), (20, 3)])


def _mushroom(p):
    p.line([(3, 16)] + p.arc_pts(16, 16, 13, 12, 180, 360, 16) + [(29, 16), (3, 16)], closed=True)
    p.line([(12, 16), (11, 28), (21, 28), (20, 16)])
    p.circle(10, 10.5, 1.8)
    p.circle(18, 7.5, 1.6)
    p.circle(22, 12, 1.6)


def _egg(p):
    p.line(p.arc_pts(16, 18, 9, 11, 0, 180, 16) + p.arc_pts(16, 18, 9, 14, 180, 360, 16)[1:], closed=True)


def _bread(p):
    p.line([(6, 28), (6, 14)] + p.arc_pts(10, 12, 6, 6, 180, 270, 4) + p.arc_pts(22, 12, 6, 6, 270, 360, 4)
           + [(26, 14), (26, 28)], closed=True)
    for x in (11, 16, 21):
        p.line([(x, 11), (x + 2, 14)], width=1.5)


def _bowl(p):
    p.line([(3, 16), (29, 16)] + p.arc_pts(16, 16, 13, 11, 0, 180, 16)[1:], closed=True)
    p.line([(11, 27), (21, 27)])
    for x in (11, 16, 21):
        p.line([(x, 12), (x - 1.5, 9), (x + 0.5, 6), (x - 1, 3)], width=1.5)


def _cookie(p):
    p.circle(16, 16, 12)
    for x, y in ((11, 11), (19, 10), (21, 18), (13, 20), (17, 24), (9, 16.5)):
        p.dot(x, y, 1.4)


def _donut(p):
    p.circle(16, 16, 12)
    p.circle(16, 16, 4)
    for x, y, dx, dy in ((9, 12, 1.5, -1), (22, 10, 1, 1.5), (23, 20, -1.5, 1), (11, 22, 1.5, 1), (16, 7, 1.5, 0)):
        p.line([(x, y), (x + dx, y + dy)], width=1.5)


def _hamburger(p):
    p.line([(4, 13)] + p.arc_pts(16, 13, 12, 9, 180, 360, 14)[1:] + [(28, 13)], closed=True)
    p.line([(4, 17), (8, 19), (12, 17), (16, 19), (20, 17), (24, 19), (28, 17)])
    p.line([(4, 21.5), (28, 21.5)], width=2.6)
    p.rect(4, 24, 24, 5, r=2.5)


def _fork_knife(p):
    p.line([(5, 3), (5, 10), (9, 14), (13, 10), (13, 3)])
    p.line([(9, 3), (9, 10)])
    p.line([(9, 14), (9, 29)], width=2.6)
    p.line([(23, 29), (23, 3), (27, 7), (27, 17), (23, 17)], width=2.2)


def _knife(p):
    p.line([(12, 17), (25, 3), (28, 4), (16, 21)], closed=True)
    p.line([(14, 19), (5, 28)], width=3.6)


def _axe(p):
    p.line([(8, 29), (22, 6)], width=2.6)
    p.line([(17, 7), (22, 2), (29, 9), (26, 15), (21, 12)], closed=False)
    p.line([(17, 7), (21, 12)])


def _sword(p):
    p.line([(26, 3), (30, 3), (29, 7), (12, 24), (8, 20)], closed=True)
    p.line([(6, 18), (14, 26)], width=2.6)
    p.line([(10, 22), (4, 28)], width=2.6)
    p.dot(3.5, 28.5, 1.5)


def _atom(p):
    for tilt in (0, 60, 120):
        p.shape(_ellipse_pts(p, 16, 16, 13, 5, tilt))
    p.dot(16, 16, 2)


def _baby(p):
    p.circle(16, 17, 11)
    p.line([(16, 6), (14, 4), (17, 2.5), (19, 4.5)], width=1.6)
    _eyes(p, 16, 4)
    p.arc(16, 19, 4, 30, 150)
    p.circle(16, 26, 1.5)


def _backpack(p):
    p.rect(7, 7, 18, 22, r=5)
    p.line([(12, 7)] + p.arc_pts(16, 7, 4, 4, 180, 360, 6) + [(20, 7)])
    p.rect(10, 18, 12, 7, r=1.5)
    p.line([(10, 21), (22, 21)], width=1.5)


def _handbag(p):
    p.line([(8, 12), (24, 12), (28, 28), (4, 28)], closed=True)
    p.line([(11, 12)] + p.arc_pts(16, 12, 5, 6, 180, 360, 8) + [(21, 12)])
    p.line([(14, 17), (18, 17)], width=1.6)


def _shopping_bag(p):
    p.rect(6, 11, 20, 18, r=1.5)
    p.line([(11, 15), (11, 10)] + p.arc_pts(16, 10, 5, 5, 180, 360, 8) + [(21, 10), (21, 15)])
    p.dot(11, 15.5, 1.2)
    p.dot(21, 15.5, 1.2)


def _baseball(p):
    p.circle(16, 16, 12)
    p.arc(3, 16, 9, -55, 55)
    p.arc(29, 16, 9, 125, 235)
    for y in (11, 16, 21):
        p.line([(10, y - 1), (12.5, y + 0.5)], width=1.2)
        p.line([(22, y - 1), (19.5, y + 0.5)], width=1.2)


def _basketball(p):
    p.circle(16, 16, 12)
    p.line([(16, 4), (16, 28)], width=1.6)
    p.line([(4, 16), (28, 16)], width=1.6)
    p.arc(3, 16, 9.5, -58, 58, width=1.6)
    p.arc(29, 16, 9.5, 122, 238, width=1.6)


def _soccer(p):
    p.circle(16, 16, 12)
    pent = [(16 + 4.5 * math.cos(math.radians(a)), 16 + 4.5 * math.sin(math.radians(a)))
            for a in (-90, -18, 54, 126, 198)]
    p.shape(pent, filled=True)
    for x, y in pent:
        p.line([(x, y), (16 + (x - 16) * 2.6, 16 + (y - 16) * 2.6)], width=1.6)


def _barcode(p):
    x = 6.0
    for w in (2, 1, 1, 2.5, 1, 2, 1, 1, 2.5, 1, 2):
        p.line([(x, 8), (x, 24)], width=w * 0.9)
        x += w * 0.9 / 2 + 1.6 + (0.45 * w)
    p.line([(3, 5), (3, 9)], width=1.4)
    p.line([(3, 5), (7, 5)], width=1.4)
    p.line([(29, 23), (29, 27)], width=1.4)
    p.line([(25, 27), (29, 27)], width=1.4)


def _basket(p):
    p.line([(3, 14), (29, 14), (25, 28), (7, 28)], closed=True)
    p.line([(8, 14), (13, 4)])
    p.line([(24, 14), (19, 4)])
    for x in (11, 16, 21):
        p.line([(x, 17), (x, 25)], width=1.5)


def _bath(p):
    p.line([(3, 15), (29, 15), (27, 23), (22, 26), (10, 26), (5, 23)], closed=True)
    p.line([(7, 15), (7, 6)] + p.arc_pts(10, 6, 3, 3, 180, 360, 4) + [(13, 8)])
    p.line([(9, 26), (8, 29)])
    p.line([(23, 26), (24, 29)])


def _binoculars(p):
    p.circle(9, 21, 6)
    p.circle(23, 21, 6)
    p.line([(4, 19), (7, 7), (12, 7), (13, 15)])
    p.line([(28, 19), (25, 7), (20, 7), (19, 15)])
    p.line([(13, 15), (19, 15)])


def _brain(p):
    p.line(p.arc_pts(10, 10, 5, 5, 150, 300, 6) + p.arc_pts(16, 7, 4, 4, 220, 320, 4)
           + p.arc_pts(22, 10, 5, 5, 240, 390, 6) + p.arc_pts(23, 19, 6, 6, 300, 440, 8)
           + p.arc_pts(16, 24, 5, 4, 20, 160, 6) + p.arc_pts(9, 19, 6, 6, 100, 240, 8), closed=True)
    p.line([(16, 6), (16, 27)], width=1.5)
    p.line([(9, 14), (12, 16), (10, 19)], width=1.4)
    p.line([(23, 14), (20, 16), (22, 19)], width=1.4)


def _chess_knight(p):
    p.line([(9, 25), (11, 17), (6, 15), (7, 11), (13, 5), (14, 2.5), (17, 4), (22, 7), (24, 14), (23, 25)],
           closed=True)
    p.rect(6, 25, 20, 4, r=1)
    p.dot(15, 9, 1.3)


def _desk(p):
    p.line([(2, 11), (30, 11)], width=2.6)
    p.line([(5, 11), (5, 28)])
    p.rect(17, 11, 10, 17)
    p.line([(17, 17.5), (27, 17.5)])
    p.line([(20.5, 14.5), (23.5, 14.5)], width=1.5)
    p.line([(20.5, 21), (23.5, 21)], width=1.5)


def _eraser(p):
    p.line([(4, 20), (17, 7), (28, 18), (19, 27), (11, 27)], closed=True)
    p.line([(10, 14), (21, 25)])
    p.line([(14, 29), (29, 29)], width=1.5)


def _fan(p):
    p.circle(16, 13, 10)
    for a in (0, 120, 240):
        p.shape(_ellipse_pts(p, 16 + 4.5 * math.cos(math.radians(a - 90)), 13 + 4.5 * math.sin(math.radians(a - 90)),
                             2.4, 4.5, a))
    p.dot(16, 13, 1.3)
    p.line([(16, 23), (16, 27)])
    p.line([(10, 29), (22, 29)])


def _hat(p):
    p.line([(8, 20), (8, 12)] + p.arc_pts(16, 12, 8, 7, 180, 360, 10) + [(24, 12), (24, 20)])
    p.shape(_ellipse_pts(p, 16, 21, 14, 4))
    p.line([(8, 17), (24, 17)], width=1.6)


def _helicopter(p):
    p.line([(3, 6), (23, 6)], width=2.2)
    p.line([(13, 6), (13, 10)])
    p.shape(_ellipse_pts(p, 13, 16, 8, 6))
    p.line([(5.5, 15), (12, 15), (12, 10.5)], width=1.5)
    p.line([(21, 15), (29, 13)])
    p.line([(29, 10), (29, 16)], width=1.6)
    p.line([(6, 26), (20, 26)])
    p.line([(9, 21.5), (9, 26)], width=1.6)
    p.line([(17, 21.5), (17, 26)], width=1.6)


def _igloo(p):
    p.line([(3, 26)] + p.arc_pts(16, 26, 13, 14, 180, 360, 18)[1:] + [(29, 26), (3, 26)], closed=True)
    p.line([(12, 26), (12, 22)] + p.arc_pts(16, 22, 4, 4, 180, 360, 6) + [(20, 26)])
    p.line([(5, 19), (12, 19)], width=1.5)
    p.line([(20, 19), (27, 19)], width=1.5)
    p.line([(8, 13), (24, 13)], width=1.5)
    p.line([(16, 13), (16, 18)], width=1.5)


def _island(p):
    p.line([(4, 25)] + p.arc_pts(15, 27, 11, 5, 200, 340, 10) + [(26, 25)])
    p.line([(3, 29), (7, 28), (11, 29), (15, 28), (19, 29), (23, 28), (27, 29)], width=1.5)
    p.line([(15, 23), (16, 14), (17, 8)])
    p.line([(17, 8), (11, 7), (7, 11)])
    p.line([(17, 8), (22, 5), (27, 8)])
    p.line([(17, 8), (13, 3)])
    p.line([(17, 8), (23, 12)])


def _jacket(p):
    p.line([(12, 4), (5, 8), (3, 28), (29, 28), (27, 8), (20, 4), (16, 9)], closed=True)
    p.line([(16, 9), (16, 28)], width=1.5)
    p.line([(12, 4), (16, 14), (20, 4)], width=1.5)
    p.line([(8, 12), (8, 28)], width=1.5)
    p.line([(24, 12), (24, 28)], width=1.5)


def _kite(p):
    p.line([(20, 2), (29, 11), (20, 20), (11, 11)], closed=True)
    p.line([(20, 2), (20, 20)], width=1.5)
    p.line([(11, 11), (29, 11)], width=1.5)
    p.line([(20, 20), (16, 23), (13, 21), (10, 25), (7, 23), (4, 29)], width=1.6)


def _motorcycle(p):
    p.circle(7, 22, 5)
    p.circle(25, 22, 5)
    p.line([(7, 22), (12, 16), (19, 16), (25, 22)])
    p.line([(12, 16), (10, 13), (5, 13)])
    p.line([(19, 16), (22, 9), (25, 9)])
    p.line([(14, 16), (15, 21), (19, 21)])


def _necklace(p):
    pts = p.arc_pts(16, 6, 12, 14, 0, 180, 12)
    for x, y in pts[1:-1]:
        p.circle(x, y, 1.6)
    p.shape([(16, 20.5), (19, 24.5), (16, 29), (13, 24.5)])


def _parachute(p):
    p.line([(3, 14)] + p.arc_pts(16, 14, 13, 11, 180, 360, 16)[1:] + [(29, 14), (24, 13), (20, 14), (16, 13),
                                                                      (12, 14), (8, 13), (3, 14)], closed=True)
    p.line([(3, 14), (14, 24)], width=1.4)
    p.line([(29, 14), (18, 24)], width=1.4)
    p.line([(16, 13), (16, 24)], width=1.4)
    p.rect(13, 24, 6, 5, r=1)


def _rainbow(p):
    for r in (13, 10, 7):
        p.arc(16, 25, r, 180, 360)
    p.line([(1.5, 25.5), (8.5, 25.5)], width=1.5)
    p.line([(23.5, 25.5), (30.5, 25.5)], width=1.5)


def _shell(p):
    p.line([(16, 28)] + p.arc_pts(16, 17, 13, 12, 170, 370, 20) + [(16, 28)], closed=True)
    for a in (200, 235, 270, 305, 340):
        r = math.radians(a)
        p.line([(16, 28), (16 + 12.5 * math.cos(r), 17 + 11.5 * math.sin(r))], width=1.4)
    p.line([(12, 28), (20, 28)])


def _shoe(p):
    p.line([(3, 25), (3, 10), (10, 10), (14, 16), (24, 18), (29, 21), (29, 25)], closed=True)
    p.line([(3, 21), (29, 21)], width=1.5)
    p.line([(9, 13), (12, 12)], width=1.4)
    p.line([(11, 16), (14, 15)], width=1.4)


def _snowman(p):
    p.circle(16, 21, 8)
    p.circle(16, 9.5, 5)
    p.rect(12, 2, 8, 3.5, filled=True)
    p.line([(10, 5.5), (22, 5.5)])
    _eyes(p, 9, 2)
    p.dot(16, 18, 1.1)
    p.dot(16, 22, 1.1)
    p.line([(8.5, 17), (3, 13)], width=1.6)
    p.line([(23.5, 17), (29, 13)], width=1.6)


def _tooth(p):
    p.line([(6, 10), (8, 6), (12, 5), (16, 7), (20, 5), (24, 6), (26, 10), (25, 16), (23, 21), (22, 28), (19, 28),
            (18, 21), (14, 21), (13, 28), (10, 28), (9, 21), (7, 16)], closed=True)


def _tractor(p):
    p.circle(10, 21, 7)
    p.circle(10, 21, 2)
    p.circle(25, 24, 4)
    p.line([(5, 14), (5, 6), (15, 6), (17, 14), (28, 14), (28, 20)])
    p.line([(17, 21), (21, 21)])
    p.line([(23, 14), (23, 8)], width=2.2)


WORDS.update({
    'atom': _atom, 'axe': _axe, 'baby': _baby, 'backpack': _backpack, 'bag': _handbag, 'bag shopping': _shopping_bag,
    'ball': _baseball, 'barcode': _barcode, 'basket': _basket, 'basketball': _basketball, 'bath': _bath,
    'bear': _bear, 'bee': _bee, 'binoculars': _binoculars, 'bone': _bone, 'bowl': _bowl, 'brain': _brain,
    'bread': _bread, 'butterfly': _butterfly, 'cactus': _cactus, 'carrot': _carrot, 'cherry': _cherry,
    'chess': _chess_knight, 'chicken': _chicken, 'cookie': _cookie, 'deer': _deer, 'desk': _desk, 'dog': _dog,
    'donut': _donut, 'dragon': _dragon, 'egg': _egg, 'elephant': _elephant, 'eraser': _eraser, 'fan': _fan,
    'football': _soccer, 'fork': _fork_knife, 'fox': _fox, 'frog': _frog, 'ghost': _ghost, 'grapes': _grapes,
    'hamburger': _hamburger, 'hat': _hat, 'helicopter': _helicopter, 'horse': _horse, 'igloo': _igloo,
    'island': _island, 'jacket': _jacket, 'jellyfish': _jellyfish, 'kangaroo': _kangaroo, 'kite': _kite,
    'knife': _knife, 'lemon': _lemon, 'lion': _lion, 'motorcycle': _motorcycle, 'mushroom': _mushroom,
    'necklace': _necklace, 'octopus': _octopus, 'panda': _panda, 'parachute': _parachute, 'pig': _pig,
    'pumpkin': _pumpkin, 'rabbit': _rabbit, 'rainbow': _rainbow, 'shell': _shell, 'shoe': _shoe,
    'snowman': _snowman, 'sword': _sword, 'tiger': _tiger, 'tomato': _tomato, 'tooth': _tooth,
    'tractor': _tractor, 'whale': _whale,
})
GLYPHS['Bag, shopping, streamline'] = _shopping_bag
