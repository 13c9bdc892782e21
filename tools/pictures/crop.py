from .canvas import WIRE, picture


# ---------------------------------------------------------------------------
# The slice toolbar's mode buttons (16 x 16): a picture cut into four, into a top and
# a bottom piece, and into a left and a right piece. The frame in ink, the cut in the
# accent colour.
# ---------------------------------------------------------------------------
INK = '#4a4e55'
ACCENT = '#41c7db'


def crop_pictures():
    base = 'Resource/images/'

    def frame(c):
        c.rect(1.5, 1.5, 13, 13, color=INK, fill='#ffffff', r=1.5, width=1.2)

    def both(c):
        frame(c)
        c.path('M8,1.5 L8,14.5 M1.5,8 L14.5,8', color=ACCENT, width=1.6)

    def horizontal_cut(c):
        frame(c)
        c.path('M1.5,8 L14.5,8', color=ACCENT, width=1.6)

    def vertical_cut(c):
        frame(c)
        c.path('M8,1.5 L8,14.5', color=ACCENT, width=1.6)

    for name, draw in (('break_hv', both), ('break_v', horizontal_cut), ('break_h', vertical_cut)):
        picture(base + name, 16, 16, WIRE, draw)


# ---------------------------------------------------------------------------
# The image import dialog's source buttons (40 x 40), each plain and selected: a file
# with a picture, a picture with a chain link, a photo search (two dots) and an image
# search (a magnifier over a picture). On the selected button's accent fill they are
# drawn in white.
# ---------------------------------------------------------------------------
def import_image_pictures():
    base = 'Resource/images/'

    def file(ink, paper):
        def draw(c):
            c.path('M10,4.5 L25,4.5 L31.5,11 L31.5,35.5 L10,35.5 Z', color=ink, fill=paper, width=1.6)
            c.path('M25,4.5 L25,11 L31.5,11', color=ink, width=1.6)
            c.circle(16, 18, 2.2, color=None, fill=ink)
            c.path('M13,31 L19,24 L22,27 L25,23.5 L29,31 Z', color=None, fill=ink)
        return draw

    def web(ink, paper):
        def draw(c):
            c.rect(5.5, 7.5, 22, 18, color=ink, fill=paper, r=2, width=1.6)
            c.path('M8,23 L14,16 L18,20 L21,17 L25,23 Z', color=None, fill=ink)
            c.rect(20.5, 25.5, 9, 6, color=ink, fill=paper, r=3, width=1.8)
            c.rect(26.5, 28.5, 9, 6, color=ink, fill=paper, r=3, width=1.8)
        return draw

    def photo(ink, paper):
        def draw(c):
            c.circle(13.5, 20, 6.5, color=ink, fill=paper, width=1.6)
            c.circle(26.5, 20, 6.5, color=ink, fill=ink, width=1.6)
        return draw

    def search(ink, paper):
        def draw(c):
            c.rect(4.5, 5.5, 22, 18, color=ink, fill=paper, r=2, width=1.6)
            c.circle(24, 24, 7, color=ink, fill=paper, width=2)
            c.path('M29,29 L35.5,35.5', color=ink, width=3)
        return draw

    for name, make in (('File', file), ('Web', web), ('flickr', photo), ('Google', search)):
        picture(base + name, 40, 40, WIRE, make('#4a4e55', '#ffffff'))
        picture(base + name + '_Select', 40, 40, WIRE, make('#ffffff', '#41c7db'))
