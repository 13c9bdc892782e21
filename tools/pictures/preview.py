from .canvas import WIRE, picture


def preview_pictures():
    """The full-window preview: the side panel's navigation buttons (home, replay, back,
    forward, hide the list; dark strokes on the white panel, 40 x 40), the toolbar's settings
    and close buttons (a white disc with a soft rim, so that they read on any background) and
    the top bar's play button (light on the dark bar)."""
    look = WIRE
    base = 'Resource/images/'
    ink = '#3c4043'
    line = f'fill="none" stroke="{ink}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"'

    def paths(*ds, disc=False):
        def draw(c):
            if disc:
                c.items.append('<circle cx="20" cy="20" r="18" fill="#ffffff" stroke="#dadce0" stroke-width="1.5"/>')
            c.items.extend(f'<path d="{d}" {line}/>' for d in ds)
        return draw

    picture(base + 'preview_home', 40, 40, look,
            paths('M7,19 L20,8 L33,19', 'M11,16 V32 H29 V16', 'M17,32 V24 H23 V32'))
    picture(base + 'preview_replay', 40, 40, look,
            paths('M30.5,14 A12,12 0 1 0 32,22', 'M31,7 V14.5 H23.5'))
    picture(base + 'preview_back', 40, 40, look, paths('M23,9 L12,20 L23,31'))
    picture(base + 'preview_forward', 40, 40, look, paths('M17,9 L28,20 L17,31'))
    picture(base + 'preview_hide_list', 40, 40, look,
            paths('M8,11 H22', 'M8,20 H22', 'M8,29 H22', 'M33,13 L27,20 L33,27'))
    picture(base + 'preview_settings', 40, 40, look,
            paths('M12,14 H28', 'M12,20 H28', 'M12,26 H28', disc=True))
    picture(base + 'preview_close', 40, 40, look, paths('M14,14 L26,26', 'M26,14 L14,26', disc=True))

    def run(c):
        c.items.append('<path d="M13,9 L31,20 L13,31 Z" fill="#e8eaed" stroke="#e8eaed" stroke-width="2.6" '
                       'stroke-linejoin="round"/>')

    picture(base + 'shell_run', 40, 40, look, run)
