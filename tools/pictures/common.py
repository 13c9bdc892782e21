from .canvas import picture


# ---------------------------------------------------------------------------
# Common pictures of both looks
# ---------------------------------------------------------------------------
def commons(look):
    base = f'components/{look["name"]}/commons/'
    sk = look['name'] == 'sketch'
    picture(base + 'separator', 8, 12, look, lambda c: c.poly([(2, 2), (6, 6), (2, 10)], closed=False))
    picture(base + 'HRule', 60 if sk else 64, 5 if sk else 8, look,
            lambda c: c.line(1, c.h / 2, c.w - 1, c.h / 2, width=1.6 if sk else 1))
    picture(base + 'CheckMark', 12, 10, look,
            lambda c: c.poly([(1.5, 5), (4.5, 8.5), (10.5, 1.5)], closed=False, width=1.8 if sk else 1.5))
    picture(base + 'RectangleUp', 40, 24, look, lambda c: c.rect(1, 1, 38, 22, fill='paper'))
    picture(base + 'Dot', 8, 8, look, lambda c: c.circle(4, 4, 2.6, color=None if not sk else 'ink', fill='ink'))
    # Frames alert boxes and their buttons, nine-sliced with the centre (20, 12, 50, 30):
    # the rounded corners stay inside the 20 x 12 corner pieces.
    picture(base + 'roundRectangle', 70, 42, look, lambda c: c.rect(1, 1, 68, 40, r=10 if sk else 4, fill=None))
    picture(base + 'HLine_1', 80 if not sk else 60, 1 if not sk else 3, look,
            lambda c: c.line(0 if not sk else 1, c.h / 2, c.w, c.h / 2, color='ink', width=1 if not sk else 1.3))
    picture(base + 'VLine_1', 1 if not sk else 3, 80 if not sk else 60, look,
            lambda c: c.line(c.w / 2, 0 if not sk else 1, c.w / 2, c.h, color='ink', width=1 if not sk else 1.3))


# ---------------------------------------------------------------------------
# Scroll bars: tracks 14 wide with 14-pixel arrow caps (nine-slice centre
# (3, 14, 12, 46) vertical, (14, 3, 45, 11) horizontal); thumbs with 2-pixel caps.
# ---------------------------------------------------------------------------
def scrollbars(look):
    base = f'components/{look["name"]}/'
    sk = look['name'] == 'sketch'

    # The track's inside is half transparent: the disabled copy of a picture turns every
    # pixel that is not fully transparent grey, keeping its alpha, so the inside stays
    # light while the frame and the arrows turn grey.
    def track_inside(c, x, y, w, h):
        c.items.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{c.col("fill")}" fill-opacity="0.5"/>')

    def vtrack(c):
        track_inside(c, 1, 0.5, 12, 59)
        c.rect(1, 0.5, 12, 59, color='soft' if not sk else 'ink', width=1 if not sk else 1.1)
        c.poly([(4, 9), (7, 5), (10, 9)], color=None if not sk else 'ink', fill='ink', closed=True)
        c.poly([(4, 51), (7, 55), (10, 51)], color=None if not sk else 'ink', fill='ink', closed=True)

    def htrack(c):
        track_inside(c, 0.5, 1, 59, 12)
        c.rect(0.5, 1, 59, 12, color='soft' if not sk else 'ink', width=1 if not sk else 1.1)
        c.poly([(9, 4), (5, 7), (9, 10)], color=None if not sk else 'ink', fill='ink', closed=True)
        c.poly([(51, 4), (55, 7), (51, 10)], color=None if not sk else 'ink', fill='ink', closed=True)

    picture(base + 'verticalScrollbar', 14, 60, look, vtrack)
    picture(base + 'horizontalScrollbar', 60, 14, look, htrack)
    picture(base + 'verticalScrollbar_thumb', 8, 20, look,
            lambda c: c.rect(0.5, 0.5, 7, 19, color='ink' if sk else None, fill='fill2' if sk else 'soft', r=3 if not sk else 0))
    picture(base + 'horizontalScrollbar_thumb', 20, 8, look,
            lambda c: c.rect(0.5, 0.5, 19, 7, color='ink' if sk else None, fill='fill2' if sk else 'soft', r=3 if not sk else 0))
