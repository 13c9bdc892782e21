from .canvas import WIRE, picture


# ---------------------------------------------------------------------------
# Look pictures of the mobile kinds: device frames, bars, keyboards, switches, the
# contact avatar, the mock screens, and the inspector's orientation and screen choices.
#
#   ipad, TabletPC      537 x 702; screens (34, 53)-(506, 635) and (33, 35)-(505, 637).
#   iphone, phone       400 x 702; screens (30, 87)-(372, 609) and (30, 60)-(372, 607).
#                       The frames are nine-sliced without their centre: the screen stays
#                       clear and the kinds fill it; turned frames are these turned.
#   StatusBar(IOS), StatusBar(Android)
#                       340 x 20, white on clear, content only at the ends (the iOS bar
#                       within 0..95 and 260..340, the Android bar within 262..340): the
#                       kinds recolour them and keep the middle clear; the phone frames draw
#                       them as they are over their black status bar.
#   navigationbar       360 x 48, the three system buttons in one colour (recoloured).
#   Back, AndroidMenu, Avatar(Mobile)
#                       128 x 128 glyphs in one colour with alpha (recoloured).
#   AndroidCut, AndroidPaste, AndroidSelectedAll
#                       the contextual bar's icons, 64 x 64, drawn at 32 x 32.
#   iphoneKeyboard_portrait 988 x 694, iphoneKeyboard_landscape 780 x 260.
#   switchOn, switchOff 78 x 24; iosOnSwitch, iosOffSwitch 47 x 28 (sketch), 39 x 26
#                       (wireframe).
#   quickcontact, timepicker, timepicker2
#                       the mock screens (sketch 340 x 525, 340 x 321, 340 x 441;
#                       wireframe 340 x 526, 351 x 332, 344 x 446).
#   HLine_1             the common line again in the kinds' folder (the phones' bar line).
# ---------------------------------------------------------------------------
WHITE = '#ffffff'
GLYPH = '#000000'


def _frame(c, screen, rounded, camera, home):
    """A device body around a clear screen: the outline, the bezel's inner edge, a camera
    above and a home button or speaker below."""
    sk = c.sketch
    w, h = c.w, c.h
    sl, st, sr, sb = screen
    # The bezel: the body less the screen, filled, so that the screen stays clear.
    r = rounded
    c.items.append(f'<path fill-rule="evenodd" fill="{c.col("fill")}" d="'
                   f'M{2 + r},2 H{w - 2 - r} A{r},{r} 0 0 1 {w - 2},{2 + r} V{h - 2 - r} A{r},{r} 0 0 1 {w - 2 - r},{h - 2} '
                   f'H{2 + r} A{r},{r} 0 0 1 2,{h - 2 - r} V{2 + r} A{r},{r} 0 0 1 {2 + r},2 Z '
                   f'M{sl},{st} V{sb} H{sr} V{st} Z"/>')
    c.rect(2, 2, w - 4, h - 4, color='ink', r=r, width=2.2 if sk else 2)
    c.rect(sl - 1, st - 1, sr - sl + 2, sb - st + 2, color='ink', width=1.4 if sk else 1)
    cx = w / 2
    if camera == 'dot':
        c.circle(cx, st / 2, 4, color='ink', fill='fill2')
    else:
        c.circle(cx - 40, st / 2, 4, color='ink', fill='fill2')
        c.rect(cx - 28, st / 2 - 3, 56, 6, color='ink', fill='fill2', r=3)
    if home == 'round':
        bottom = (sb + h) / 2
        c.circle(cx, bottom, min(24, (h - sb) / 2 - 10), color='ink', fill=None, width=1.6 if sk else 1)
    elif home == 'square':
        bottom = (sb + h) / 2
        c.rect(cx - 10, bottom - 8, 20, 16, color='ink', r=3, width=1.4 if sk else 1)
    elif home == 'keys':
        bottom = (sb + h) / 2
        c.poly([(cx - 80, bottom), (cx - 70, bottom - 7), (cx - 70, bottom + 7)], color='ink')
        c.circle(cx, bottom, 8, color='ink')
        c.rect(cx + 66, bottom - 7, 14, 14, color='ink')


def device_frames(look):
    base = f'components/{look["name"]}/'
    picture(base + 'ipad', 537, 702, look, lambda c: _frame(c, (34, 53, 506, 635), 36, 'dot', 'round'))
    picture(base + 'TabletPC', 537, 702, look, lambda c: _frame(c, (33, 35, 505, 637), 24, 'dot', 'keys'))
    picture(base + 'iphone', 400, 702, look, lambda c: _frame(c, (30, 87, 372, 609), 52, 'speaker', 'round'))
    picture(base + 'phone', 400, 702, look, lambda c: _frame(c, (30, 60, 372, 607), 36, 'speaker', 'keys'))


def _signal(c, x, y, color):
    for i in range(5):
        c.circle(x + 3 + i * 6, y, 2.2, color=color, fill=color if i < 4 else None, width=0.8)


def _battery(c, x, y, color):
    c.rect(x, y - 4.5, 20, 9, color=color, width=1)
    c.rect(x + 20.5, y - 2, 2, 4, color=None, fill=color)
    c.rect(x + 2, y - 2.5, 13, 5, color=None, fill=color)


def _wifi(c, x, y, color):
    for r in (7, 4.5):
        c.path(f'M{x - r},{y - r * 0.4} Q{x},{y - r * 1.3} {x + r},{y - r * 0.4}', color=color, width=1.2)
    c.circle(x, y + 1, 1.3, color=None, fill=color)


def status_bars(look):
    base = f'components/{look["name"]}/'

    def ios(c):
        _signal(c, 4, 10, WHITE)
        c.text(36, 14, 'Carrier', 10, WHITE)
        _wifi(c, 84, 11, WHITE)
        c.text(296, 14, '100%', 9, WHITE, anchor='end')
        _battery(c, 300, 10, WHITE)

    def android(c):
        _wifi(c, 270, 11, WHITE)
        c.poly([(280, 15), (292, 15), (292, 4)], color=None, fill=WHITE)
        c.rect(298, 5, 7, 11, color=None, fill=WHITE)
        c.rect(299.5, 3.5, 4, 2, color=None, fill=WHITE)
        c.text(337, 14, '4:20', 10, WHITE, anchor='end')

    picture(base + 'StatusBar(IOS)', 340, 20, look, ios)
    picture(base + 'StatusBar(Android)', 340, 20, look, android)

    def navigation(c):
        y = 24
        c.poly([(82, y), (98, y - 10), (98, y + 10)], color=WHITE, width=2)
        c.circle(180, y, 10, color=WHITE, width=2)
        c.rect(254, y - 9, 18, 18, color=WHITE, r=2, width=2)

    picture(base + 'navigationbar', 360, 48, look, navigation)


def glyphs(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'
    wd = 10 if sk else 9

    def back(c):
        c.poly([(80, 28), (44, 64), (80, 100)], color=GLYPH, closed=False, width=wd)

    def menu(c):
        for y in (38, 64, 90):
            c.circle(64, y, 9, color=GLYPH if sk else None, fill=GLYPH, width=2)

    def avatar(c):
        c.circle(64, 46, 24, color=None, fill=GLYPH)
        c.path('M18,118 C22,88 42,78 64,78 C86,78 106,88 110,118 Z', color=None, fill=GLYPH)

    picture(base + 'Back', 128, 128, look, back)
    picture(base + 'AndroidMenu', 128, 128, look, menu)
    picture(base + 'Avatar(Mobile)', 128, 128, look, avatar)

    def cut(c):
        c.circle(20, 48, 9, width=3)
        c.circle(44, 48, 9, width=3)
        c.line(26, 41, 46, 10, width=3)
        c.line(38, 41, 18, 10, width=3)

    def paste(c):
        c.rect(14, 12, 36, 44, width=3, r=3)
        c.rect(24, 7, 16, 9, width=3, fill='fill2', r=2)
        for y in (28, 36, 44):
            c.line(22, y, 42, y, color='soft', width=2.5)

    def select_all(c):
        c.rect(10, 10, 44, 44, width=3)
        c.rect(20, 20, 24, 24, color=None, fill='fill2')
        c.poly([(22, 32), (29, 39), (42, 24)], closed=False, width=3)

    picture(base + 'AndroidCut', 64, 64, look, cut)
    picture(base + 'AndroidPaste', 64, 64, look, paste)
    picture(base + 'AndroidSelectedAll', 64, 64, look, select_all)
    # The phones' bar line: the common line again.
    picture(base + 'HLine_1', 80 if not sk else 60, 1 if not sk else 3, look,
            lambda c: c.line(0 if not sk else 1, c.h / 2, c.w, c.h / 2, color='ink', width=1 if not sk else 1.3))


def _keys(c, rows, left, top, width, height, gap, label_size):
    """A keyboard: rows of (label, units) keys over a light panel."""
    c.rect(0, 0, c.w, c.h, color=None, fill='fill')
    key_h = (height - gap * (len(rows) - 1)) / len(rows)
    for i, row in enumerate(rows):
        units = sum(u for _, u in row)
        unit = (width - gap * (len(row) - 1)) / units
        x = left + (width - (unit * units + gap * (len(row) - 1))) / 2
        y = top + i * (key_h + gap)
        for label, u in row:
            kw = unit * u
            special = len(label) != 1
            c.rect(x, y, kw, key_h, color='soft' if not c.sketch else 'ink', fill='fill2' if special else 'paper',
                   r=6, width=1.2 if c.sketch else 1)
            if label:
                c.text(x + kw / 2, y + key_h / 2 + label_size * 0.35, label, label_size, 'ink', anchor='middle')
            x += kw + gap


KEY_ROWS = [
    [(k, 1) for k in 'QWERTYUIOP'],
    [(k, 1) for k in 'ASDFGHJKL'],
    [('⇧', 1.4)] + [(k, 1) for k in 'ZXCVBNM'] + [('⌫', 1.4)],
    [('123', 1.6), ('☺', 1.2), ('space', 5.2), ('return', 2.2)],
]


def keyboards(look):
    base = f'components/{look["name"]}/'
    picture(base + 'iphoneKeyboard_portrait', 988, 694, look,
            lambda c: _keys(c, KEY_ROWS, 10, 20, 968, 654, 20, 40))
    picture(base + 'iphoneKeyboard_landscape', 780, 260, look,
            lambda c: _keys(c, KEY_ROWS, 8, 8, 764, 244, 8, 18))


def switches(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    def android(on):
        def draw(c):
            fill = 'accentFill' if on else 'fill2'
            c.rect(1, 3, 76, 18, color='ink', fill='fill', r=3, width=1.3 if sk else 1)
            kx = 40 if on else 2
            c.rect(kx, 4, 36, 16, color='ink' if sk else None, fill=fill, r=2)
            c.text(kx + 18, 16, 'ON' if on else 'OFF', 9, 'paper' if on and not sk else 'ink', anchor='middle', bold=True)
        return draw

    picture(base + 'switchOn', 78, 24, look, android(True))
    picture(base + 'switchOff', 78, 24, look, android(False))
    w, h = (47, 28) if sk else (39, 26)

    def ios(on):
        def draw(c):
            r = h / 2 - 1
            c.rect(1, 1, w - 2, h - 2, color='ink' if sk or not on else None, fill='accentFill' if on else 'paper',
                   r=r, width=1.3 if sk else 1)
            cx = w - 1 - r if on else 1 + r
            c.circle(cx, h / 2, r - 1.5, color='ink' if sk else 'soft', fill='paper', width=1.2 if sk else 1)
        return draw

    picture(base + 'iosOnSwitch', w, h, look, ios(True))
    picture(base + 'iosOffSwitch', w, h, look, ios(False))


def mock_screens(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    def quick_contact(c):
        w, h = c.w, c.h
        c.rect(0, 0, w, h, color=None, fill='paper')
        c.rect(0, 0, w, 230, color=None, fill='fill2')
        c.circle(w / 2, 100, 52, color='ink', fill='fill')
        c.circle(w / 2, 86, 18, color=None, fill='soft')
        c.path(f'M{w / 2 - 34},140 C{w / 2 - 30},116 {w / 2 + 30},116 {w / 2 + 34},140', color=None, fill='soft')
        c.text(w / 2, 190, 'Contact', 20, 'ink', anchor='middle', bold=True)
        c.scribble(w / 2 - 50, 212, 100)
        for i, label in enumerate(('Call', 'Message', 'Email')):
            y = 250 + i * 80
            c.circle(44, y + 24, 20, color='accent', fill=None)
            c.text(80, y + 20, label, 15, 'ink')
            c.scribble(80, y + 36, 150)
            c.line(16, y + 66, w - 16, y + 66, color='soft', width=1)
        c.rect(20, h - 46, w - 40, 32, color='ink', fill='fill', r=6)
        c.text(w / 2, h - 25, 'Edit contact', 13, 'ink', anchor='middle')

    def wheel(c, columns, top, height):
        w = c.w
        c.rect(0, top, w, height, color=None, fill='paper')
        row = height / 5
        for col, values in columns:
            x0, x1 = col
            for i, v in enumerate(values):
                y = top + row * i + row / 2 + 6
                size = 22 if i == 2 else 16
                c.text((x0 + x1) / 2, y, v, size, 'ink' if i == 2 else 'soft', anchor='middle', bold=i == 2)
        c.line(8, top + row * 2, w - 8, top + row * 2, color='accent', width=1.4 if sk else 1)
        c.line(8, top + row * 3, w - 8, top + row * 3, color='accent', width=1.4 if sk else 1)

    def time_picker(c):
        w, h = c.w, c.h
        c.rect(1, 1, w - 2, h - 2, color='ink', fill='paper', r=8)
        c.text(w / 2, 36, 'Set time', 18, 'ink', anchor='middle', bold=True)
        c.line(12, 54, w - 12, 54, color='soft', width=1)
        third = (w - 24) / 3
        wheel(c, [((12, 12 + third), ['07', '08', '09', '10', '11']),
                  ((12 + third, 12 + 2 * third), ['18', '19', '20', '21', '22']),
                  ((12 + 2 * third, w - 12), ['', 'AM', 'PM', '', ''])], 62, h - 130)
        c.line(12, h - 62, w - 12, h - 62, color='soft', width=1)
        c.line(w / 2, h - 62, w / 2, h - 8, color='soft', width=1)
        c.text(w / 4, h - 28, 'Cancel', 15, 'ink', anchor='middle')
        c.text(3 * w / 4, h - 28, 'Done', 15, 'accent', anchor='middle', bold=True)

    def clock(c):
        import math
        w, h = c.w, c.h
        c.rect(1, 1, w - 2, h - 2, color='ink', fill='paper', r=8)
        c.rect(1, 1, w - 2, 96, color=None, fill='fill2', r=8)
        c.text(w / 2, 70, '4:20', 48, 'ink', anchor='middle', bold=True)
        cx, cy, r = w / 2, 96 + (h - 160) / 2, min(w, h - 160) / 2 - 24
        c.circle(cx, cy, r + 10, color='ink', fill='fill')
        for k in range(12):
            a = math.radians(k * 30 - 60)
            c.text(cx + r * math.cos(a), cy + r * math.sin(a) + 5, str(k + 1), 14, 'ink', anchor='middle')
        a = math.radians(4 * 30 - 90 + 10)
        c.line(cx, cy, cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), color='accent', width=3)
        a = math.radians(20 * 6 - 90)
        c.line(cx, cy, cx + r * 0.85 * math.cos(a), cy + r * 0.85 * math.sin(a), color='accent', width=2)
        c.circle(cx, cy, 4, color=None, fill='accent')
        c.text(w / 4, h - 26, 'Cancel', 15, 'ink', anchor='middle')
        c.text(3 * w / 4, h - 26, 'OK', 15, 'accent', anchor='middle', bold=True)

    if sk:
        picture(base + 'quickcontact', 340, 525, look, quick_contact)
        picture(base + 'timepicker', 340, 321, look, time_picker)
        picture(base + 'timepicker2', 340, 441, look, clock)
    else:
        picture(base + 'quickcontact', 340, 526, look, quick_contact)
        picture(base + 'timepicker', 351, 332, look, time_picker)
        picture(base + 'timepicker2', 344, 446, look, clock)


def mobile_kind_pictures(look):
    device_frames(look)
    status_bars(look)
    glyphs(look)
    keyboards(look)
    switches(look)
    mock_screens(look)


def mobile_choice_icons():
    """The inspector's choices of the frames and the keyboard, 16 x 16."""
    base = 'Resource/images/'
    ink = '#454545'

    def device(x, y, w, h, screen=None):
        def draw(c):
            c.items.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="1.5" fill="none" stroke="{ink}" '
                           f'stroke-width="1.1"/>')
            if screen:
                screen(c)
        return draw

    # On its side and upright.
    picture(base + 'iphone_v', 16, 16, WIRE, device(1.5, 4.5, 13, 7))
    picture(base + 'iphone_h', 16, 16, WIRE, device(4.5, 1.5, 7, 13))

    def bars(top, bottom, black):
        def screen(c):
            if black:
                c.items.append(f'<rect x="5.5" y="3.5" width="5" height="9" fill="{ink}"/>')
                return
            c.items.append(f'<rect x="5.5" y="3.5" width="5" height="1.5" fill="{ink}"/>')
            if top:
                c.items.append(f'<path d="M5.5,6.5 H10.5" stroke="{ink}" stroke-width="0.8"/>')
            if bottom:
                c.items.append(f'<path d="M5.5,10.5 H10.5" stroke="{ink}" stroke-width="0.8"/>')
        return device(4.5, 1.5, 7, 13, screen)

    picture(base + 'iphone_allwrite', 16, 16, WIRE, bars(False, False, False))
    picture(base + 'iphone_toponly', 16, 16, WIRE, bars(True, False, False))
    picture(base + 'iphone_topbackbottom', 16, 16, WIRE, bars(True, True, False))
    picture(base + 'iphone_allback', 16, 16, WIRE, bars(False, False, True))

    def keyboard(w, h):
        def draw(c):
            x, y = (16 - w) / 2, (16 - h) / 2
            c.items.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="1" fill="none" stroke="{ink}" '
                           f'stroke-width="1"/>')
            cols = 5 if w > 12 else 3
            for r in range(2):
                for k in range(cols):
                    kx = x + 1.5 + k * (w - 3) / cols
                    ky = y + 1.5 + r * 2.2
                    c.items.append(f'<rect x="{kx:.2f}" y="{ky:.2f}" width="{(w - 3) / cols - 0.8:.2f}" height="1.3" '
                                   f'fill="{ink}"/>')
            c.items.append(f'<rect x="{x + w / 4:.2f}" y="{y + h - 2.5:.2f}" width="{w / 2:.2f}" height="1.2" '
                           f'fill="{ink}"/>')
        return draw

    picture(base + 'keyboard_wide', 16, 16, WIRE, keyboard(15, 8))
    picture(base + 'keyboard_standard', 16, 16, WIRE, keyboard(11, 9))
