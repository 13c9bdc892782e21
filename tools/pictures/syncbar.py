from .canvas import WIRE, picture


def sync_bar_pictures():
    """The top bar's cloud buttons (40 x 40, light lines on the dark bar): the sync button
    (a cloud with two turning arrows), the sync menu's small arrow and the publish button (a
    cloud with an arrow up)."""
    look = WIRE
    base = 'Resource/images/'
    light = '#e8eaed'

    def stroke(width=2.6):
        return (f'fill="none" stroke="{light}" stroke-width="{width}" stroke-linecap="round" '
                'stroke-linejoin="round"')

    cloud = 'M12,30.5 A6.5,6.5 0 0 1 11.2,17.6 A9,9 0 0 1 28.4,15.2 A7.6,7.6 0 0 1 28.5,30.5 Z'

    def sync(c):
        c.items.append(f'<path d="{cloud}" {stroke()}/>')
        # Two arcs turning round the middle, each with its head.
        c.items.append(f'<path d="M15.6,23.8 A4.8,4.8 0 0 1 23.9,20.6" {stroke(2.2)}/>')
        c.items.append(f'<path d="M24.4,17.6 L24.2,21 L20.9,20.6" {stroke(2.2)}/>')
        c.items.append(f'<path d="M24.4,24.2 A4.8,4.8 0 0 1 16.1,27.4" {stroke(2.2)}/>')
        c.items.append(f'<path d="M15.6,30.4 L15.8,27 L19.1,27.4" {stroke(2.2)}/>')

    def sync_menu(c):
        c.items.append(f'<path d="M13,17 L20,24 L27,17" {stroke(3)}/>')

    def publish(c):
        c.items.append(f'<path d="{cloud}" {stroke()}/>')
        c.items.append(f'<path d="M20,28 V19.5" {stroke(2.4)}/>')
        c.items.append(f'<path d="M16.2,23 L20,19.2 L23.8,23" {stroke(2.4)}/>')

    picture(base + 'toolbar_sync', 40, 40, look, sync)
    picture(base + 'toolbar_syncmenu', 40, 40, look, sync_menu)
    picture(base + 'toolbar_publish', 40, 40, look, publish)
