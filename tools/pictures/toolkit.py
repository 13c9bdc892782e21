import math

from .canvas import WIRE, picture
from .thumbs import radio


# ---------------------------------------------------------------------------
# The toolkit's own pictures (one set, flat): the help icon of dialogs, the busy
# spinner, the marks of check boxes, radio buttons and combo boxes used by the
# toolkit style sheet (resources/Resource/styles/Toolkit.qss), and the help button of
# the hint callout (normal, hover, pressed).
# ---------------------------------------------------------------------------
TOOLKIT_ACCENT = '#2fb5c9'
TOOLKIT_ACCENT_HOVER = '#27a3b6'


def toolkit():
    look = WIRE
    base = 'Resource/images/'

    def help_icon(c):
        c.circle(8, 8, 7, color=None, fill='#a6a6a6')
        c.path('M5.9,6.2 A2.15,2.15 0 1 1 8.9,8.1 C8.3,8.4 8,8.8 8,9.5 L8,9.9', color='#ffffff', width=1.6)
        c.circle(8, 12.1, 1.0, color=None, fill='#ffffff')

    def spinner(c):
        # Twelve spokes fading behind the leading one; the indicator turns the picture in
        # steps of 30 degrees.
        for k in range(12):
            a = math.radians(k * 30 - 90)
            x1, y1 = 16 + 7.5 * math.cos(a), 16 + 7.5 * math.sin(a)
            x2, y2 = 16 + 13 * math.cos(a), 16 + 13 * math.sin(a)
            op = 0.16 + 0.84 * (k / 11)
            c.items.append(f'<path d="M{x1:.2f},{y1:.2f} L{x2:.2f},{y2:.2f}" fill="none" stroke="#5a5f66" '
                           f'stroke-width="2.6" stroke-linecap="round" stroke-opacity="{op:.2f}"/>')

    def box(border, fill, tick=None):
        def draw(c):
            c.rect(1, 1, 14, 14, color=border, fill=fill, r=2.5)
            if tick:
                c.path('M4.4,8.2 L7,10.7 L11.8,5.4', color=tick, width=1.8)
        return draw

    def radio(border, fill, dot=None):
        def draw(c):
            c.circle(8, 8, 6.5, color=border, fill=fill)
            if dot:
                c.circle(8, 8, 3, color=None, fill=dot)
        return draw

    def arrow(color):
        return lambda c: c.path('M3.5,6 L8,10.5 L12.5,6', color=color, width=1.5)

    def help_button(ring, fill, mark):
        # The help button of the yellow hint callout: a question mark in a round badge of
        # the callout's browns (normal, hover, pressed).
        def draw(c):
            c.circle(8, 8, 6.8, color=ring, fill=fill, width=1.2)
            c.path('M6.1,6.3 A1.95,1.95 0 1 1 8.8,8.1 C8.3,8.35 8,8.75 8,9.4 L8,9.8', color=mark, width=1.5)
            c.circle(8, 11.9, 0.95, color=None, fill=mark)
        return draw

    pictures = [
        ('help', 16, help_icon),
        ('spinner', 32, spinner),
        ('checkBox', 16, box('#bfbfbf', '#ffffff')),
        ('checkBox_hover', 16, box(TOOLKIT_ACCENT, '#ffffff')),
        ('checkBox_disabled', 16, box('#dcdcdc', '#f5f5f5')),
        ('checkBox_checked', 16, box(TOOLKIT_ACCENT, TOOLKIT_ACCENT, '#ffffff')),
        ('checkBox_checked_hover', 16, box(TOOLKIT_ACCENT_HOVER, TOOLKIT_ACCENT_HOVER, '#ffffff')),
        ('checkBox_checked_disabled', 16, box('#c9e9ee', '#c9e9ee', '#ffffff')),
        ('radioButton', 16, radio('#bfbfbf', '#ffffff')),
        ('radioButton_hover', 16, radio(TOOLKIT_ACCENT, '#ffffff')),
        ('radioButton_disabled', 16, radio('#dcdcdc', '#f5f5f5')),
        ('radioButton_checked', 16, radio(TOOLKIT_ACCENT, '#ffffff', TOOLKIT_ACCENT)),
        ('radioButton_checked_hover', 16, radio(TOOLKIT_ACCENT_HOVER, '#ffffff', TOOLKIT_ACCENT_HOVER)),
        ('radioButton_checked_disabled', 16, radio('#c9e9ee', '#f5f5f5', '#c9e9ee')),
        ('comboArrow', 16, arrow('#7a7a7a')),
        ('comboArrow_disabled', 16, arrow('#c4c4c4')),
        ('helpButton', 16, help_button('#8c6b0a', '#fff6d2', '#725603')),
        ('helpButton_hover', 16, help_button('#725603', '#ffe58c', '#5a4302')),
        ('helpButton_down', 16, help_button('#5a4302', '#e8b92e', '#403102')),
    ]
    for name, size, fn in pictures:
        picture(base + name, size, size, look, fn)
