"""The new-project dialog's platform pictures and the look chooser's two previews.

The platform pictures (120 x 150, one set per look: newproj_platform1..5 for sketch and
newproj_platform1_w..5_w for wireframe) sit on the dialog's dark top and are drawn in one
mid grey whose structure lies in its opacity: the dialog brightens the picture under the
pointer and the chosen one towards white, which keeps every line readable.
"""
from .canvas import SKETCH, WIRE, picture

BASE = 'Resource/images/'
GREY = '#595d66'


def _device(c, x, y, w, h, r, screen_inset, top, bottom):
    """A device body with its screen; top/bottom are the bezel heights."""
    c.rect(x, y, w, h, GREY, None, r, 2.2 if c.sketch else 2)
    c.rect(x + screen_inset, y + top, w - 2 * screen_inset, h - top - bottom, GREY, None, 0, 1.4 if c.sketch else 1)
    # the screen's content, faint
    sx, sy = x + screen_inset + 5, y + top + 6
    sw = w - 2 * screen_inset - 10
    c.items.append(f'<g opacity="0.45">')
    c.rect(sx, sy, sw, 10, GREY, GREY, 0, 1)
    for k in range(3):
        c.scribble(sx, sy + 22 + k * 8, sw * (0.9 - k * 0.2), GREY)
    c.items.append('</g>')


def _phone(c):
    _device(c, 36, 14, 48, 94, 7, 4, 12, 14)
    c.line(54, 20, 66, 20, GREY, 1.6 if c.sketch else 2)
    c.circle(60, 101, 4, GREY, None, 1.4 if c.sketch else 1.5)


def _pad(c):
    _device(c, 18, 12, 84, 106, 7, 6, 10, 12)
    c.circle(60, 111.5, 3.5, GREY, None, 1.4 if c.sketch else 1.5)


def _desktop(c):
    w = 2.2 if c.sketch else 2
    c.rect(10, 22, 100, 66, GREY, None, 3, w)
    c.rect(16, 28, 88, 54, GREY, None, 0, 1.4 if c.sketch else 1)
    c.items.append('<g opacity="0.45">')
    c.rect(22, 34, 24, 42, GREY, GREY, 0, 1)
    for k in range(4):
        c.scribble(52, 38 + k * 10, 44 - k * 6, GREY)
    c.items.append('</g>')
    c.poly([(52, 88), (68, 88), (71, 104), (49, 104)], GREY, None, True, w)
    c.line(38, 108, 82, 108, GREY, w + 0.4)


def _web(c):
    w = 2.2 if c.sketch else 2
    c.rect(8, 18, 104, 86, GREY, None, 4, w)
    c.line(8, 34, 112, 34, GREY, w)
    for k in range(3):
        c.circle(17 + k * 8, 26, 2.4, GREY, GREY, 1)
    c.rect(44, 22, 60, 8, GREY, None, 4, 1.2 if c.sketch else 1)
    c.items.append('<g opacity="0.45">')
    c.rect(16, 42, 88, 16, GREY, GREY, 0, 1)
    for col in range(3):
        c.rect(16 + col * 30, 64, 26, 18, GREY, None, 0, 1.2 if c.sketch else 1)
    c.scribble(16, 90, 70, GREY)
    c.scribble(16, 97, 50, GREY)
    c.items.append('</g>')


def _blank(c):
    # a free canvas: a dashed sheet with a few shapes and a pencil
    if c.sketch:
        for x0 in range(14, 104, 10):
            c.line(x0, 16, x0 + 5, 16, GREY, 1.6)
            c.line(x0, 110, x0 + 5, 110, GREY, 1.6)
        for y0 in range(16, 106, 10):
            c.line(12, y0, 12, y0 + 5, GREY, 1.6)
            c.line(108, y0, 108, y0 + 5, GREY, 1.6)
    else:
        c.items.append(f'<rect x="12" y="16" width="96" height="94" rx="3" fill="none" stroke="{GREY}" '
                       'stroke-width="2" stroke-dasharray="6 4"/>')
    w = 2 if c.sketch else 1.8
    c.circle(40, 46, 12, GREY, None, w)
    c.poly([(70, 34), (88, 60), (52, 60)], GREY, None, True, w)
    c.rect(28, 70, 30, 22, GREY, None, 0, w)
    # the pencil
    c.poly([(66, 96), (92, 70), (98, 76), (72, 102), (63, 105)], GREY, None, True, w)
    c.line(88, 74, 94, 80, GREY, w)


PLATFORMS = (_phone, _pad, _desktop, _web, _blank)


def _preview(c):
    """A small screen in the look: title bar, picture, text, a button and a check box."""
    ink, soft, fill = 'ink', 'soft', 'fill'
    c.rect(0, 0, 240, 150, None, 'paper')
    c.rect(14, 12, 212, 126, ink, None, 4 if not c.sketch else 6, 1.6 if c.sketch else 1)
    c.line(14, 32, 226, 32, ink, 1.4 if c.sketch else 1)
    for k in range(3):
        c.circle(24 + k * 9, 22, 2.6, soft, fill, 1)
    c.text(120, 26, 'Vantplex', 9 if c.sketch else 8, ink, 'middle')
    # a picture placeholder
    c.rect(26, 44, 72, 54, ink, fill, 0, 1.4 if c.sketch else 1)
    c.line(26, 44, 98, 98, soft, 1.2 if c.sketch else 1)
    c.line(98, 44, 26, 98, soft, 1.2 if c.sketch else 1)
    # text
    c.text(110, 52, 'Hello!', 12 if c.sketch else 11, ink, 'start', bold=True)
    for k, w in enumerate((96, 84, 90)):
        c.scribble(110, 64 + k * 9, w, soft)
    # a check box and a button
    c.rect(26, 110, 12, 12, ink, None, 0 if c.sketch else 2, 1.4 if c.sketch else 1)
    c.poly([(28.5, 116), (31.5, 119.5), (36.5, 112)], 'accent', None, False, 1.8 if c.sketch else 1.6)
    c.scribble(44, 116, 44, soft)
    c.rect(134, 106, 78, 22, ink, 'accentFill' if not c.sketch else 'fill2', 11 if c.sketch else 3, 1.6 if c.sketch else 1)
    c.text(173, 121, 'OK', 11, 'paper' if not c.sketch else ink, 'middle', bold=not c.sketch)


def new_project_pictures():
    for look, suffix in ((SKETCH, ''), (WIRE, '_w')):
        for i, draw in enumerate(PLATFORMS, start=1):
            picture(f'{BASE}newproj_platform{i}{suffix}', 120, 150, look, draw)
    picture(BASE + 'skin_preview_sketch', 240, 150, SKETCH, _preview)
    picture(BASE + 'skin_preview_wireframe', 240, 150, WIRE, _preview)
