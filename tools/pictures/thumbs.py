import os
import random
import sys

from .canvas import RES, picture


# ---------------------------------------------------------------------------
# Thumbnails of the component kinds: 64 x 48, shown in the components panel and
# the quick search.  Each function draws one kind on a Canvas of that size.
# ---------------------------------------------------------------------------
TW, TH = 64, 48
T = {}


def thumb(*ids):
    def deco(fn):
        for i in ids:
            T[i] = fn
        return fn
    return deco


@thumb('Button')
def _(c):
    c.rect(8, 14, 48, 20, fill='fill', r=4)
    c.text(32, 28, 'OK', 10, anchor='middle', bold=True)


@thumb('Label')
def _(c):
    c.text(32, 29, 'Label', 13, anchor='middle')


@thumb('TextArea')
def _(c):
    c.rect(6, 6, 52, 36, fill='paper')
    for i, w in enumerate((42, 38, 44, 26)):
        c.scribble(11, 13 + i * 7, w)


@thumb('Shape')
def _(c):
    c.rect(6, 10, 24, 28, fill='fill')
    c.ellipse(46, 24, 12, 14, fill='fill2')


@thumb('Icon')
def _(c):
    c.poly([(32, 8), (36.5, 18), (47, 19), (39, 26), (41.5, 37), (32, 31.5), (22.5, 37), (25, 26), (17, 19), (27.5, 18)], fill='fill2')


@thumb('Image', 'Webcam')
def _(c):
    c.rect(8, 6, 48, 36, fill='paper')
    c.line(8, 6, 56, 42, color='soft')
    c.line(56, 6, 8, 42, color='soft')


@thumb('TextInput', 'TextField')
def _(c):
    c.rect(6, 15, 52, 18, fill='paper')
    c.line(11, 19, 11, 29, color='accent')
    c.scribble(15, 24, 22)


@thumb('Line')
def _(c):
    c.line(10, 38, 54, 10)


@thumb('Arrow')
def _(c):
    c.line(10, 38, 52, 12)
    c.poly([(52, 12), (43, 13), (48, 20)], fill='ink')


@thumb('HotSpot')
def _(c):
    c.rect(10, 8, 44, 32, color='#e05050', fill='#f8d0d0', width=1)
    c.path('M28,18 L28,34 L32,30 L35,36 L37,35 L34,29 L39,29 Z', color='ink', fill='paper', width=1)


@thumb('HRule')
def _(c):
    c.line(6, 24, 58, 24, width=2 if c.sketch else 1.5)


@thumb('VRule')
def _(c):
    c.line(32, 6, 32, 42, width=2 if c.sketch else 1.5)


def checkbox(c, x, y, on, s=9):
    c.rect(x, y, s, s, fill='paper')
    if on:
        c.poly([(x + 2, y + s / 2), (x + s / 2 - 0.5, y + s - 2), (x + s - 1.5, y + 1.5)], closed=False, color='accent', width=1.6)


def radio(c, x, y, on, r=4.5):
    c.circle(x, y, r, fill='paper')
    if on:
        c.circle(x, y, r / 2.2, color=None, fill='accent')


@thumb('CheckBox')
def _(c):
    checkbox(c, 8, 19, True, 10)
    c.scribble(24, 24, 30, color='ink')


@thumb('CheckBoxGroup')
def _(c):
    for i, on in enumerate((True, False, True)):
        checkbox(c, 8, 7 + i * 13, on)
        c.scribble(22, 11.5 + i * 13, 30, color='ink')


@thumb('RadioButton')
def _(c):
    radio(c, 13, 24, True, 5.5)
    c.scribble(24, 24, 30, color='ink')


@thumb('RadioButtonGroup')
def _(c):
    for i, on in enumerate((False, True, False)):
        radio(c, 12, 11 + i * 13, on)
        c.scribble(22, 11 + i * 13, 30, color='ink')


@thumb('LabelTextInput')
def _(c):
    c.scribble(4, 24, 16, color='ink')
    c.rect(24, 15, 36, 18, fill='paper')


def combo(c, y=14, h=18):
    c.rect(6, y, 52, h, fill='paper')
    c.line(44, y, 44, y + h, color='soft')
    c.poly([(47.5, y + h / 2 - 2), (54.5, y + h / 2 - 2), (51, y + h / 2 + 2.5)], color=None, fill='ink')
    c.scribble(11, y + h / 2, 26)


@thumb('ComboBox', 'CompositeComboBox')
def _(c):
    combo(c)


@thumb('Spinner')
def _(c):
    c.rect(6, 15, 52, 18, fill='paper')
    c.scribble(11, 24, 26)
    c.poly([(49, 28), (54, 28), (54, 23)], color=None, fill='ink')


@thumb('Form')
def _(c):
    for i in range(3):
        c.scribble(4, 10 + i * 13, 14, color='ink')
        c.rect(22, 4 + i * 13, 38, 11, fill='paper')


@thumb('List')
def _(c):
    c.rect(8, 4, 48, 40, fill='paper')
    for i in range(4):
        if i % 2 == 1:
            c.rect(9, 4 + i * 10, 46, 10, color=None, fill='fill')
        c.scribble(13, 9 + i * 10, 28)


@thumb('ButtonBar')
def _(c):
    c.rect(4, 15, 56, 18, fill='paper', r=4)
    c.rect(23, 15, 18, 18, color=None, fill='accentFill')
    c.line(23, 15, 23, 33)
    c.line(41, 15, 41, 33)


@thumb('Menu', 'PopupMenu')
def _(c):
    c.rect(10, 4, 44, 40, fill='paper')
    c.scribble(15, 11, 24, color='ink')
    c.rect(11, 15, 42, 10, color=None, fill='accentFill')
    c.scribble(15, 20, 20, color='ink')
    c.line(14, 29, 50, 29, color='soft')
    c.scribble(15, 36, 26, color='ink')
    c.poly([(47, 17.5), (50, 20), (47, 22.5)], closed=False, width=1)


@thumb('MenuBar')
def _(c):
    c.rect(2, 6, 60, 12, fill='fill')
    for i in range(4):
        c.scribble(6 + i * 14, 12, 9, color='ink')
    c.rect(16, 18, 22, 24, fill='paper')
    c.scribble(20, 25, 12)
    c.scribble(20, 33, 14)


@thumb('ToolTip')
def _(c):
    c.path('M8,10 L56,10 L56,30 L24,30 L16,38 L18,30 L8,30 Z', fill='#fff8d8' if not c.sketch else 'fill')
    c.scribble(14, 20, 34, color='ink')


@thumb('NumericStepper')
def _(c):
    c.rect(10, 14, 44, 20, fill='paper')
    c.line(42, 14, 42, 34)
    c.line(42, 24, 54, 24, color='soft')
    c.poly([(45, 21), (48, 17), (51, 21)], color=None, fill='ink')
    c.poly([(45, 27), (48, 31), (51, 27)], color=None, fill='ink')
    c.text(16, 28, '3', 10)


def calendar_icon(c, x, y, s):
    c.rect(x, y, s, s, fill='paper')
    c.rect(x, y, s, s * 0.3, color=None, fill='accentFill')
    for i in range(3):
        for k in range(3):
            c.rect(x + 2 + k * (s - 4) / 3, y + s * 0.38 + i * s * 0.2, 1.6, 1.6, color=None, fill='ink')


@thumb('DateTimePicker')
def _(c):
    c.rect(4, 15, 56, 18, fill='paper')
    c.text(8, 28, '03/10', 9)
    calendar_icon(c, 44, 17, 14)


@thumb('ColorPicker')
def _(c):
    c.rect(18, 10, 28, 28, fill='paper')
    c.rect(21, 13, 22, 22, color=None, fill='#e4782b')


@thumb('IconButton')
def _(c):
    c.circle(32, 24, 15, fill='fill')
    c.poly([(32, 15), (34.5, 21), (41, 21.5), (36, 25.5), (37.5, 32), (32, 28.5), (26.5, 32), (28, 25.5), (23, 21.5), (29.5, 21)], fill='paper', width=1.1)


@thumb('IconLabel')
def _(c):
    c.rect(23, 6, 18, 18, color=None, fill='ink', r=3)
    c.text(32, 38, 'Text', 9, anchor='middle')


def hslider(c, y, pos, w=52, x=6):
    c.line(x, y, x + w, y, color='soft', width=3 if not c.sketch else 1.6)
    c.line(x, y, x + w * pos, y, color='accent', width=3 if not c.sketch else 2.2)
    c.circle(x + w * pos, y, 5, fill='paper')


@thumb('HSlider', 'Slider')
def _(c):
    hslider(c, 24, 0.4)


@thumb('VSlider')
def _(c):
    c.line(32, 6, 32, 42, color='soft', width=3 if not c.sketch else 1.6)
    c.line(32, 42, 32, 24, color='accent', width=3 if not c.sketch else 2.2)
    c.circle(32, 24, 5, fill='paper')


@thumb('VolumeSlider')
def _(c):
    c.path('M8,20 L12,20 L17,15 L17,33 L12,28 L8,28 Z', fill='ink')
    hslider(c, 24, 0.6, 34, 24)


@thumb('ModalScreen')
def _(c):
    c.rect(4, 4, 56, 40, color=None, fill='#9a9a9a')
    c.rect(16, 14, 32, 20, fill='paper')


@thumb('ProgressBar')
def _(c):
    c.rect(6, 18, 52, 12, fill='paper')
    c.rect(7, 19, 30, 10, color=None, fill='accentFill')


@thumb('CircleProgressBar')
def _(c):
    c.circle(32, 24, 15, color='fill2', width=4 if not c.sketch else 3)
    c.path('M32,9 A15,15 0 1 1 17.7,28.6', color='accent', width=4 if not c.sketch else 3)
    c.text(32, 27, '70%', 8, anchor='middle')


@thumb('Search')
def _(c):
    c.rect(4, 15, 56, 18, fill='paper', r=9 if not c.sketch else 0)
    c.circle(15, 23, 4)
    c.line(18, 26, 21.5, 29.5)
    c.scribble(26, 24, 26)


@thumb('Alert', 'AlertWindow')
def _(c):
    c.rect(6, 5, 52, 38, fill='paper', r=4)
    c.scribble(12, 14, 36, color='ink')
    c.scribble(12, 21, 28)
    c.rect(34, 28, 18, 10, fill='accentFill', r=2)


@thumb('LinkBar')
def _(c):
    for i in range(3):
        c.scribble(5 + i * 20, 24, 13, color='#256ba9')
        if i:
            c.line(2 + i * 20, 19, 2 + i * 20, 29, color='soft')


@thumb('Link')
def _(c):
    c.text(32, 28, 'link', 13, anchor='middle', color='#256ba9')
    c.line(16, 31, 48, 31, color='#256ba9', width=1)


@thumb('BreadCrumbs')
def _(c):
    for i in range(3):
        c.scribble(3 + i * 21, 24, 12, color='#256ba9')
    for i in range(2):
        c.poly([(18 + i * 21, 21), (21 + i * 21, 24), (18 + i * 21, 27)], closed=False, width=1)


@thumb('Tree')
def _(c):
    c.rect(6, 4, 52, 40, fill='paper')
    rows = [(0, '-'), (1, None), (1, '+'), (2, None)]
    for i, (lvl, mark) in enumerate(rows):
        x = 11 + lvl * 8
        y = 12 + i * 9
        if mark:
            c.rect(x - 3, y - 3, 6, 6, fill='paper', width=1)
            c.line(x - 1.5, y, x + 1.5, y, width=1)
            if mark == '+':
                c.line(x, y - 1.5, x, y + 1.5, width=1)
        else:
            c.rect(x - 2.5, y - 3, 5, 6, fill='fill', width=1)
        c.scribble(x + 6, y, 18)


@thumb('SiteMap')
def _(c):
    c.rect(24, 4, 16, 10, fill='fill')
    for i in range(3):
        c.rect(4 + i * 20, 32, 16, 10, fill='paper')
        c.line(32, 14, 12 + i * 20, 32, color='soft')


@thumb('DataGrid')
def _(c):
    c.rect(4, 6, 56, 36, fill='paper')
    c.rect(5, 7, 54, 8, color=None, fill='fill2')
    for y in (15, 24, 33):
        c.line(4, y, 60, y, color='soft')
    for x in (22, 41):
        c.line(x, 6, x, 42, color='soft')


@thumb('BigTitle')
def _(c):
    c.text(32, 32, 'Title', 20, anchor='middle', bold=True)


@thumb('Subtitle')
def _(c):
    c.text(32, 30, 'Subtitle', 12, anchor='middle')


@thumb('VSplitter')
def _(c):
    c.rect(28, 4, 8, 40, fill='fill')
    for y in (20, 24, 28):
        c.line(30, y, 34, y, width=1)


@thumb('HSplitter')
def _(c):
    c.rect(4, 20, 56, 8, fill='fill')
    for x in (28, 32, 36):
        c.line(x, 22, x, 26, width=1)


@thumb('GroupBox')
def _(c):
    c.rect(6, 12, 52, 30, fill=None)
    c.rect(11, 7, 22, 10, color=None, fill='paper')
    c.text(12, 15, 'Group', 8)


@thumb('HorizontalScrollBar')
def _(c):
    c.rect(4, 18, 56, 12, fill='fill')
    c.rect(18, 20, 16, 8, fill='fill2', r=2 if not c.sketch else 0, color='ink' if c.sketch else None)
    c.poly([(10, 21), (7, 24), (10, 27)], color=None, fill='ink')
    c.poly([(54, 21), (57, 24), (54, 27)], color=None, fill='ink')


@thumb('VerticalScrollbar')
def _(c):
    c.rect(26, 4, 12, 40, fill='fill')
    c.rect(28, 14, 8, 14, fill='fill2', r=2 if not c.sketch else 0, color='ink' if c.sketch else None)
    c.poly([(29, 10), (32, 7), (35, 10)], color=None, fill='ink')
    c.poly([(29, 38), (32, 41), (35, 38)], color=None, fill='ink')


@thumb('PageControl')
def _(c):
    for i in range(4):
        c.circle(17 + i * 10, 24, 3, color=None if not c.sketch else 'ink', fill='accent' if i == 1 else 'fill2', width=1)


@thumb('VerticalTabBar')
def _(c):
    c.rect(20, 4, 40, 40, fill='paper')
    for i in range(3):
        c.rect(4, 6 + i * 12, 16, 10, fill='paper' if i == 0 else 'fill', width=1.1)
        c.scribble(7, 11 + i * 12, 9)


@thumb('Tab', 'Tabs')
def _(c):
    c.rect(4, 16, 56, 28, fill='paper')
    for i in range(3):
        c.rect(5 + i * 18, 6, 16, 10, fill='paper' if i == 0 else 'fill', width=1.1)
        c.scribble(8 + i * 18, 11, 9)


@thumb('ScopeBar')
def _(c):
    c.rect(4, 16, 56, 16, fill='paper', r=5)
    c.rect(5, 17, 18, 14, color=None, fill='accentFill', r=4)
    c.line(23, 16, 23, 32)
    c.line(41, 16, 41, 32)


@thumb('Accordion')
def _(c):
    c.rect(8, 4, 48, 40, fill='paper')
    for y in (4, 14, 34):
        c.rect(8, y, 48, 10, fill='fill', width=1.1)
        c.scribble(12, y + 5, 20, color='ink')


@thumb('TitleWindow')
def _(c):
    c.rect(4, 4, 56, 40, fill='paper')
    c.rect(4, 4, 56, 10, fill='fill2')
    c.scribble(8, 9, 18, color='ink')
    c.line(50, 7, 55, 12, width=1.2)
    c.line(55, 7, 50, 12, width=1.2)


@thumb('BrowserWindow')
def _(c):
    c.rect(3, 4, 58, 40, fill='paper')
    c.rect(3, 4, 58, 11, fill='fill')
    c.rect(17, 6.5, 40, 6, fill='paper', width=1)
    for x in (6, 10):
        c.circle(x + 0.5, 9.5, 1.6, color=None, fill='ink')


def device(c, w, h, r, screen_inset, home=True, notch=False):
    x, y = (TW - w) / 2, (TH - h) / 2
    c.rect(x, y, w, h, fill='fill', r=r)
    sx, sy, sb = screen_inset
    c.rect(x + sx, y + sy, w - 2 * sx, h - sy - sb, fill='paper')
    if home:
        c.circle(x + w / 2, y + h - sb / 2, min(2.2, sb / 3), fill=None, width=1)


@thumb('IPhone')
def _(c):
    device(c, 22, 44, 4, (2, 7, 7))


@thumb('Phone')
def _(c):
    device(c, 22, 44, 3, (2, 5, 6), home=False)
    c.line(27, 41.5, 37, 41.5, color='ink', width=1)


@thumb('IPad', 'TabletPC')
def _(c):
    device(c, 34, 44, 4, (3, 6, 6))


@thumb('TableView')
def _(c):
    c.rect(8, 4, 48, 40, fill='paper')
    for i in range(4):
        c.scribble(12, 9 + i * 10, 24, color='ink')
        c.poly([(49, 6.5 + i * 10), (51.5, 9 + i * 10), (49, 11.5 + i * 10)], closed=False, width=1)
        if i < 3:
            c.line(8, 14 + i * 10, 56, 14 + i * 10, color='soft')


@thumb('Switch')
def _(c):
    c.rect(14, 18, 36, 12, fill='accentFill', r=6)
    c.rect(34, 16, 16, 16, fill='paper', r=2 if not c.sketch else 0)


@thumb('SwitchIOS')
def _(c):
    c.rect(14, 14, 36, 20, fill='accentFill', r=10)
    c.circle(40, 24, 8.5, fill='paper')


@thumb('AlarmIcon')
def _(c):
    c.rect(14, 14, 28, 26, fill='fill', r=6)
    c.circle(42, 13, 8, color=None if not c.sketch else 'ink', fill='#e05050')
    c.text(42, 16.5, '3', 9, anchor='middle', color='#ffffff', bold=True)


@thumb('Top ActionBar')
def _(c):
    c.rect(2, 14, 60, 20, fill='fill2')
    c.poly([(10, 19), (6, 24), (10, 29)], closed=False)
    c.scribble(16, 24, 20, color='ink')
    for y in (19, 24, 29):
        c.circle(55, y, 1.2, color=None, fill='ink')


@thumb('Contexual ActionBar')
def _(c):
    c.rect(2, 14, 60, 20, fill='paper')
    c.poly([(7, 24), (10, 27.5), (15, 20)], closed=False, color='accent', width=1.6)
    c.line(19, 17, 19, 31, color='soft')
    for i in range(3):
        c.rect(30 + i * 10, 19, 6, 10, fill='fill', width=1)


@thumb('Control PopOver')
def _(c):
    c.rect(4, 12, 56, 18, color=None if not c.sketch else 'ink', fill='#333333', r=4)
    c.poly([(29, 30), (35, 30), (32, 35)], color=None, fill='#333333')
    for i in range(3):
        c.scribble(9 + i * 18, 21, 10, color='#ffffff')


@thumb('StatusBar(Android)', 'StatusBar(IOS)')
def _(c):
    c.rect(2, 18, 60, 12, color=None if not c.sketch else 'ink', fill='#333333')
    c.text(32, 27, '4:20', 7, anchor='middle', color='#ffffff')
    c.rect(50, 21.5, 8, 5, color='#ffffff', fill=None, width=1)


@thumb('NavigationBar')
def _(c):
    c.rect(2, 14, 60, 20, color=None if not c.sketch else 'ink', fill='#333333')
    c.poly([(16, 20), (11, 24), (16, 28)], color='#ffffff', fill=None, width=1.3)
    c.circle(32, 24, 4, color='#ffffff', width=1.3)
    c.rect(45, 20, 8, 8, color='#ffffff', width=1.3)


@thumb('Keyboard')
def _(c):
    c.rect(2, 8, 60, 32, fill='fill')
    for row in range(3):
        for k in range(8 - row):
            c.rect(5 + row * 3.5 + k * 7, 11 + row * 8, 5.5, 6, fill='paper', width=0.9 if c.sketch else 1)
    c.rect(18, 34, 28, 4.5, fill='paper', width=0.9 if c.sketch else 1)


@thumb('PointyButton')
def _(c):
    c.poly([(6, 24), (14, 14), (56, 14), (56, 34), (14, 34)], fill='fill')
    c.scribble(20, 24, 28, color='ink')


@thumb('TimePicker')
def _(c):
    c.rect(10, 4, 44, 40, fill='paper')
    c.rect(11, 19, 42, 10, color=None, fill='fill2')
    for i, y in enumerate((12, 24, 36)):
        c.text(24, y + 3, ('09', '10', '11')[i], 8, anchor='middle')
        c.text(40, y + 3, ('25', '30', '35')[i], 8, anchor='middle')


@thumb('TimePicker2')
def _(c):
    c.circle(32, 24, 18, fill='paper')
    c.line(32, 24, 32, 12)
    c.line(32, 24, 41, 28)
    c.circle(32, 24, 1.5, color=None, fill='ink')


@thumb('LetterNavigation')
def _(c):
    for i, ch in enumerate('ABCDEF'):
        c.text(32, 9 + i * 7, ch, 6.5, anchor='middle')


@thumb('Avatar(Mobile)')
def _(c):
    c.rect(14, 6, 36, 36, fill='fill')
    c.circle(32, 19, 6.5, fill='paper')
    c.path('M20,41 Q32,24 44,41', fill='paper')


@thumb('QuickContact')
def _(c):
    c.rect(14, 2, 36, 44, fill='paper')
    c.scribble(18, 8, 22, color='ink')
    for r in range(3):
        for k in range(3):
            c.circle(22 + k * 10, 17 + r * 9, 3.2, fill='fill', width=1)


@thumb('StickyNote')
def _(c):
    c.rect(12, 6, 40, 38, color='#c9a400' if not c.sketch else 'ink', fill='#f1c232' if not c.sketch else '#f5e6a0')
    c.rect(24, 3, 16, 6, color=None, fill='#cfcfcf')
    c.scribble(17, 20, 28, color='ink')
    c.scribble(17, 28, 22, color='ink')


@thumb('CallOut')
def _(c):
    c.circle(32, 22, 12, color=None if not c.sketch else 'ink', fill='#ffcc00' if not c.sketch else '#f5e6a0')
    c.poly([(28, 33), (32, 42), (36, 33)], color=None, fill='#ffcc00' if not c.sketch else '#f5e6a0')
    c.text(32, 26.5, '1', 12, anchor='middle', bold=True)


@thumb('HCurly')
def _(c):
    c.path('M6,30 Q6,24 12,24 L26,24 Q32,24 32,18 Q32,24 38,24 L52,24 Q58,24 58,30', width=1.6 if c.sketch else 1.2)


@thumb('VCurly')
def _(c):
    c.path('M36,4 Q30,4 30,10 L30,18 Q30,24 24,24 Q30,24 30,30 L30,38 Q30,44 36,44', width=1.6 if c.sketch else 1.2)


@thumb('Graffiti')
def _(c):
    c.path('M8,34 C14,8 22,40 28,20 S40,6 44,26 S54,38 58,14', width=2 if c.sketch else 1.5)


@thumb('RedX')
def _(c):
    c.line(12, 8, 52, 40, color='#d03030', width=3)
    c.line(52, 8, 12, 40, color='#d03030', width=3)


@thumb('ScratchOut')
def _(c):
    pts = []
    for i in range(9):
        pts.append((8 + i * 5.5, 10 if i % 2 == 0 else 38))
    c.poly(pts, closed=False, color='#d03030', width=2)


@thumb('QRCode')
def _(c):
    for (x, y) in ((14, 6), (38, 6), (14, 30)):
        c.rect(x, y, 12, 12, fill=None, width=1.5)
        c.rect(x + 3.5, y + 3.5, 5, 5, color=None, fill='ink')
    rnd = random.Random(7)
    for i in range(6):
        for k in range(6):
            if rnd.random() < 0.45 and not (i < 2 and k < 2):
                c.rect(30 + i * 3.3, 22 + k * 3.3, 3, 3, color=None, fill='ink')


@thumb('Calendar')
def _(c):
    calendar_icon(c, 16, 6, 32)


@thumb('VideoPlayer')
def _(c):
    c.rect(6, 4, 52, 40, fill='paper')
    c.rect(6, 36, 52, 8, fill='fill')
    c.poly([(28, 13), (38, 20), (28, 27)], color=None if not c.sketch else 'ink', fill='ink')


@thumb('Media_Control')
def _(c):
    c.rect(4, 14, 56, 20, fill='fill', r=4)
    c.poly([(13, 19), (13, 29), (7, 24)], color=None, fill='ink')
    c.poly([(27, 18), (27, 30), (37, 24)], color=None, fill='ink')
    c.poly([(51, 19), (51, 29), (57, 24)], color=None, fill='ink')


@thumb('ColumnChart')
def _(c):
    c.line(8, 6, 8, 42)
    c.line(8, 42, 58, 42)
    for i, hgt in enumerate((18, 28, 12, 32)):
        c.rect(13 + i * 11, 42 - hgt, 7, hgt, fill='accentFill' if i == 3 else 'fill2', width=1)


@thumb('BarChart')
def _(c):
    c.line(8, 6, 8, 42)
    c.line(8, 42, 58, 42)
    for i, wdt in enumerate((30, 44, 20)):
        c.rect(8, 10 + i * 10, wdt, 7, fill='accentFill' if i == 1 else 'fill2', width=1)


@thumb('LineChart')
def _(c):
    c.line(8, 6, 8, 42)
    c.line(8, 42, 58, 42)
    c.poly([(10, 36), (20, 24), (30, 30), (42, 14), (56, 20)], closed=False, color='accent', width=1.6)


@thumb('PieChart')
def _(c):
    c.circle(32, 24, 17, fill='fill2')
    c.path('M32,24 L32,7 A17,17 0 0 1 48.2,29.2 Z', color='ink', fill='accentFill')


@thumb('Map')
def _(c):
    c.rect(6, 4, 52, 40, fill='fill')
    c.path('M6,30 Q24,22 34,30 T58,24', color='paper', width=4)
    c.line(22, 4, 28, 44, color='paper', width=3)
    c.path('M40,12 a5,5 0 1 1 0.1,0 M40,17 L40,23', color='#d03030', fill=None, width=1.5)


@thumb('CoverFlow')
def _(c):
    c.poly([(4, 14), (16, 10), (16, 38), (4, 34)], fill='fill2')
    c.poly([(60, 14), (48, 10), (48, 38), (60, 34)], fill='fill2')
    c.rect(20, 6, 24, 36, fill='paper')
    c.line(20, 6, 44, 42, color='soft')
    c.line(44, 6, 20, 42, color='soft')


@thumb('FormattingToolbar')
def _(c):
    c.rect(2, 16, 60, 16, fill='fill')
    for i, ch in enumerate(('B', 'I', 'U', 'A')):
        c.text(9 + i * 14, 28, ch, 10, anchor='middle', bold=(ch == 'B'))


@thumb('EditToolbar')
def _(c):
    c.rect(2, 16, 60, 16, fill='fill')
    # cut, copy, paste, undo
    c.line(7, 20, 13, 28, width=1)
    c.line(13, 20, 7, 28, width=1)
    c.rect(19, 20, 6, 8, fill='paper', width=1)
    c.rect(21, 22, 6, 8, fill='paper', width=1)
    c.rect(33, 20, 7, 9, fill='paper', width=1)
    c.path('M46,26 Q50,19 56,24', width=1.2)
    c.poly([(45, 22), (46, 27), (50, 26)], closed=False, width=1)


@thumb('HelpButton')
def _(c):
    c.circle(32, 24, 12, fill='fill')
    c.text(32, 29, '?', 14, anchor='middle', bold=True)


@thumb('QuickToolbar')
def _(c):
    c.rect(2, 10, 60, 28, fill='fill')
    for i in range(4):
        c.rect(6 + i * 14.5, 14, 10, 10, fill='paper', width=1)
        c.scribble(6 + i * 14.5, 30, 10)


@thumb('SlidingDrawer')
def _(c):
    c.rect(4, 4, 56, 40, fill='fill')
    c.rect(4, 4, 26, 40, fill='paper')
    for i in range(4):
        c.scribble(8, 12 + i * 8, 16, color='ink')


@thumb('PopupPanel')
def _(c):
    c.rect(4, 4, 56, 40, fill='fill', width=1)
    c.rect(14, 12, 36, 26, fill='paper', r=3)
    c.scribble(19, 20, 22, color='ink')
    c.scribble(19, 28, 16)


@thumb('ImageCarousel')
def _(c):
    c.rect(6, 6, 52, 32, fill='paper')
    c.line(6, 6, 58, 38, color='soft')
    c.line(58, 6, 6, 38, color='soft')
    for i in range(3):
        c.circle(26 + i * 6, 43, 1.8, color=None if not c.sketch else 'ink', fill='accent' if i == 0 else 'fill2', width=0.8)


@thumb('ContentPanel')
def _(c):
    c.rect(6, 4, 52, 40, fill='paper')
    c.rect(10, 8, 20, 14, fill='fill', width=1)
    c.rect(34, 8, 20, 14, fill='fill', width=1)
    c.scribble(10, 30, 40)
    c.scribble(10, 37, 30)


@thumb('ScrollView')
def _(c):
    c.rect(6, 4, 52, 40, fill='paper')
    c.rect(50, 8, 4, 14, color=None, fill='soft', r=2)
    for i in range(4):
        c.scribble(11, 12 + i * 8, 32)


@thumb('Panel')
def _(c):
    c.rect(6, 6, 52, 36, fill='paper')
    c.rect(6, 6, 52, 9, fill='fill')
    c.scribble(10, 10.5, 18, color='ink')


def thumbnails(look, ids):
    for kid in ids:
        fn = T.get(kid)
        if fn is None:
            sys.exit(f'no thumbnail drawing for "{kid}"')
        picture(f'thumbs/{look["name"]}/{kid.lower()}', TW, TH, look, fn)


def catalogue_ids():
    """The kind ids of the catalogue, in its order."""
    import json
    import re
    with open(os.path.join(RES, 'comsModel.json'), encoding='utf-8-sig') as f:
        text = f.read()
    text = re.sub(r',(\s*[\]}])', r'\1', text)  # the catalogue allows trailing commas
    return [m['ID'] for m in json.loads(text)['comModels']]
