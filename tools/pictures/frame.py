from .canvas import WIRE, picture


def frame_pictures():
    """The main window's frame (40 x 40): the library and right-panel buttons of the top bar
    in two looks (at rest: light lines on the dark bar; ticked: the accent colour), the
    share and layout buttons, the my-libraries tabs' small pictures and the project panel's
    new-page and new-folder buttons (dark lines on the light panels)."""
    look = WIRE
    base = 'Resource/images/'
    light = '#e8eaed'
    accent = '#4fc3d9'
    dark = '#5a5a5a'

    def stroke(ink, width=2.6):
        return f'fill="none" stroke="{ink}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'

    def coms(ink):
        def draw(c):
            line = stroke(ink)
            c.items.append(f'<rect x="6.5" y="6.5" width="11" height="11" rx="2" {line}/>')
            c.items.append(f'<circle cx="28" cy="12" r="5.8" {line}/>')
            c.items.append(f'<path d="M12,22.5 L18,33.5 H6 Z" {line}/>')
            c.items.append(f'<rect x="22.5" y="22.5" width="11" height="11" rx="2" fill="{ink}" stroke="{ink}" '
                           f'stroke-width="2.6" stroke-linejoin="round"/>')
        return draw

    def icons(ink):
        def draw(c):
            line = stroke(ink)
            c.items.append(f'<path d="M20,6 L24.1,14.4 L33.3,15.7 L26.6,22.2 L28.2,31.4 L20,27.1 L11.8,31.4 '
                           f'L13.4,22.2 L6.7,15.7 L15.9,14.4 Z" {line}/>')
        return draw

    def mylibs(ink):
        def draw(c):
            line = stroke(ink)
            c.items.append(f'<path d="M11,6.5 H29 V34 L20,27.5 L11,34 Z" {line}/>')
            c.items.append(f'<path d="M16,15 H24" {line}/>')
        return draw

    def master(ink):
        def draw(c):
            line = stroke(ink)
            c.items.append(f'<rect x="12.5" y="6.5" width="21" height="21" rx="2.5" {line}/>')
            c.items.append(f'<path d="M27.5,27.5 V33.5 H6.5 V12.5 H12.5" {line}/>')
            c.items.append(f'<path d="M17.5,13.5 H28.5 M17.5,19.5 H24.5" {line}/>')
        return draw

    def project(ink):
        def draw(c):
            line = stroke(ink)
            c.items.append(f'<path d="M6,10.5 H16 L19,13.5 H34 V31.5 H6 Z" {line}/>')
            c.items.append(f'<path d="M6,18.5 H34" {line}/>')
        return draw

    def help_mark(ink):
        def draw(c):
            line = stroke(ink)
            c.items.append(f'<circle cx="20" cy="20" r="13.5" {line}/>')
            c.items.append(f'<path d="M15.5,16 A4.6,4.6 0 1 1 21.5,20.4 C20.4,20.9 20,21.7 20,23.2" {line}/>')
            c.items.append(f'<circle cx="20" cy="28.2" r="1.8" fill="{ink}"/>')
        return draw

    for name, draw in (('toolbar_coms', coms), ('toolbar_icons', icons), ('toolbar_mylibs', mylibs),
                       ('toolbar_master', master), ('toolbar_project', project), ('toolbar_help', help_mark)):
        picture(base + name, 40, 40, look, draw(light))
        picture(base + name + '_checked', 40, 40, look, draw(accent))

    def share(c):
        line = stroke(light)
        for cx, cy in ((29, 10.5), (11, 20), (29, 29.5)):
            c.items.append(f'<circle cx="{cx}" cy="{cy}" r="4.3" {line}/>')
        c.items.append(f'<path d="M14.8,18 L25.2,12.5 M14.8,22 L25.2,27.5" {line}/>')

    picture(base + 'toolbar_share', 40, 40, look, share)

    # The layout button: a window with both side columns; folded shows the columns filled
    # (hide them), expand shows them empty with arrows outwards (bring them back).
    def layout(filled):
        def draw(c):
            line = stroke(light)
            c.items.append(f'<rect x="5.5" y="8.5" width="29" height="23" rx="2.5" {line}/>')
            if filled:
                c.items.append(f'<rect x="7" y="10" width="7" height="20" fill="{light}"/>')
                c.items.append(f'<rect x="26" y="10" width="7" height="20" fill="{light}"/>')
            else:
                c.items.append(f'<path d="M14.5,8.5 V31.5 M25.5,8.5 V31.5" {line}/>')
                c.items.append(f'<path d="M11.5,17 L8.5,20 L11.5,23 M28.5,17 L31.5,20 L28.5,23" '
                               f'{stroke(light, 2.2)}/>')
        return draw

    picture(base + 'layout_fold', 40, 40, look, layout(True))
    picture(base + 'layout_expand', 40, 40, look, layout(False))

    def fav_com(c):
        line = stroke(dark)
        c.items.append(f'<rect x="7.5" y="7.5" width="11" height="11" rx="2" {line}/>')
        c.items.append(f'<rect x="21.5" y="7.5" width="11" height="11" rx="2" {line}/>')
        c.items.append(f'<rect x="7.5" y="21.5" width="11" height="11" rx="2" {line}/>')
        c.items.append(f'<rect x="21.5" y="21.5" width="11" height="11" rx="2" fill="{dark}"/>')

    def fav_templete(c):
        line = stroke(dark)
        c.items.append(f'<rect x="7.5" y="6.5" width="25" height="27" rx="2.5" {line}/>')
        c.items.append(f'<path d="M7.5,13.5 H32.5 M17.5,13.5 V33.5" {line}/>')

    def fav_image(c):
        line = stroke(dark)
        c.items.append(f'<rect x="6.5" y="8.5" width="27" height="23" rx="2.5" {line}/>')
        c.items.append(f'<circle cx="14.5" cy="16" r="2.8" fill="{dark}"/>')
        c.items.append(f'<path d="M7,29 L16,21 L22,26 L26.5,22 L33,28" {line}/>')

    picture(base + 'lib_fav_com', 40, 40, look, fav_com)
    picture(base + 'lib_fav_templete', 40, 40, look, fav_templete)
    picture(base + 'lib_fav_image', 40, 40, look, fav_image)

    def new_page(c):
        line = stroke(dark)
        c.items.append(f'<path d="M10.5,5.5 H23.5 L30.5,12.5 V34.5 H10.5 Z" {line}/>')
        c.items.append(f'<path d="M23.5,5.5 V12.5 H30.5 M20.5,18 V29 M15,23.5 H26" {line}/>')

    def new_folder(c):
        line = stroke(dark)
        c.items.append(f'<path d="M5.5,10.5 H15.5 L18.5,13.5 H34.5 V31.5 H5.5 Z" {line}/>')
        c.items.append(f'<path d="M20,17.5 V27.5 M15,22.5 H25" {line}/>')

    def save(c):
        line = stroke(dark)
        c.items.append(f'<path d="M7.5,7.5 H27.5 L32.5,12.5 V32.5 H7.5 Z M13,7.5 V15 H25 V7.5 M13,32.5 V23 H27 V32.5" '
                       f'{line}/>')

    picture(base + 'project_save', 40, 40, look, save)
    picture(base + 'project_new_page', 40, 40, look, new_page)
    picture(base + 'project_new_folder', 40, 40, look, new_folder)
