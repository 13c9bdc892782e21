import math

from .canvas import WIRE, picture


def account_pictures():
    """The default avatar of a signed-in user without a picture of its own and its grey
    form for nobody signed in, each large (64 x 64) and small (24 x 24)."""
    base = 'Resource/images/'

    def avatar(size, back, face, rim):
        s = size / 64.0

        # The shoulders: the top of an ellipse cut off by the round edge. Drawn as one path
        # (where the ellipse meets the circle) rather than clipped, for SVG readers that
        # ignore clip paths.
        cy, r, ey, rx, ry = 32.0, 31.0, 58.0, 21.0, 17.0
        k = rx * rx / (ry * ry)
        a, b, cc = k - 1, 2 * cy - 2 * k * ey, r * r - cy * cy - rx * rx + k * ey * ey
        meet_y = (-b - math.sqrt(b * b - 4 * a * cc)) / (2 * a)
        meet_dx = math.sqrt(r * r - (meet_y - cy) ** 2)
        left, right, y = (32 - meet_dx) * s, (32 + meet_dx) * s, meet_y * s
        shoulders = (f'M{left:.2f},{y:.2f} A{rx * s:.2f},{ry * s:.2f} 0 0 1 {right:.2f},{y:.2f} '
                     f'A{r * s:.2f},{r * s:.2f} 0 0 1 {left:.2f},{y:.2f} Z')

        def draw(c):
            c.items.append(f'<circle cx="{32 * s:.2f}" cy="{32 * s:.2f}" r="{31 * s:.2f}" fill="{back}"/>')
            c.items.append(f'<g fill="{face}"><circle cx="{32 * s:.2f}" cy="{25 * s:.2f}" r="{11.5 * s:.2f}"/>'
                           f'<path d="{shoulders}"/></g>')
            c.items.append(f'<circle cx="{32 * s:.2f}" cy="{32 * s:.2f}" r="{31 * s - 0.5:.2f}" fill="none" '
                           f'stroke="{rim}" stroke-width="1"/>')
        return draw

    colour = ('#41C7DB', '#ffffff', '#2fa9bb')
    grey = ('#d5d8dc', '#ffffff', '#b4b9bf')
    picture(base + 'defaultAvatar', 64, 64, WIRE, avatar(64, *colour))
    picture(base + 'defaultAvatar_grey', 64, 64, WIRE, avatar(64, *grey))
    picture(base + 'defaultAvatar_s', 24, 24, WIRE, avatar(24, *colour))
    picture(base + 'defaultAvatar_grey_s', 24, 24, WIRE, avatar(24, *grey))
