from .canvas import WIRE, picture


def webpreview_pictures():
    """The top bar's phone preview button (a phone, light on the dark bar, 40 x 40) and the
    phone preview's panel: the help, settings and close pictures of its top row
    (grey strokes on the white panel, 32 x 32) and the error picture above an error text
    (a red disc with a white exclamation mark, 48 x 48)."""
    look = WIRE
    base = 'Resource/images/'
    ink = '#5f6368'
    line = f'fill="none" stroke="{ink}" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"'

    def paths(*ds, extra=''):
        def draw(c):
            if extra:
                c.items.append(extra)
            c.items.extend(f'<path d="{d}" {line}/>' for d in ds)
        return draw

    picture(base + 'webpreview_help', 32, 32, look,
            paths('M12.5,12.5 A3.6,3.6 0 1 1 17.6,15.8 C16.4,16.4 16,17.1 16,18.6',
                  extra=f'<circle cx="16" cy="16" r="12" {line}/><circle cx="16" cy="22.6" r="1.5" fill="{ink}"/>'))
    picture(base + 'webpreview_close', 32, 32, look, paths('M10,10 L22,22', 'M22,10 L10,22'))
    gear = ('M16,5.5 L18.2,5.9 L18.8,8.6 L20.9,9.8 L23.5,8.9 L25,10.6 L24.1,13.2 L25.3,15.3 L28,16 '
            'L27.6,18.2 L24.9,18.8 L23.7,20.9 L24.6,23.5 L22.9,25 L20.3,24.1 L18.2,25.3 L17.5,28 '
            'L15.3,27.6 L14.7,24.9 L12.6,23.7 L10,24.6 L8.5,22.9 L9.4,20.3 L8.2,18.2 L5.5,17.5 '
            'L5.9,15.3 L8.6,14.7 L9.8,12.6 L8.9,10 L10.6,8.5 L13.2,9.4 L15.3,8.2 Z')
    picture(base + 'webpreview_settings', 32, 32, look,
            paths(gear, extra=f'<circle cx="16.5" cy="16.5" r="3.6" {line}/>'))

    def error(c):
        c.items.append('<circle cx="24" cy="24" r="21" fill="#ea4335"/>')
        c.items.append('<path d="M24,12 V28" fill="none" stroke="#ffffff" stroke-width="4.5" stroke-linecap="round"/>')
        c.items.append('<circle cx="24" cy="35.5" r="2.8" fill="#ffffff"/>')

    picture(base + 'webpreview_error', 48, 48, look, error)

    def phone(c):
        light = 'fill="none" stroke="#e8eaed" stroke-width="2.4" stroke-linejoin="round"'
        c.items.append(f'<rect x="12" y="6" width="16" height="28" rx="3" {light}/>')
        c.items.append('<path d="M17.5,10 H22.5" stroke="#e8eaed" stroke-width="2" stroke-linecap="round"/>')
        c.items.append('<circle cx="20" cy="29.5" r="1.6" fill="#e8eaed"/>')

    picture(base + 'shell_tethering', 40, 40, look, phone)
