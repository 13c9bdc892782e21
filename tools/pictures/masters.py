"""The masters panel's sort button and the status line's page buttons.

  master_sort              - the masters panel's sort button: lines of falling length over
                             a downward arrow;
  status_link_flag(_on)    - shows or hides the components' link flags: a small flag with a
                             chain link at its foot; grey when off, the accent colour when on;
  status_group_background(_on) - shows or hides what lies around an edited group: a dashed
                             group frame over a faded page; grey when off, accent when on.

All are 16 x 16, drawn flat on the pixel grid like the other status-line pictures.
"""
from .canvas import WIRE, picture

INK = '#5f6368'
ACCENT = '#41C7D6'
FAINT = '#c9cdd2'


def _sort(c):
    # three lines, each shorter than the one above
    for i, width in enumerate((9, 7, 5)):
        y = 3.5 + i * 4
        c.items.append(f'<path d="M2,{y} H{2 + width}" stroke="{INK}" stroke-width="1.4" stroke-linecap="round"/>')
    # the arrow pointing down the list
    c.items.append(f'<path d="M13,2.5 V13.2" stroke="{INK}" stroke-width="1.3" stroke-linecap="round"/>')
    c.items.append(f'<path d="M10.6,10.9 L13,13.5 L15.4,10.9" fill="none" stroke="{INK}" stroke-width="1.3" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>')


def _link_flag(ink, fill):
    def draw(c):
        # the pole and the flag
        c.items.append(f'<path d="M4.5,1.8 V9.5" stroke="{ink}" stroke-width="1.3" stroke-linecap="round"/>')
        c.items.append(f'<path d="M5.2,2.3 H12.6 L10.6,4.7 L12.6,7.1 H5.2 Z" fill="{fill}" stroke="{ink}" '
                       f'stroke-width="1.1" stroke-linejoin="round"/>')
        # a chain link at the foot of the pole
        c.items.append(f'<rect x="2.2" y="10.2" width="6" height="3.6" rx="1.8" fill="none" stroke="{ink}" '
                       f'stroke-width="1.2"/>')
        c.items.append(f'<rect x="6.6" y="11.4" width="6.6" height="3.6" rx="1.8" fill="none" stroke="{ink}" '
                       f'stroke-width="1.2"/>')
    return draw


def _group_background(ink, fill):
    def draw(c):
        # the page around the group, faded
        c.items.append(f'<rect x="1.5" y="1.5" width="13" height="13" rx="1.5" fill="{fill}" stroke="{FAINT}" '
                       f'stroke-width="1"/>')
        c.items.append(f'<circle cx="4.6" cy="4.6" r="1.6" fill="{FAINT}"/>')
        c.items.append(f'<path d="M9,3.6 H12.4 M3,12.6 H6.4" stroke="{FAINT}" stroke-width="1.2" '
                       f'stroke-linecap="round"/>')
        # the edited group: a dashed frame with two shapes in it
        c.items.append(f'<rect x="5.5" y="6.5" width="7" height="5" fill="#ffffff" stroke="{ink}" stroke-width="1" '
                       f'stroke-dasharray="1.6,1.1"/>')
        c.items.append(f'<rect x="7" y="8" width="2" height="2" fill="{ink}"/>')
        c.items.append(f'<rect x="10" y="8" width="1.5" height="2" fill="{ink}" opacity="0.6"/>')
    return draw


def master_pictures():
    picture('Resource/images/master_sort', 16, 16, WIRE, _sort)
    picture('Resource/images/status_link_flag', 16, 16, WIRE, _link_flag(INK, '#ffffff'))
    picture('Resource/images/status_link_flag_on', 16, 16, WIRE, _link_flag(ACCENT, '#d9f4f7'))
    picture('Resource/images/status_group_background', 16, 16, WIRE, _group_background(INK, '#ffffff'))
    picture('Resource/images/status_group_background_on', 16, 16, WIRE, _group_background(ACCENT, '#eef3f6'))
