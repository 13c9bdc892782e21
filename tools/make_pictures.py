#!/usr/bin/env python3
"""Draws the program's shared pictures as SVG files under resources/.

Both looks come from one description per picture:
  * sketch    - hand-drawn: wobbly, slightly overshooting pencil strokes drawn twice,
                handwriting font (Comic Neue), greys only;
  * wireframe - clean and flat: crisp 1-pixel strokes on the pixel grid, light fills,
                the accent colour #41C7DB.

Drawn here: the common pictures and the four scroll-bar pictures of each look, the
editor's flags, the toolkit's pictures (help icon, busy spinner, check-box, radio and
combo marks), the project tree's page and folder icons, the inspector's text-style and
alignment choices and one thumbnail per kind and look, and the kinds' own look pictures
named in resources/comsModel.json ("button.png", "Canvas.png", ...), each within the
insets its catalogue entry gives.
Pictures of kinds still to come are added with those kinds; until then they load as
none.

The pictures are drawn by the modules of tools/pictures/, one per capability:
  canvas   - the two looks, the Canvas and writing SVG files (used by all others);
  common   - the common pictures and the scroll bars of each look;
  editor   - the editor's flags, the inspector's text and shape choices, the hand cursors;
  inspector - the layout panel's buttons, the page panel's toggles and reset, the state flags;
  interactions - the interaction panel's buttons, the target tree's marker and the command tiles;
  toolkit  - the toolkit's own pictures (help icon, spinner, check, radio and combo marks);
  colours  - the colour drop-down's buttons, marks and the favourites' add and remove pictures;
  containers - the containers' pictures (the multi-image dialog's delete button);
  assist   - the assist toolbar's buttons;
  crop     - the slice toolbar's mode buttons, the image import dialog's source buttons;
  animations - the tiles of the link animation picker;
  account  - the default avatars (coloured and grey, large and small);
  cloud    - cloud sync's state badges and the sync dialog's pictures;
  project  - the project tree's icons, the project dialogs' and the project panel's pictures;
  shell    - the main window's top bar;
  libraries - the library panels' menu mark and the icon tag panel's more button;
  preview  - the full-window preview's panel and toolbar buttons, the top bar's play button;
  webpreview - the phone preview panel's help, settings, close and error pictures;
  devices  - the device shell around phone and pad pages, the orientation button;
  thumbs   - one thumbnail per kind and look;
  kinds    - the kinds' own look pictures;
  mobile   - the mobile kinds' pictures (device frames, bars, keyboards, switches, mock
             screens) and the inspector's orientation and screen choices;
  windows  - the window kinds' pictures (title window, pointy button, popover, toolbars)
             and the tool tip's direction choices;
  doodle   - the doodle canvas's OK, cancel and erase buttons;
  masters  - the masters panel's sort button and the status line's page buttons.
  newproject - the new-project dialog's platform pictures and the look chooser's previews.
A new set of pictures goes into the module of its capability, or a new module, and is
called from main() below.

Run from the repository root:  python3 tools/make_pictures.py
The output is deterministic (fixed random seeds), so re-running it changes nothing
unless this script changed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pictures.account import account_pictures  # noqa: E402
from pictures.animations import link_animation_pictures  # noqa: E402
from pictures.assist import assist_pictures  # noqa: E402
from pictures.canvas import RES, SKETCH, WIRE  # noqa: E402
from pictures.cloud import cloud_pictures  # noqa: E402
from pictures.colours import colour_box_pictures  # noqa: E402
from pictures.crop import crop_pictures, import_image_pictures  # noqa: E402
from pictures.containers import container_pictures  # noqa: E402
from pictures.common import commons, scrollbars  # noqa: E402
from pictures.devices import device_pictures, orientation_button  # noqa: E402
from pictures.doodle import doodle_pictures  # noqa: E402
from pictures.editor import cursors, flags, selectors, shape_selectors  # noqa: E402
from pictures.frame import frame_pictures  # noqa: E402
from pictures.syncbar import sync_bar_pictures  # noqa: E402
from pictures.inspector import inspector_pictures  # noqa: E402
from pictures.interactions import interaction_pictures  # noqa: E402
from pictures.masters import master_pictures  # noqa: E402
from pictures.mobile import mobile_choice_icons, mobile_kind_pictures  # noqa: E402
from pictures.libraries import library_pictures  # noqa: E402
from pictures.kinds import (arrow_pictures, bar_pictures, bubble_pictures, button_bar_pictures, input_kind_pictures,  # noqa: E402
                            kind_pictures, mark_kind_pictures, markup_kind_pictures, note_pictures, picture_kind_pictures, placeholder_pictures,
                            slider_pictures, tab_pictures)
from pictures.newproject import new_project_pictures  # noqa: E402
from pictures.project import project_panel_pictures, project_pictures, tree_pictures  # noqa: E402
from pictures.preview import preview_pictures  # noqa: E402
from pictures.webpreview import webpreview_pictures  # noqa: E402
from pictures.shell import shell_pictures  # noqa: E402
from pictures.thumbs import catalogue_ids, thumbnails  # noqa: E402
from pictures.toolkit import toolkit  # noqa: E402
from pictures.windows import tooltip_direction_pictures, window_kind_pictures  # noqa: E402


def main():
    ids = catalogue_ids()
    for look in (SKETCH, WIRE):
        commons(look)
        scrollbars(look)
        kind_pictures(look)
        bubble_pictures(look)
        picture_kind_pictures(look)
        input_kind_pictures(look)
        slider_pictures(look)
        bar_pictures(look)
        note_pictures(look)
        placeholder_pictures(look)
        tab_pictures(look)
        button_bar_pictures(look)
        markup_kind_pictures(look)
        arrow_pictures(look)
        mark_kind_pictures(look)
        mobile_kind_pictures(look)
        window_kind_pictures(look)
        thumbnails(look, ids)
    flags()
    toolkit()
    colour_box_pictures()
    container_pictures()
    assist_pictures()
    crop_pictures()
    import_image_pictures()
    link_animation_pictures()
    project_pictures()
    tree_pictures()
    shell_pictures()
    preview_pictures()
    webpreview_pictures()
    device_pictures()
    orientation_button()
    project_panel_pictures()
    selectors()
    shape_selectors()
    cursors()
    inspector_pictures()
    interaction_pictures()
    account_pictures()
    mobile_choice_icons()
    cloud_pictures()
    tooltip_direction_pictures()
    doodle_pictures()
    frame_pictures()
    sync_bar_pictures()
    master_pictures()
    library_pictures()
    new_project_pictures()
    print(f'{len(ids)} kinds, thumbnails, common, scroll-bar, kind, flag, toolkit, project, tree and selector pictures written under {RES}')


if __name__ == '__main__':
    main()
