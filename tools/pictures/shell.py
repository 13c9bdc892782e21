import math

from .canvas import WIRE, picture


def shell_pictures():
    """The main window's top bar: the logo and the file, undo and window buttons (40 x 40,
    drawn light on the dark bar)."""
    look = WIRE
    base = 'Resource/images/'
    ink = '#e8eaed'
    line = f'fill="none" stroke="{ink}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"'

    def paths(*ds):
        return lambda c: c.items.extend(f'<path d="{d}" {line}/>' for d in ds)

    def logo(c):
        c.items.append('<rect x="2" y="2" width="36" height="36" rx="8" fill="#2f80ed"/>')
        c.items.append('<path d="M11,12 L20,29 L29,12" fill="none" stroke="#ffffff" stroke-width="4" '
                       'stroke-linecap="round" stroke-linejoin="round"/>')

    picture(base + 'shell_logo', 40, 40, look, logo)
    picture(base + 'shell_new', 40, 40, look,
            paths('M11,5.5 H23 L30,12.5 V34.5 H11 Z', 'M23,5.5 V12.5 H30', 'M20.5,18 V29', 'M15,23.5 H26'))
    picture(base + 'shell_open', 40, 40, look,
            paths('M5.5,11 H15 L18,14 H31 V18', 'M5.5,11 V31 H29.5 L34.5,18 H11 L5.5,31'))
    picture(base + 'shell_save', 40, 40, look,
            paths('M7.5,7.5 H27.5 L32.5,12.5 V32.5 H7.5 Z', 'M13,7.5 V15 H25 V7.5', 'M13,32.5 V23 H27 V32.5'))
    picture(base + 'shell_undo', 40, 40, look,
            paths('M13,10 L7,16 L13,22', 'M7.5,16 H24 A8.5,8.5 0 0 1 24,33 H15'))
    picture(base + 'shell_redo', 40, 40, look,
            paths('M27,10 L33,16 L27,22', 'M32.5,16 H16 A8.5,8.5 0 0 0 16,33 H25'))
    picture(base + 'shell_fullscreen', 40, 40, look,
            paths('M7,15 V7 H15', 'M25,7 H33 V15', 'M33,25 V33 H25', 'M15,33 H7 V25'))
    picture(base + 'shell_fullscreen_exit', 40, 40, look,
            paths('M7,15 H15 V7', 'M25,7 V15 H33', 'M33,25 H25 V33', 'M15,33 V25 H7'))
    picture(base + 'shell_close', 40, 40, look, paths('M11,11 L29,29', 'M29,11 L11,29'))
    # The main menu's button: three bars.
    picture(base + 'shell_menus', 40, 40, look, paths('M9,12 H31', 'M9,20 H31', 'M9,28 H31'))

    # The options button: a gear of eight teeth around a hollow hub.
    def gear(c):
        points = []
        for i in range(8):
            centre = i * math.pi / 4
            for angle, radius in ((centre - 0.27, 14.2), (centre - 0.17, 15.4), (centre + 0.17, 15.4),
                                  (centre + 0.27, 14.2), (centre + math.pi / 8 - 0.1, 11.6),
                                  (centre + math.pi / 8 + 0.1, 11.6)):
                points.append(f'{20 + radius * math.cos(angle):.2f},{20 + radius * math.sin(angle):.2f}')
        c.items.append(f'<path d="M{" L".join(points)} Z" {line}/>')
        c.items.append(f'<circle cx="20" cy="20" r="4.6" {line}/>')

    picture(base + 'shell_setting', 40, 40, look, gear)
