from .canvas import WIRE, picture


# ---------------------------------------------------------------------------
# The tiles of the link animation picker (32 x 32, white on the tile's teal): two pages,
# the one the link leaves drawn in outline and the one it opens filled, placed as the
# animation moves them, with an arrow in the direction of the movement; a fade shows the
# new page half through the old one, and "none" a page with a stroke through a ring.
# ---------------------------------------------------------------------------
WHITE = '#ffffff'


def link_animation_pictures():
    base = 'Resource/images/'

    def page(c, x, y, w, h, filled, opacity=1.0):
        fill = WHITE if filled else 'none'
        c.items.append(f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" rx="1.5" ry="1.5" '
                       f'fill="{fill}" fill-opacity="{opacity}" stroke="{WHITE}" stroke-width="1.4"/>')

    def arrow(c, x1, y1, x2, y2):
        # A line from (x1, y1) to (x2, y2) with its head at the second point.
        dx, dy = x2 - x1, y2 - y1
        length = (dx * dx + dy * dy) ** 0.5
        ux, uy = dx / length, dy / length
        hx, hy = x2 - ux * 3.2, y2 - uy * 3.2
        px, py = -uy * 2.8, ux * 2.8
        c.items.append(f'<path d="M{x1},{y1} L{hx:.2f},{hy:.2f}" stroke="{WHITE}" stroke-width="1.6" '
                       f'stroke-linecap="round" fill="none"/>')
        c.items.append(f'<path d="M{x2},{y2} L{hx + px:.2f},{hy + py:.2f} L{hx - px:.2f},{hy - py:.2f} Z" '
                       f'fill="{WHITE}" stroke="{WHITE}" stroke-width="0.8" stroke-linejoin="round"/>')

    def push(direction):
        def draw(c):
            if direction in ('left', 'right'):
                left_filled = direction == 'right'
                page(c, 3, 5, 12, 16, left_filled)
                page(c, 17, 5, 12, 16, not left_filled)
                if direction == 'left':
                    arrow(c, 23, 26.5, 9, 26.5)
                else:
                    arrow(c, 9, 26.5, 23, 26.5)
            else:
                top_filled = direction == 'down'
                page(c, 4, 3, 17, 12, top_filled)
                page(c, 4, 17, 17, 12, not top_filled)
                if direction == 'up':
                    arrow(c, 26.5, 23, 26.5, 9)
                else:
                    arrow(c, 26.5, 9, 26.5, 23)
        return draw

    def slide(direction):
        # The old page stays; the new one covers it from one side.
        def draw(c):
            if direction in ('left', 'right'):
                old_x, new_x = (4, 12) if direction == 'left' else (12, 4)
                page(c, old_x, 5, 16, 17, False)
                page(c, new_x, 5, 16, 17, True, 0.92)
                if direction == 'left':
                    arrow(c, 23, 26.5, 9, 26.5)
                else:
                    arrow(c, 9, 26.5, 23, 26.5)
            else:
                old_y, new_y = (4, 12) if direction == 'up' else (12, 4)
                page(c, 4, old_y, 18, 16, False)
                page(c, 4, new_y, 18, 16, True, 0.92)
                if direction == 'up':
                    arrow(c, 26.5, 23, 26.5, 9)
                else:
                    arrow(c, 26.5, 9, 26.5, 23)
        return draw

    def fade(c):
        page(c, 4, 4, 16, 18, False)
        page(c, 12, 10, 16, 18, True, 0.45)

    def none(c):
        page(c, 8, 5, 16, 22, False)
        c.items.append(f'<circle cx="16" cy="16" r="6" fill="none" stroke="{WHITE}" stroke-width="1.6"/>')
        c.items.append(f'<path d="M11.8,20.2 L20.2,11.8" stroke="{WHITE}" stroke-width="1.6" stroke-linecap="round"/>')

    pictures = [
        ('pushLeft', push('left')),
        ('pushRight', push('right')),
        ('pushUp', push('up')),
        ('pushDown', push('down')),
        ('left', slide('left')),
        ('right', slide('right')),
        ('up', slide('up')),
        ('down', slide('down')),
        ('fade', fade),
        ('none', none),
    ]
    for name, fn in pictures:
        picture(base + name, 32, 32, WIRE, fn)
