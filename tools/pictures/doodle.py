from .canvas import WIRE, picture


# ---------------------------------------------------------------------------
# The doodle canvas's buttons (24 x 24, flat): OK (a green tick in a round badge),
# cancel (a grey cross) and erase (an eraser over a wiped stroke). Round white badges,
# so that they read on the grey bands around the drawing area as on the white page.
# ---------------------------------------------------------------------------
INK = '#4a4e55'
ACCENT = '#41c7db'
OK_GREEN = '#2fae62'
CANCEL_RED = '#e0584f'


def doodle_pictures():
    base = 'Resource/images/'

    def badge(c):
        c.circle(12, 12, 10.5, color='#c9ccd1', fill='#ffffff', width=1)

    def ok(c):
        badge(c)
        c.path('M7,12.5 L10.5,16 L17,8.5', color=OK_GREEN, width=2.4)

    def cancel(c):
        badge(c)
        c.path('M8.5,8.5 L15.5,15.5 M15.5,8.5 L8.5,15.5', color=CANCEL_RED, width=2.2)

    def erase(c):
        badge(c)
        c.path('M6,17.5 L18,17.5', color=ACCENT, width=1.4)
        c.poly([(7.5, 13.5), (13, 8), (17, 12), (13.5, 15.5), (9.5, 15.5)], color=INK, fill='#ffffff',
               closed=True, width=1.3)
        c.poly([(7.5, 13.5), (10, 11), (14, 15), (13.5, 15.5), (9.5, 15.5)], color=None, fill=INK, closed=True)

    for name, draw in (('ok', ok), ('cancel', cancel), ('erase', erase)):
        picture(base + name, 24, 24, WIRE, draw)
