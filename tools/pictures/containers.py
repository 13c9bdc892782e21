from .canvas import WIRE, picture


# ---------------------------------------------------------------------------
# The containers' pictures (one set, flat like the toolkit's): the delete button of a
# picture tile in the multi-image dialog (16 x 16), a round dark badge with a white
# cross that reads on light and dark pictures alike.
# ---------------------------------------------------------------------------
BADGE = '#4a4e55'


def container_pictures():
    base = 'Resource/images/'

    def delete_prop(c):
        c.circle(8, 8, 7, color='#ffffff', fill=BADGE, width=1)
        c.path('M5.5,5.5 L10.5,10.5 M10.5,5.5 L5.5,10.5', color='#ffffff', width=1.6)

    picture(base + 'delete_prop', 16, 16, WIRE, delete_prop)
