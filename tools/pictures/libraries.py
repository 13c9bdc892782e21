from .canvas import WIRE, picture


def library_pictures():
    """The library panels' small pictures (one set, flat): the mark of the chosen item in
    the library menus ("checkmark", 16 x 16), the icon tag panel's "more" button
    ("IconTagMore", 18 x 20: three dots over a small drop arrow), and the buttons over my
    libraries' lists: the library choice ("lib_choose", a stack of books) and the library
    menu ("lib_menu", three lines), 16 x 16."""
    look = WIRE
    base = 'Resource/images/'

    def checkmark(c):
        c.items.append('<path d="M3.2,8.6 L6.6,11.8 L12.8,4.6" fill="none" stroke="#2fb5c9" stroke-width="2.2" '
                       'stroke-linecap="round" stroke-linejoin="round"/>')

    def tag_more(c):
        c.items.append('<rect x="0.5" y="0.5" width="17" height="19" rx="3" fill="#ffffff" stroke="#c9ced4"/>')
        for x in (5, 9, 13):
            c.items.append(f'<circle cx="{x}" cy="8" r="1.4" fill="#5a5f66"/>')
        c.items.append('<path d="M6.5,12.5 L9,15 L11.5,12.5" fill="none" stroke="#5a5f66" stroke-width="1.3" '
                       'stroke-linecap="round" stroke-linejoin="round"/>')

    ink = '#5a5f66'

    def lib_choose(c):
        c.items.append(f'<rect x="2.5" y="3.5" width="3" height="10" rx="0.6" fill="none" stroke="{ink}" stroke-width="1.2"/>')
        c.items.append(f'<rect x="6.5" y="3.5" width="3" height="10" rx="0.6" fill="none" stroke="{ink}" stroke-width="1.2"/>')
        c.items.append('<path d="M10.6,4.6 L13.4,3.9 L15.2,12.6 L12.4,13.3 Z" fill="none" stroke="#2fb5c9" '
                       'stroke-width="1.2" stroke-linejoin="round"/>')

    def lib_menu(c):
        for y in (4.5, 8.5, 12.5):
            c.items.append(f'<path d="M3,{y} H13" fill="none" stroke="{ink}" stroke-width="1.5" stroke-linecap="round"/>')

    picture(base + 'checkmark', 16, 16, look, checkmark)
    picture(base + 'lib_choose', 16, 16, look, lib_choose)
    picture(base + 'lib_menu', 16, 16, look, lib_menu)
    picture(base + 'IconTagMore', 18, 20, look, tag_more)
