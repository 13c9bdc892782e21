from .canvas import WIRE, picture
from .toolkit import TOOLKIT_ACCENT


# ---------------------------------------------------------------------------
# The inspector's pictures (one set, flat like the toolkit's), 16 x 16:
#  * the layout panel's sixteen buttons, named after them: the stacking order (to the
#    front, to the back, one layer up, one down: two sheets, the selected one in the
#    accent colour, and an arrow), the alignments (a guide line and two bars lined up on
#    it), the even spacings (three bars with equal gaps) and the sizings (two bars, the
#    result in the accent colour, an arrow showing the way);
#  * the page panel's toggles of its "apply to all pages" rows: interactive_panel_hide
#    (a shown row: a click folds it, chevron up) and interactive_panel_show (chevron down);
#  * page_prop_reset: back to the default value (an anticlockwise arrow);
#  * the state button of a row: state_flag (a pennant in the accent colour: the property
#    has a value for some interactive state) and state_flag_grey (a pale pennant: none).
# ---------------------------------------------------------------------------
GREY = '#6b6f76'
LIGHT = '#b9bcc1'
ACCENT = TOOLKIT_ACCENT


def inspector_pictures():
    look = WIRE
    base = 'Resource/images/'

    def rotated(draw, degrees):
        def wrapped(c):
            c.items.append(f'<g transform="rotate({degrees} 8 8)">')
            draw(c)
            c.items.append('</g>')
        return wrapped

    # ---- stacking order ----
    def sheets(selected_in_front):
        def draw(c):
            back = (5.5, 1.5)
            front = (1.5, 5.5)
            if selected_in_front:
                c.rect(*back, 7, 7, color=GREY, fill='#ffffff', r=1)
                c.rect(*front, 7, 7, color=None, fill=ACCENT, r=1)
            else:
                c.rect(*back, 7, 7, color=None, fill=ACCENT, r=1)
                c.rect(*front, 7, 7, color=GREY, fill='#ffffff', r=1)
        return draw

    def stack(selected_in_front, up, to_end):
        def draw(c):
            sheets(selected_in_front)(c)
            x = 13.5
            if up:
                c.path(f'M{x},14.5 L{x},5', color=GREY, width=1.3)
                c.path(f'M{x - 2},7 L{x},4.8 L{x + 2},7', color=GREY, width=1.3)
                if to_end:
                    c.path(f'M{x - 2.2},2 L{x + 2.2},2', color=GREY, width=1.3)
            else:
                c.path(f'M{x},1.5 L{x},11', color=GREY, width=1.3)
                c.path(f'M{x - 2},9 L{x},11.2 L{x + 2},9', color=GREY, width=1.3)
                if to_end:
                    c.path(f'M{x - 2.2},14 L{x + 2.2},14', color=GREY, width=1.3)
        return draw

    # ---- alignment: a guide line and two bars lined up on it ----
    def align_left(c):
        c.path('M2,1.5 L2,14.5', color=GREY, width=1.3)
        c.rect(3.5, 3, 10, 3.5, color=None, fill=ACCENT, r=0.8)
        c.rect(3.5, 9.5, 6, 3.5, color=None, fill=ACCENT, r=0.8)

    def align_center(c):
        c.rect(3, 3, 10, 3.5, color=None, fill=ACCENT, r=0.8)
        c.rect(5, 9.5, 6, 3.5, color=None, fill=ACCENT, r=0.8)
        c.path('M8,1.5 L8,14.5', color=GREY, width=1.3)

    def align_right(c):
        c.path('M14,1.5 L14,14.5', color=GREY, width=1.3)
        c.rect(2.5, 3, 10, 3.5, color=None, fill=ACCENT, r=0.8)
        c.rect(6.5, 9.5, 6, 3.5, color=None, fill=ACCENT, r=0.8)

    # ---- even spacing: three bars with equal gaps between guide lines ----
    def space_hori(c):
        c.path('M1,1.5 L1,14.5 M15,1.5 L15,14.5', color=LIGHT, width=1)
        c.rect(2.5, 4, 3, 8, color=None, fill=ACCENT, r=0.8)
        c.rect(6.5, 2.5, 3, 11, color=None, fill=ACCENT, r=0.8)
        c.rect(10.5, 5, 3, 6, color=None, fill=ACCENT, r=0.8)

    # ---- sizing: two bars, the result in the accent colour ----
    def size_hori(grow):
        def draw(c):
            if grow:
                c.rect(1.5, 2.5, 7, 4, color=GREY, fill='#ffffff', r=0.8)
                c.rect(1.5, 9.5, 13, 4, color=None, fill=ACCENT, r=0.8)
                c.path('M10,4.5 L14,4.5 M12.3,2.8 L14,4.5 L12.3,6.2', color=GREY, width=1.2)
            else:
                c.rect(1.5, 2.5, 13, 4, color=GREY, fill='#ffffff', r=0.8)
                c.rect(1.5, 9.5, 7, 4, color=None, fill=ACCENT, r=0.8)
                c.path('M14.5,11.5 L10.5,11.5 M12.2,9.8 L10.5,11.5 L12.2,13.2', color=GREY, width=1.2)
        return draw

    # ---- the page panel ----
    def chevron_box(up):
        def draw(c):
            c.rect(1.5, 1.5, 13, 13, color=LIGHT, fill='#ffffff', r=3)
            d = 'M4.8,9.6 L8,6.4 L11.2,9.6' if up else 'M4.8,6.4 L8,9.6 L11.2,6.4'
            c.path(d, color=GREY, width=1.5)
        return draw

    def reset(c):
        c.path('M4.2,5.2 A5,5 0 1 1 3.2,9.6', color=GREY, width=1.5)
        c.path('M3.6,1.9 L4.2,5.4 L7.6,4.6', color=GREY, width=1.5)

    # ---- the state button ----
    def state_flag(pole, fill, edge):
        def draw(c):
            c.path('M4.5,14.5 L4.5,2', color=pole, width=1.5)
            c.path('M5.2,2.6 L13.2,2.6 L10.9,5.6 L13.2,8.6 L5.2,8.6 Z', color=edge, fill=fill, width=1)
        return draw

    pictures = [
        ('layout_bring_to_front', stack(True, True, True)),
        ('layout_send_to_back', stack(False, False, True)),
        ('layout_bring_forward', stack(True, True, False)),
        ('layout_send_backward', stack(False, False, False)),
        ('layout_align_left', align_left),
        ('layout_align_center', align_center),
        ('layout_align_right', align_right),
        # top, middle and bottom: the left, centre and right pictures turned a quarter
        ('layout_align_top', rotated(align_right, -90)),
        ('layout_align_middle', rotated(align_center, 90)),
        ('layout_align_bottom', rotated(align_left, -90)),
        ('layout_space_hori', space_hori),
        ('layout_space_vert', rotated(space_hori, 90)),
        ('layout_hori_shrink', size_hori(False)),
        ('layout_hori_grow', size_hori(True)),
        ('layout_vert_shrink', rotated(size_hori(False), 90)),
        ('layout_vert_grow', rotated(size_hori(True), 90)),
        ('interactive_panel_show', chevron_box(False)),
        ('interactive_panel_hide', chevron_box(True)),
        ('page_prop_reset', reset),
        ('state_flag', state_flag(GREY, ACCENT, ACCENT)),
        ('state_flag_grey', state_flag(LIGHT, '#e9eaec', LIGHT)),
    ]
    for name, fn in pictures:
        picture(base + name, 16, 16, look, fn)
