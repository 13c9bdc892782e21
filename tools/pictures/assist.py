from .canvas import WIRE, picture


# ---------------------------------------------------------------------------
# The assist toolbar's buttons (16 x 16, flat): play, insert picture, add, crop,
# split, rotate, flip vertically and horizontally, bring forward and send backward.
# Dark strokes on the bar's light grey, the accent colour for what the action moves or
# makes.
# ---------------------------------------------------------------------------
INK = '#4a4e55'
ACCENT = '#41c7db'


def assist_pictures():
    base = 'Resource/images/'

    def play_s(c):
        c.circle(8, 8, 6.5, color=INK, fill=None, width=1.2)
        c.poly([(6.5, 5), (11, 8), (6.5, 11)], color=None, fill=ACCENT, closed=True)

    def image(c):
        c.rect(1.5, 2.5, 13, 11, color=INK, fill='#ffffff', r=1.5, width=1.2)
        c.circle(5.5, 6, 1.4, color=None, fill=ACCENT)
        c.path('M2.5,12.5 L6.5,8.5 L9,11 L11,9 L13.5,11.5 L13.5,12.5 Z', color=None, fill=INK)

    def plus(c):
        c.path('M8,3 L8,13 M3,8 L13,8', color=INK, width=1.8)

    def crop(c):
        c.path('M4.5,1.5 L4.5,11.5 L14.5,11.5 M1.5,4.5 L11.5,4.5 L11.5,14.5', color=INK, width=1.4)
        c.rect(5.5, 5.5, 5, 5, color=None, fill=ACCENT)

    def break_(c):
        c.rect(1.5, 1.5, 13, 13, color=INK, fill='#ffffff', r=1.5, width=1.2)
        c.path('M8,2 L8,14 M2,8 L14,8', color=ACCENT, width=1.4)

    def rotation(c):
        c.path('M12.6,9.2 A5,5 0 1 1 11.2,4.4', color=INK, width=1.4)
        c.poly([(9.2, 2.2), (13.6, 2.6), (12.6, 6.8)], color=None, fill=INK, closed=True)

    def vflip(c):
        c.poly([(3, 6.5), (8, 1.5), (13, 6.5)], color=INK, fill='#ffffff', closed=True, width=1.2)
        c.poly([(3, 9.5), (8, 14.5), (13, 9.5)], color=None, fill=ACCENT, closed=True)
        c.path('M1,8 L15,8', color=INK, width=1)

    def hflip(c):
        c.poly([(6.5, 3), (1.5, 8), (6.5, 13)], color=INK, fill='#ffffff', closed=True, width=1.2)
        c.poly([(9.5, 3), (14.5, 8), (9.5, 13)], color=None, fill=ACCENT, closed=True)
        c.path('M8,1 L8,15', color=INK, width=1)

    def tofront(c):
        c.rect(1.5, 5.5, 9, 9, color=INK, fill='#ffffff', width=1.2)
        c.rect(5.5, 1.5, 9, 9, color=INK, fill=ACCENT, width=1.2)

    def toback(c):
        c.rect(5.5, 1.5, 9, 9, color=INK, fill=ACCENT, width=1.2)
        c.rect(1.5, 5.5, 9, 9, color=INK, fill='#ffffff', width=1.2)

    for name, draw in (('play_s', play_s), ('image', image), ('plus', plus), ('crop', crop), ('break', break_),
                       ('rotation', rotation), ('vflip', vflip), ('hflip', hflip), ('tofront', tofront),
                       ('toback', toback)):
        picture(base + name, 16, 16, WIRE, draw)
