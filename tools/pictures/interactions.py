"""The interaction editor's pictures (one set, the same in both looks):

  * the command tiles of the event and command dialog, 32 x 32: "cmd_Popup",
    "cmd_StackPanelSwitch", "cmd_Hover", "cmd_Visible", "cmd_Move", "cmd_Rotate",
    "cmd_Scale", "cmd_Resize", "cmd_Terminate" - a pale rounded tile with a dark teal glyph;
  * the marker of the source in the target tree, "tree_circle" (12 x 12);
  * the interaction panel's header buttons, 16 x 16: "interaction_add" and
    "interaction_menu", and the strip of the selected command row, 12 x 12:
    "interaction_moveUp", "interaction_moveDown", "interaction_delete".
"""
from .canvas import WIRE, picture

BASE = 'Resource/images/'
TILE = '#e8f7f9'
EDGE = '#9adbe5'
GLYPH = '#23707c'
ACCENT = '#41c7d6'
INK = '#5c5c5c'


def _tile(c):
    c.rect(1, 1, 30, 30, color=EDGE, fill=TILE, r=6, width=1)


def _arrow_head(c, x, y, dx, dy, size=3.2, color=GLYPH):
    # a filled head at (x, y) pointing along (dx, dy), a unit direction
    px, py = -dy, dx
    pts = [(x, y), (x - dx * size + px * size * 0.8, y - dy * size + py * size * 0.8),
           (x - dx * size - px * size * 0.8, y - dy * size - py * size * 0.8)]
    d = 'M' + ' L'.join(f'{a:.2f},{b:.2f}' for a, b in pts) + ' Z'
    c.path(d, color=None, fill=color)


def command_tiles():
    look = WIRE

    def popup(c):
        _tile(c)
        c.rect(6.5, 10.5, 15, 14, color=GLYPH, fill='#ffffff', r=1.5, width=1.4)
        c.rect(12.5, 6.5, 13, 10, color=GLYPH, fill=ACCENT, r=1.5, width=1.4)
        c.path('M15.5,11.5 L22,11.5', color='#ffffff', width=1.4)

    def stack(c):
        _tile(c)
        c.rect(11.5, 6.5, 14, 11, color=EDGE, fill='#ffffff', r=1.5, width=1.2)
        c.rect(8.5, 9.5, 14, 11, color=GLYPH, fill='#ffffff', r=1.5, width=1.2)
        c.rect(5.5, 12.5, 14, 11, color=GLYPH, fill=ACCENT, r=1.5, width=1.4)
        c.path('M21,25 A5,5 0 0 0 26,20', color=GLYPH, width=1.4)
        _arrow_head(c, 26.2, 19.2, 0, -1, 2.6)

    def hover(c):
        _tile(c)
        c.rect(6.5, 7.5, 17, 12, color=GLYPH, fill='#ffffff', r=1.5, width=1.4)
        c.path('M8.5,10.5 L18,10.5 M8.5,13.5 L15,13.5', color=EDGE, width=1.4)
        c.path('M17,15 L17,27 L19.8,24.3 L22.2,29 L24.2,28 L21.8,23.4 L25.5,23.2 Z', color=GLYPH, fill='#ffffff',
               width=1.2)

    def visible(c):
        _tile(c)
        c.path('M5,16 C8.5,10 12,8.5 16,8.5 C20,8.5 23.5,10 27,16 C23.5,22 20,23.5 16,23.5 C12,23.5 8.5,22 5,16 Z',
               color=GLYPH, fill='#ffffff', width=1.4)
        c.circle(16, 16, 4.3, color=None, fill=ACCENT)
        c.circle(16, 16, 1.9, color=None, fill=GLYPH)

    def move(c):
        _tile(c)
        c.path('M16,7 L16,25 M7,16 L25,16', color=GLYPH, width=1.6)
        for x, y, dx, dy in ((16, 5.5, 0, -1), (16, 26.5, 0, 1), (5.5, 16, -1, 0), (26.5, 16, 1, 0)):
            _arrow_head(c, x, y, dx, dy, 3.4)
        c.circle(16, 16, 2.6, color=GLYPH, fill=ACCENT, width=1.2)

    def rotate(c):
        _tile(c)
        c.path('M24,16 A8,8 0 1 1 21.66,10.34', color=GLYPH, width=1.8)
        _arrow_head(c, 23.5, 8.5, 0.7, -0.7, 3.6)
        c.rect(13, 13, 6, 6, color=None, fill=ACCENT, r=1)

    def scale(c):
        _tile(c)
        c.rect(6.5, 14.5, 11, 11, color=GLYPH, fill=ACCENT, r=1, width=1.4)
        c.rect(6.5, 6.5, 19, 19, color=GLYPH, fill=None, r=1.5, width=1.2)
        c.path('M14,18 L23,9', color=GLYPH, width=1.6)
        _arrow_head(c, 24, 8, 0.707, -0.707, 3.4)

    def resize(c):
        _tile(c)
        c.rect(9.5, 9.5, 13, 13, color=GLYPH, fill='#ffffff', r=1, width=1.4)
        c.path('M4.5,16 L8,16 M24,16 L27.5,16 M16,4.5 L16,8 M16,24 L16,27.5', color=GLYPH, width=1.4)
        for x, y, dx, dy in ((3.5, 16, -1, 0), (28.5, 16, 1, 0), (16, 3.5, 0, -1), (16, 28.5, 0, 1)):
            _arrow_head(c, x, y, dx, dy, 2.6)
        c.rect(13, 13, 6, 6, color=None, fill=ACCENT, r=0.5)

    def terminate(c):
        _tile(c)
        d = 'M12.3,6.5 L19.7,6.5 L25.5,12.3 L25.5,19.7 L19.7,25.5 L12.3,25.5 L6.5,19.7 L6.5,12.3 Z'
        c.path(d, color=GLYPH, fill='#ffffff', width=1.4)
        c.rect(11.5, 11.5, 9, 9, color=None, fill='#e0564b', r=1.2)

    for name, fn in (('Popup', popup), ('StackPanelSwitch', stack), ('Hover', hover), ('Visible', visible),
                     ('Move', move), ('Rotate', rotate), ('Scale', scale), ('Resize', resize),
                     ('Terminate', terminate)):
        picture(BASE + 'cmd_' + name, 32, 32, look, fn)


def panel_pictures():
    look = WIRE

    def tree_circle(c):
        c.circle(6, 6, 4.6, color=GLYPH, fill=ACCENT, width=1.2)
        c.circle(6, 6, 1.7, color=None, fill='#ffffff')

    def add(c):
        c.circle(8, 8, 6.5, color=None, fill=ACCENT)
        c.path('M8,4.5 L8,11.5 M4.5,8 L11.5,8', color='#ffffff', width=1.6)

    def menu(c):
        c.path('M4,6.5 L8,10.5 L12,6.5', color=INK, width=1.5)

    def move_up(c):
        c.path('M6,10 L6,2.8 M3,5.6 L6,2.6 L9,5.6', color=INK, width=1.3)

    def move_down(c):
        c.path('M6,2 L6,9.2 M3,6.4 L6,9.4 L9,6.4', color=INK, width=1.3)

    def delete(c):
        c.path('M3,3 L9,9 M9,3 L3,9', color='#d2473c', width=1.4)

    picture(BASE + 'tree_circle', 12, 12, look, tree_circle)
    picture(BASE + 'interaction_add', 16, 16, look, add)
    picture(BASE + 'interaction_menu', 16, 16, look, menu)
    picture(BASE + 'interaction_moveUp', 12, 12, look, move_up)
    picture(BASE + 'interaction_moveDown', 12, 12, look, move_down)
    picture(BASE + 'interaction_delete', 12, 12, look, delete)


def interaction_pictures():
    command_tiles()
    panel_pictures()
