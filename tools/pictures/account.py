from .canvas import WIRE, picture


def account_pictures():
    """The default avatar of a signed-in user without a picture of its own and its grey
    form for nobody signed in, each large (64 x 64) and small (24 x 24)."""
    base = 'Resource/images/'

    def avatar(size, back, face, rim):
        s = size / 64.0

        def draw(c):
            c.items.append(f'<defs><clipPath id="round"><circle cx="{32 * s:.2f}" cy="{32 * s:.2f}" '
                           f'r="{31 * s:.2f}"/></clipPath></defs>')
            c.items.append(f'<circle cx="{32 * s:.2f}" cy="{32 * s:.2f}" r="{31 * s:.2f}" fill="{back}"/>')
            c.items.append(f'<g clip-path="url(#round)" fill="{face}">'
                           f'<circle cx="{32 * s:.2f}" cy="{25 * s:.2f}" r="{11.5 * s:.2f}"/>'
                           f'<ellipse cx="{32 * s:.2f}" cy="{58 * s:.2f}" rx="{21 * s:.2f}" ry="{17 * s:.2f}"/></g>')
            c.items.append(f'<circle cx="{32 * s:.2f}" cy="{32 * s:.2f}" r="{31 * s - 0.5:.2f}" fill="none" '
                           f'stroke="{rim}" stroke-width="1"/>')
        return draw

    colour = ('#41C7DB', '#ffffff', '#2fa9bb')
    grey = ('#d5d8dc', '#ffffff', '#b4b9bf')
    picture(base + 'defaultAvatar', 64, 64, WIRE, avatar(64, *colour))
    picture(base + 'defaultAvatar_grey', 64, 64, WIRE, avatar(64, *grey))
    picture(base + 'defaultAvatar_s', 24, 24, WIRE, avatar(24, *colour))
    picture(base + 'defaultAvatar_grey_s', 24, 24, WIRE, avatar(24, *grey))
