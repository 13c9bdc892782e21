from .canvas import WIRE, picture


# ---------------------------------------------------------------------------
# The pictures of the colour drop-down (one set, flat like the toolkit's): the copy,
# no-colour and colour-area buttons of its colour row (16 x 16), the gradient's angle
# icon, the section headers' expanded and collapsed marks, the favourites' add button
# (12 x 12) and the remove flag of a favourite (12 x 12).
# ---------------------------------------------------------------------------
GREY = '#6b6f76'
LIGHT = '#b9bcc1'


def colour_box_pictures():
    look = WIRE
    base = 'Resource/images/'

    def copy(c):
        # Two sheets, the front one white over the back one.
        c.rect(5, 2, 9, 10, color=LIGHT, fill='#ffffff', r=1.5)
        c.rect(2, 5, 9, 10, color=GREY, fill='#ffffff', r=1.5)
        c.line(4.5, 9, 8.5, 9, color=LIGHT)
        c.line(4.5, 12, 8.5, 12, color=LIGHT)

    def angle(c):
        # Two arms from a corner with the arc between them.
        c.path('M2.5,13.5 L14,13.5', color=GREY, width=1.4)
        c.path('M2.5,13.5 L11.5,3', color=GREY, width=1.4)
        c.path('M8.2,13.5 A5.7,5.7 0 0 0 6.2,9.2', color='#2fb5c9', width=1.4)

    def adv_colour(c):
        # A small colour area: the spectrum left to right, paler towards the top.
        c.items.append('<defs>'
                       '<linearGradient id="hue" x1="0" y1="0" x2="1" y2="0">'
                       '<stop offset="0" stop-color="#ff3b30"/><stop offset="0.25" stop-color="#ffcc00"/>'
                       '<stop offset="0.5" stop-color="#34c759"/><stop offset="0.75" stop-color="#007aff"/>'
                       '<stop offset="1" stop-color="#af52de"/></linearGradient>'
                       '<linearGradient id="pale" x1="0" y1="0" x2="0" y2="1">'
                       '<stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>'
                       '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>'
                       '</defs>')
        c.items.append('<rect x="2" y="2" width="12" height="12" rx="2" ry="2" fill="url(#hue)"/>')
        c.items.append('<rect x="2" y="2" width="12" height="12" rx="2" ry="2" fill="url(#pale)"/>')
        c.rect(2, 2, 12, 12, color=GREY, fill=None, r=2)

    def null_colour(c):
        # An empty swatch crossed out in red.
        c.rect(2, 2, 12, 12, color=GREY, fill='#ffffff', r=1.5)
        c.path('M3.5,12.5 L12.5,3.5', color='#e5484d', width=1.6)

    def chevron(d):
        return lambda c: c.path(d, color=GREY, width=1.5)

    def plus(c):
        c.path('M6,2 L6,10 M2,6 L10,6', color=GREY, width=1.5)

    def remove(c):
        # A red badge with a white cross.
        c.circle(6, 6, 5.5, color=None, fill='#e5484d')
        c.path('M4,4 L8,8 M8,4 L4,8', color='#ffffff', width=1.4)

    pictures = [
        ('color_box_copy', 16, copy),
        ('color_box_angle', 16, angle),
        ('color_box_advColor', 16, adv_colour),
        ('color_box_nullColor', 16, null_colour),
        ('color_box_up', 16, chevron('M4,10 L8,6 L12,10')),
        ('color_box_down', 16, chevron('M4,6 L8,10 L12,6')),
        ('color_box_plus', 12, plus),
        ('color_box_delete', 12, remove),
    ]
    for name, size, fn in pictures:
        picture(base + name, size, size, look, fn)
