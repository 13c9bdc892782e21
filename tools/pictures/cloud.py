from .canvas import WIRE, picture

# ---------------------------------------------------------------------------
# Cloud sync's pictures (one set, flat like the toolkit's):
#   * the sync-state badges laid over the main window's sync button (16 x 16), at the top
#     of the resources, where their keys alone find them:
#     "sync_state_none" (in step), "sync_state_except" (something to sync),
#     "sync_state_pull", "sync_state_push" and "sync_state_disconnect";
#   * the sync dialog's pictures: "cloud_download" and "cloud_upload" (the cloud, an arrow
#     and the computer, 200 x 72) and "cloud_conflict" (48 x 48).
# ---------------------------------------------------------------------------
ACCENT = '#2fb5c9'
GREEN = '#3dbb74'
ORANGE = '#f39a2b'
GREY = '#a6abb2'
RED = '#e8504f'


def cloud_pictures():
    look = WIRE
    base = 'Resource/images/'

    def badge(fill, mark):
        def draw(c):
            c.circle(8, 8, 7, color='#ffffff', fill=fill, width=1.2)
            mark(c)
        return draw

    def tick(c):
        c.path('M4.8,8.2 L7.1,10.4 L11.2,5.9', color='#ffffff', width=1.6)

    def bang(c):
        c.path('M8,4.3 L8,9', color='#ffffff', width=1.8)
        c.circle(8, 11.6, 1.05, color=None, fill='#ffffff')

    def down(c):
        c.path('M8,4.2 L8,11.2 M5.2,8.6 L8,11.4 L10.8,8.6', color='#ffffff', width=1.5)

    def up(c):
        c.path('M8,11.8 L8,4.8 M5.2,7.4 L8,4.6 L10.8,7.4', color='#ffffff', width=1.5)

    def cut(c):
        c.path('M5,5 L11,11', color='#ffffff', width=1.6)

    picture('sync_state_none', 16, 16, look, badge(GREEN, tick))
    picture('sync_state_except', 16, 16, look, badge(ORANGE, bang))
    picture('sync_state_pull', 16, 16, look, badge(ACCENT, down))
    picture('sync_state_push', 16, 16, look, badge(ACCENT, up))
    picture('sync_state_disconnect', 16, 16, look, badge(GREY, cut))

    def cloud(c, x, y):
        # A cloud 64 wide, 40 high, its top-left corner at (x, y).
        d = (f'M{x + 16},{y + 40} A14,14 0 0 1 {x + 13},{y + 12.5} A17,17 0 0 1 {x + 44},{y + 9} '
             f'A13,13 0 0 1 {x + 50},{y + 40} Z')
        c.path(d, color=ACCENT, fill='#e8f7fa', width=2)

    def computer(c, x, y):
        # A monitor 56 wide on its stand, 48 high, its top-left corner at (x, y).
        c.rect(x + 0.5, y + 0.5, 55, 36, color='#5a5f66', fill='#f4f5f7', r=3, width=2)
        c.rect(x + 6, y + 6, 44, 24, color=None, fill='#dfe3e8', r=1)
        c.path(f'M{x + 22},{y + 37} L{x + 20},{y + 45} M{x + 34},{y + 37} L{x + 36},{y + 45}', color='#5a5f66', width=2)
        c.path(f'M{x + 14},{y + 46} L{x + 42},{y + 46}', color='#5a5f66', width=2.4)

    def arrow(c, x1, x2, y, colour):
        head = 7 if x2 > x1 else -7
        c.path(f'M{x1},{y} L{x2},{y}', color=colour, width=2.4)
        c.path(f'M{x2 - head},{y - 6} L{x2},{y} L{x2 - head},{y + 6}', color=colour, width=2.4)
        for k in range(3):
            cx = x1 + (x2 - x1) * (k + 1) / 4.0
            c.circle(cx, y - 11, 1.3, color=None, fill=colour)

    def transfer(towards_computer):
        def draw(c):
            cloud(c, 8, 14)
            computer(c, 136, 12)
            if towards_computer:
                arrow(c, 82, 124, 36, ACCENT)
            else:
                arrow(c, 124, 82, 36, ORANGE)
        return draw

    picture(base + 'cloud_download', 200, 72, look, transfer(True))
    picture(base + 'cloud_upload', 200, 72, look, transfer(False))

    def conflict(c):
        # Two arrows meeting head on over a warning badge.
        c.circle(24, 24, 22, color=None, fill='#fdf0e1')
        c.path('M8,18 L21,18 M16,13 L21,18 L16,23', color=ACCENT, width=2.4)
        c.path('M40,30 L27,30 M32,25 L27,30 L32,35', color=ORANGE, width=2.4)
        c.circle(36, 12, 7, color='#ffffff', fill=RED, width=1.4)
        c.path('M36,8.4 L36,12.8', color='#ffffff', width=1.8)
        c.circle(36, 15.4, 1.0, color=None, fill='#ffffff')

    picture(base + 'cloud_conflict', 48, 48, look, conflict)
