#!/usr/bin/env python3
"""Plays exported HTML demo packages in headless chromium and checks what a user sees.

    player_web.py --chromium PATH --demo FOLDER --desktop FOLDER --out FOLDER

--demo is the exported phone project "Demo" (Home with a link area to P1, push left over
300 ms, and a remark; the module M with P1 and P2); --desktop a desktop project exported
at scale 2 (Home with a button at (21, 100), 100 x 40, linking to Next, and a comment
component outside the page). Variants of the Demo package (a back link, a script address,
a remark holding markup, an address without a scheme, English, the fit zoom, an Android
frame, a tall page with fixed bands and a comment component beside it) are written into
--out and played in the same browser; the Demo package is played over HTTP on 127.0.0.1
as well, on a phone (390 x 844 with touch) and at 1280 x 800, and walked through its
history (home, replay, back, quick requests); on a phone held sideways (844 x 390 with
touch) and turned. Writes --out/results.json (the measured facts) and the screenshots
phone.png, transition.png, tree.png, fit.png, desktop.png, touch.png, touch-panel.png,
sideways.png and wide.png; prints every failed check and exits with 1 when
there is one."""
import argparse
import functools
import http.server
import json
import os
import re
import shutil
import struct
import sys
import threading
import traceback
import zlib
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError, Tab  # noqa: E402

PREFIX = "window.VANT_DATA = JSON.parse('"
SUFFIX = "');"


def read_package(folder):
    """The document of a package's data script, and the text before it (a LANG line)."""
    text = (Path(folder) / "js" / "data.js").read_text(encoding="utf-8")
    start = text.index(PREFIX)
    end = text.rindex(SUFFIX)
    escaped = text[start + len(PREFIX):end]
    return json.loads(re.sub(r"\\(.)", lambda m: m.group(1), escaped, flags=re.S)), text[:start]


def write_variant(source, target, change, lang=None):
    """A copy of the package whose document is changed by `change`."""
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(source, target)
    document, head = read_package(target)
    change(document)
    text = json.dumps(document, ensure_ascii=False, separators=(",", ":"))
    text = text.replace("\\", "\\\\").replace("'", "\\'").replace('"', '\\"')
    if lang:
        head = f'window.LANG = "{lang}";\r\n'
    (Path(target) / "js" / "data.js").write_text(head + PREFIX + text + SUFFIX + "\n", encoding="utf-8")
    return target


def write_png(path, width, height, rgb):
    """A plain opaque PNG of one colour."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = (b"\0" + bytes(rgb) * width) * height
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
                          chunk(b"IEND", b""))


def all_pages(items):
    for item in items:
        if item.get("isDir"):
            yield from all_pages(item.get("pages", []))
        else:
            yield item


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass


class Run:
    def __init__(self, args):
        self.args = args
        self.out = Path(args.out)
        self.failures = []
        self.facts = {}
        self.browser = None
        self.tab = None
        self.served = None  # the origin of the local server, while it runs

    def check(self, condition, text):
        if not condition:
            self.failures.append(text)
        return condition

    def near(self, actual, expected, text, tolerance=0.5):
        ok = isinstance(actual, (int, float)) and abs(actual - expected) <= tolerance
        return self.check(ok, f"{text}: {actual} instead of {expected}")

    def js(self, expression):
        return self.tab.evaluate(expression)

    def rect(self, selector):
        return self.js("(() => { const e = document.querySelector(%s); if (!e) return null;"
                       " const r = e.getBoundingClientRect();"
                       " return {x: r.x, y: r.y, w: r.width, h: r.height}; })()" % json.dumps(selector))

    def centre(self, selector):
        r = self.rect(selector)
        if r is None:
            raise DevToolsError(f"no element {selector}")
        return r["x"] + r["w"] / 2, r["y"] + r["h"] / 2

    def page_id(self):
        return self.js("(() => { const i = document.querySelector('#vp-page img');"
                       " return i ? i.dataset.pageId : null; })()")

    def wait_page(self, page_id, timeout=20):
        """Waits until the page shown is the one named and the player is ready."""
        expression = """new Promise((resolve) => {
            const end = performance.now() + %d;
            const check = () => {
                const img = document.querySelector('#vp-page img');
                const shown = img ? img.dataset.pageId : null;
                if ((shown === %s && document.body.dataset.state === 'ready') || performance.now() > end)
                    resolve(shown);
                else
                    requestAnimationFrame(check);
            };
            check();
        })""" % (int(timeout * 1000), json.dumps(page_id))
        return self.tab.evaluate(expression, timeout=timeout + 10)

    def open(self, folder, width=1000, height=700, mobile=False):
        self.leave()
        self.tab.resize(width, height, mobile)
        self.tab.navigate(Path(folder).resolve().as_uri() + "/index.html")

    def leave(self):
        """Collects the content-rule violations of the document shown."""
        if self.tab is None:
            return
        violations = self.js("window.__vpCsp || []") or []
        for violation in violations:
            self.failures.append(f"content rule violated: {violation}")

    # The scenarios -------------------------------------------------------------------

    def demo(self):
        document, _ = read_package(self.args.demo)
        ids = {page["title"]: page["id"] for page in all_pages(document["pages"])}
        self.facts["ids"] = ids
        self.open(self.args.demo)
        self.check(self.wait_page(ids["Home"]) == ids["Home"], "Demo does not open on Home")
        size = self.js("(() => { const i = document.querySelector('#vp-page img');"
                       " return [i.offsetWidth, i.offsetHeight]; })()")
        self.check(size == [360, 640], f"Home's image is {size} CSS pixels, not 360 x 640")
        image = self.rect("#vp-page img")
        device = self.rect("#vp-device")
        screen = self.rect("#vp-screen")
        self.facts["phone"] = {"image": image, "device": device, "screen": screen}
        self.check(self.js("document.getElementById('vp-device').className.split(' ').includes('vp-ios')"),
                   "the phone has no iOS frame")
        self.check(self.js("getComputedStyle(document.getElementById('vp-device')).borderImageSource"
                           ".includes('frames/ios-normal.svg')"), "the iOS frame picture is not used")
        inside = (device["x"] < image["x"] and device["y"] < image["y"] and
                  image["x"] + image["w"] < device["x"] + device["w"] and
                  image["y"] + image["h"] < device["y"] + device["h"])
        self.check(inside, f"the page {image} is not inside the frame {device}")
        self.tab.screenshot(str(self.out / "phone.png"))

        tree = self.js("""(() => {
            const walk = (list) => Array.from(list.children).map((li) => {
                const label = li.querySelector(':scope > .vp-tree-label').textContent;
                const sub = li.querySelector(':scope > ul');
                return sub ? [label, walk(sub)] : label;
            });
            return walk(document.getElementById('vp-tree'));
        })()""")
        self.check(tree == ["Home", ["M", ["P1", "P2"]]], f"the page tree is {tree}")

        # A real click on the link area, the transition held at 150 of its 300 ms.
        self.tab.send("Animation.setPlaybackRate", {"playbackRate": 0.01})
        self.browser.pump()
        mark = len(self.browser.events)
        self.tab.click(*self.centre(".vp-hotspot"))
        self.check(self.tab.wait_state("animating") == "animating", "the click does not start a transition")
        events = self.browser.events
        self.browser.wait_event(lambda e: e.get("method") == "Animation.animationStarted" and
                                events.index(e) >= mark, timeout=10)
        self.tab.frames(2)
        self.browser.pump()
        started = [e["params"]["animation"]["id"] for e in self.browser.events[mark:]
                   if e.get("method") == "Animation.animationStarted"]
        self.check(len(started) == 2, f"{len(started)} animations instead of 2 (both pages move)")
        self.tab.send("Animation.setPaused", {"animations": started, "paused": True})
        self.tab.send("Animation.seekAnimations", {"animations": started, "currentTime": 150})
        self.tab.frames(3)
        self.facts["transition"] = {
            "screen": self.rect("#vp-screen"),
            "arriving": self.rect("#vp-page .vp-page-root"),
            "leaving": self.rect(".vp-leaving .vp-page-root"),
        }
        self.tab.screenshot(str(self.out / "transition.png"))
        self.tab.send("Animation.setPlaybackRate", {"playbackRate": 1})
        self.tab.send("Animation.setPaused", {"animations": started, "paused": False})
        self.check(self.wait_page(ids["P1"]) == ids["P1"], "the link does not end on P1")
        states = self.js("window.__vpStates")
        self.check(states[-2:] == ["animating", "ready"], f"the states were {states}")
        self.check(self.js("document.querySelectorAll('.vp-leaving').length") == 0,
                   "the leaving page stays after the transition")

        # The tree shows P2.
        self.tab.click(*self.centre("#vp-tree .vp-tree-page[data-page-id=%s] > .vp-tree-label"
                                    % json.dumps(ids["P2"])))
        self.check(self.wait_page(ids["P2"]) == ids["P2"], "clicking P2 in the tree does not show it")
        # The panel's zoom choice: fitted into the 700 px window.
        self.js("(() => { const zoom = document.getElementById('vp-zoom'); zoom.value = 'fit';"
                " zoom.dispatchEvent(new Event('change')); })()")
        self.tab.frames(2)
        self.near(self.rect("#vp-device")["h"], 660, "the frame fitted from the panel")
        self.tab.screenshot(str(self.out / "tree.png"))
        return document, ids

    def variants(self, ids):
        home, p1 = ids["Home"], ids["P1"]
        markup = "<img src=x onerror=alert(1)>"

        def change(document):
            for page in all_pages(document["pages"]):
                if page["id"] == home:
                    page["commentData"][0]["comment"] = markup
                    page["linkData"].append({"targetName": "", "effect": "none", "href": "javascript:alert(1)",
                                             "coords": "200,300,100,40", "duration": 300})
                    # An address typed without a scheme, as the export encodes it.
                    page["linkData"].append({"targetName": "", "effect": "none", "href": "www.example.com%2Fa",
                                             "coords": "200,200,100,40", "duration": 300})
                    # A comment component on the page with a remark of its own.
                    page["outerComponents"].append({"coords": "40,400,120,60", "overBoundsComment": False,
                                                    "URL": page["URL"], "linkData": [],
                                                    "commentData": [{"coords": "40,400,120,60",
                                                                     "comment": "note on the comment"}]})
                if page["id"] == p1:
                    page["linkData"] = [{"targetName": "", "effect": "pushRight", "href": "command:back",
                                         "coords": "0,0,120,60", "duration": 100}]

        folder = write_variant(self.args.demo, self.out / "variant", change)
        self.open(folder)
        self.check(self.wait_page(home) == home, "the variant does not open on Home")
        self.tab.hover(*self.centre(".vp-hotspot[data-href=%s]" % json.dumps(p1)))
        self.tab.frames(2)
        bubble = self.js("(() => { const b = document.getElementById('vp-bubble');"
                         " return {hidden: b.hidden, text: b.textContent, children: b.children.length,"
                         " images: document.querySelectorAll('img[src=\"x\"]').length}; })()")
        self.check(bubble == {"hidden": False, "text": markup, "children": 0, "images": 0},
                   f"the remark holding markup shows as {bubble}")

        # The comment component's own remark shows over it, though the page below has none.
        self.tab.hover(*self.centre("#vp-page .vp-comment"))
        self.tab.frames(2)
        bubble = self.js("(() => { const b = document.getElementById('vp-bubble');"
                         " return {hidden: b.hidden, text: b.textContent}; })()")
        self.check(bubble == {"hidden": False, "text": "note on the comment"},
                   f"the comment component's remark shows as {bubble}")

        self.browser.pump()
        mark = len(self.browser.events)
        self.tab.click(*self.centre(".vp-hotspot[data-href=\"javascript:alert(1)\"]"))
        self.tab.frames(3)
        self.browser.pump()
        opened = [e["method"] for e in self.browser.events[mark:]
                  if e.get("method") in ("Page.javascriptDialogOpening", "Page.frameRequestedNavigation",
                                         "Page.windowOpen") or
                  (e.get("method") == "Target.targetCreated" and e["params"]["targetInfo"]["type"] == "page")]
        self.check(not opened, f"the script address opened something: {opened}")
        self.check(self.page_id() == home and self.js("location.pathname.endsWith('/index.html')"),
                   "the script address left Home")

        # An address without a scheme opens as a web address in a new tab (offline here).
        self.browser.pump()
        mark = len(self.browser.events)
        self.tab.click(*self.centre(".vp-hotspot[data-href=\"www.example.com%2Fa\"]"))
        events = self.browser.events
        try:
            opened = self.browser.wait_event(
                lambda e: events.index(e) >= mark and
                e.get("method") in ("Target.targetCreated", "Target.targetInfoChanged") and
                e["params"]["targetInfo"]["type"] == "page" and
                e["params"]["targetInfo"]["url"].startswith("http://www.example.com/a"), timeout=10)
            self.browser.send("Target.closeTarget", {"targetId": opened["params"]["targetInfo"]["targetId"]})
        except DevToolsError:
            self.failures.append("an address without a scheme opens no tab")
        self.check(self.page_id() == home, "the outside address left Home")

        self.tab.click(*self.centre(".vp-hotspot[data-href=%s]" % json.dumps(p1)))
        self.check(self.wait_page(p1) == p1, "the variant's link does not reach P1")
        self.tab.click(*self.centre(".vp-hotspot[data-href=\"command:back\"]"))
        self.check(self.wait_page(home) == home, "command:back does not return to Home")

        english = write_variant(self.args.demo, self.out / "english", lambda d: None, lang="en-US")
        self.open(english)
        self.wait_page(home)
        texts = self.js("['vp-tree-title', 'vp-home', 'vp-back', 'vp-forward', 'vp-replay']"
                        ".map((id) => document.getElementById(id).textContent)")
        self.check(texts == ["Pages", "Home", "Back", "Forward", "Replay"], f"the English texts are {texts}")

        def fit(document):
            document["config"]["zoomMode"] = "fit"

        self.open(write_variant(self.args.demo, self.out / "fit", fit), 1000, 700)
        self.wait_page(home)
        frame = self.rect("#vp-device")
        self.facts["fit"] = frame
        self.near(frame["h"], 660, "the fitted frame's height")
        self.tab.screenshot(str(self.out / "fit.png"))

        # An Android frame in the wireframe look; a link to a landscape page turns the
        # screen and switches at once (transitions run only between equal orientations).
        p2 = ids["P2"]

        def android(document):
            document["config"]["shellOS"] = "Android"
            document["config"]["shellDrawMode"] = "wireframe"
            for page in all_pages(document["pages"]):
                if page["id"] == home:
                    page["linkData"][0]["href"] = p2
                if page["id"] == p2:
                    page["orientation"] = "horizontal"

        self.open(write_variant(self.args.demo, self.out / "android", android))
        self.wait_page(home)
        classes = self.js("document.getElementById('vp-device').className").split()
        self.check({"vp-android", "vp-wireframe", "vp-portrait"} <= set(classes), f"the Android frame is {classes}")
        self.tab.click(*self.centre(".vp-hotspot"))
        self.check(self.wait_page(p2) == p2, "the link to the landscape page does not show it")
        screen = self.rect("#vp-screen")
        self.check((screen["w"], screen["h"]) == (640, 360), f"the landscape screen is {screen}")
        classes = self.js("document.getElementById('vp-device').className").split()
        self.check("vp-landscape" in classes, f"the landscape frame is {classes}")
        states = self.js("window.__vpStates")
        self.check("animating" not in states, f"a turn of the screen animated: {states}")

    def scrolling(self, ids):
        """A page taller than the screen with a clip area: the bands above and below it stay,
        the band between scrolls; a link in the bottom band leaves the page where it stood."""
        home = ids["Home"]

        def tall(document):
            for page in all_pages(document["pages"]):
                if page["id"] == home:
                    page["URL"] = "./resources/tall.png"
                    page["bitmapClipAreaRect"] = "0,100,360,1100"
                    page["linkData"][0]["coords"] = "20,1120,100,40"
                    # A comment component beside the page, half-way down.
                    page["outerComponents"].append({"coords": "380,500,80,40", "overBoundsComment": True,
                                                    "URL": "./resources/tall.png", "linkData": [],
                                                    "commentData": []})

        folder = write_variant(self.args.demo, self.out / "tall", tall)
        write_png(folder / "resources" / "tall.png", 360, 1200, (90, 120, 200))
        self.open(folder)
        self.check(self.wait_page(home) == home, "the tall page does not open")
        screen = self.rect("#vp-screen")
        self.near(self.rect("#vp-outer .vp-comment:last-child")["y"] - screen["y"], 500, "the comment beside the page")
        self.js("document.querySelector('#vp-page .vp-scroll').scrollTop = 250")
        self.tab.frames(2)
        self.near(self.rect("#vp-outer .vp-comment:last-child")["y"] - screen["y"], 250,
                  "the comment beside the scrolled page")
        screen = self.rect("#vp-screen")
        image = self.rect("#vp-page img")
        bands = self.js("Array.from(document.querySelectorAll('#vp-page .vp-band')).map((b) => {"
                        " const r = b.getBoundingClientRect(); return [r.y, r.height]; })")
        self.near(image["y"] - screen["y"], -250, "the scrolled image's top")
        self.check(bands == [[screen["y"], 100], [screen["y"] + 540, 100]], f"the fixed bands are {bands}")
        spot = self.rect(".vp-hotspot")
        self.near(spot["y"] - screen["y"], 560, "the link area in the bottom band")

        self.tab.send("Animation.setPlaybackRate", {"playbackRate": 0.01})
        self.tab.click(*self.centre(".vp-hotspot"))
        self.check(self.tab.wait_state("animating") == "animating", "the link in the band does not start a push")
        self.tab.frames(2)
        left = self.js("(() => { const s = document.querySelector('.vp-leaving .vp-scroll');"
                       " return s ? s.scrollTop : null; })()")
        self.check(left == 250, f"the page being left is scrolled to {left} instead of 250")
        self.tab.send("Animation.setPlaybackRate", {"playbackRate": 1})
        self.check(self.wait_page(ids["P1"]) == ids["P1"], "the link in the band does not reach P1")

    def history(self, ids):
        """Home and replay leave the history alone, as in the program's preview: home shows the
        first page, replay the page shown before the latest change; two quick requests
        before the image has loaded count once."""
        home, p1, p2 = ids["Home"], ids["P1"], ids["P2"]
        self.open(self.args.demo)
        self.check(self.wait_page(home) == home, "Demo does not open on Home")
        disabled = lambda name: self.js("document.getElementById(%s).disabled" % json.dumps(name))  # noqa: E731
        self.tab.click(*self.centre("#vp-replay"))
        self.tab.frames(3)
        self.check(self.page_id() == home and disabled("vp-back"), "replay before any change did something")
        self.tab.click(*self.centre(".vp-hotspot[data-href=%s]" % json.dumps(p1)))
        self.check(self.wait_page(p1) == p1, "the link does not reach P1")
        self.tab.click(*self.centre("#vp-home"))
        self.check(self.wait_page(home) == home, "home does not show Home")
        self.tab.click(*self.centre("#vp-replay"))
        self.check(self.wait_page(p1) == p1, "replay does not show the page shown before (P1)")
        self.check(not disabled("vp-back"), "replay emptied the history")
        # Two requests for P2 before its image has loaded.
        self.js("(() => { const label = document.querySelector("
                "'#vp-tree .vp-tree-page[data-page-id=%s] > .vp-tree-label'); label.click(); label.click(); })()"
                % json.dumps(json.dumps(p2))[1:-1])
        self.check(self.wait_page(p2) == p2, "the tree does not show P2")
        walked = []
        for _ in range(2):
            self.tab.click(*self.centre("#vp-back"))
            self.tab.frames(2)
            walked.append(self.wait_page(home if walked else p1))
        self.check(walked == [p1, home] and disabled("vp-back"),
                   f"back walked {walked} (P1, then Home, then nothing: home added nothing, P2 counted once)")

    def phone(self, ids):
        """The Demo as a phone opens it: 390 x 844 CSS pixels with touch. The page fills the
        width without the frame, the panel is closed behind a small button, a tap follows a
        link, opens the panel and chooses a page, a tap shows a comment component's remark.
        At 1280 x 800 with a mouse it looks as on a desktop."""
        home, p1, p2 = ids["Home"], ids["P1"], ids["P2"]
        self.open(self.args.demo, 390, 844, mobile=True)
        self.check(self.wait_page(home) == home, "on a phone Demo does not open on Home")
        image = self.rect("#vp-page img")
        self.facts["touch"] = {"image": image, "toggle": self.rect("#vp-side-toggle")}
        self.near(image["x"], 0, "the phone page's left edge")
        self.near(image["y"], 0, "the phone page's top edge")
        self.near(image["w"], 390, "the phone page's width")
        self.near(image["h"], 640 * 390 / 360, "the phone page's height")
        self.check(self.js("document.getElementById('vp-device').className") == "vp-bare",
                   "on a phone the page has a frame")
        side = self.js("[document.body.classList.contains('vp-side-open'),"
                       " getComputedStyle(document.getElementById('vp-side')).display]")
        self.check(side == [False, "none"], f"on a phone the panel starts as {side}")
        toggle = self.rect("#vp-side-toggle")
        self.check(toggle["w"] <= 48 and toggle["h"] <= 48 and toggle["x"] >= 0 and toggle["y"] >= 0 and
                   toggle["x"] + toggle["w"] <= 390 and toggle["y"] + toggle["h"] <= 844,
                   f"the panel's button is {toggle}")
        self.tab.screenshot(str(self.out / "touch.png"))
        # Nothing beside the page can be scrolled into view (a sideways scroll: the wheel, as
        # the headless browser scrolls no touch drag).
        self.tab.send("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": 200, "y": 800, "deltaX": 200,
                                                   "deltaY": 0})
        self.tab.frames(3)
        self.near(self.rect("#vp-page img")["x"], 0, "the phone page's left edge after a sideways scroll")

        self.tab.tap(*self.centre(".vp-hotspot[data-href=%s]" % json.dumps(p1)))
        self.check(self.wait_page(p1) == p1, "a tap on the link's place does not open P1")
        self.tab.tap(*self.centre("#vp-side-toggle"))
        self.tab.frames(2)
        tree = self.rect("#vp-tree .vp-tree-page[data-page-id=%s] > .vp-tree-label" % json.dumps(p2))
        self.check(self.js("document.body.classList.contains('vp-side-open')") and tree is not None and
                   tree["w"] > 0 and tree["x"] + tree["w"] <= 390, f"the panel's button opens no tree: {tree}")
        self.tab.screenshot(str(self.out / "touch-panel.png"))
        self.tab.tap(*self.centre("#vp-tree .vp-tree-page[data-page-id=%s] > .vp-tree-label" % json.dumps(p2)))
        self.check(self.wait_page(p2) == p2, "a tap on P2 in the tree does not show it")
        self.check(not self.js("document.body.classList.contains('vp-side-open')"),
                   "the panel stays over the page chosen")
        # Home, back, forward and replay close the panel as choosing a page does.
        panel_open = "document.body.classList.contains('vp-side-open')"
        for command, expected in (("vp-back", p1), ("vp-forward", p2), ("vp-replay", p1), ("vp-home", home)):
            self.tab.tap(*self.centre("#vp-side-toggle"))
            self.tab.frames(2)
            if not self.check(self.js(panel_open), f"the panel's button does not open it before {command}"):
                continue
            self.tab.tap(*self.centre("#" + command))
            self.check(self.wait_page(expected) == expected, f"{command} on a phone does not show {expected}")
            self.check(not self.js(panel_open), f"{command} leaves the panel over the page")

        # Held sideways (844 x 390 with touch): the whole screen of the page within the phone's
        # height; turned upright it fits the width again, turned back the height.
        self.open(self.args.demo, 844, 390, mobile=True)
        self.check(self.wait_page(home) == home, "held sideways Demo does not open on Home")
        fitted_w = 360 * 390 / 640

        def sideways_screen(text):
            screen = self.rect("#vp-screen")
            self.near(screen["y"], 0, f"{text}: the screen's top")
            self.near(screen["h"], 390, f"{text}: the screen's height")
            self.near(screen["w"], fitted_w, f"{text}: the screen's width")
            self.check(screen["x"] >= 0 and screen["x"] + screen["w"] <= 844, f"{text}: the screen is {screen}")
            return screen

        self.facts["sideways"] = sideways_screen("held sideways")
        self.check(self.js("document.getElementById('vp-device').className") == "vp-bare",
                   "held sideways the page has a frame")
        self.tab.screenshot(str(self.out / "sideways.png"))
        self.tab.resize(390, 844, True)
        self.tab.frames(3)
        upright = self.rect("#vp-page img")
        self.near(upright["w"], 390, "turned upright, the page's width")
        self.near(upright["x"], 0, "turned upright, the page's left edge")
        self.tab.resize(844, 390, True)
        self.tab.frames(3)
        sideways_screen("turned sideways again")

        # A remark by tap, on the variant's comment component; a tap elsewhere hides it.
        self.open(self.out / "variant", 390, 844, mobile=True)
        self.check(self.wait_page(home) == home, "on a phone the variant does not open on Home")
        self.tab.tap(*self.centre("#vp-page .vp-comment"))
        self.tab.frames(2)
        bubble = self.js("(() => { const b = document.getElementById('vp-bubble');"
                         " return {hidden: b.hidden, text: b.textContent}; })()")
        self.check(bubble == {"hidden": False, "text": "note on the comment"}, f"a tap shows the remark as {bubble}")
        self.tab.tap(300, 800)
        self.tab.frames(2)
        self.check(self.js("document.getElementById('vp-bubble').hidden"), "a tap elsewhere leaves the remark")
        self.check(self.page_id() == home, "a tap on a remark left Home")

        self.open(self.args.demo, 1280, 800)
        self.check(self.wait_page(home) == home, "at 1280 x 800 Demo does not open on Home")
        wide = self.js("[document.body.classList.contains('vp-side-open'),"
                       " document.getElementById('vp-device').className.split(' ').includes('vp-ios')]")
        self.check(wide == [True, True], f"at 1280 x 800 the panel and the frame are {wide}")
        image = self.rect("#vp-page img")
        self.check((image["w"], image["h"]) == (360, 640), f"at 1280 x 800 the page is {image}")
        self.tab.screenshot(str(self.out / "wide.png"))

    def over_http(self, ids):
        """The Demo package served over HTTP on 127.0.0.1, as the phone preview serves it:
        it opens under its content rules and its link plays."""
        handler = functools.partial(QuietHandler, directory=str(Path(self.args.demo).resolve()))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        self.served = f"http://127.0.0.1:{server.server_address[1]}/"
        try:
            self.leave()
            self.tab.resize(1000, 700)
            self.tab.navigate(self.served + "index.html")
            self.check(self.wait_page(ids["Home"]) == ids["Home"], "over HTTP the package does not open on Home")
            self.tab.click(*self.centre(".vp-hotspot"))
            self.check(self.wait_page(ids["P1"]) == ids["P1"], "over HTTP the link does not reach P1")
            self.leave()
            self.tab.navigate("about:blank")
        finally:
            server.shutdown()
            server.server_close()

    def desktop(self):
        document, _ = read_package(self.args.desktop)
        page = document["pages"][0]
        self.open(self.args.desktop, 1280, 800)
        self.check(self.wait_page(page["id"]) == page["id"], "the desktop package does not open on its page")
        size = self.js("(() => { const i = document.querySelector('#vp-page img');"
                       " return [i.offsetWidth, i.offsetHeight, i.naturalWidth, i.naturalHeight]; })()")
        self.check(size == [800, 600, 1600, 1200], f"the desktop page's image is {size}")
        image = self.rect("#vp-page img")
        spot = self.rect(".vp-hotspot")
        self.facts["desktop"] = {"image": image, "hotspot": spot, "comment": self.rect(".vp-comment")}
        for key, expected in (("x", 21), ("y", 100), ("w", 100), ("h", 40)):
            actual = spot[key] - (image[key] if key in "xy" else 0)
            self.near(actual, expected, f"the hotspot's {key} on the page")
        self.check(self.js("document.getElementById('vp-device').className") == "vp-window",
                   "a desktop page has a device frame")
        self.tab.screenshot(str(self.out / "desktop.png"))

    def errors(self):
        for event in self.browser.events:
            method = event.get("method")
            params = event.get("params", {})
            if method == "Runtime.exceptionThrown":
                self.failures.append("exception: " + json.dumps(params.get("exceptionDetails"))[:400])
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                self.failures.append("console error: " + json.dumps(params.get("args"))[:400])
            elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
                self.failures.append("log error: " + json.dumps(params["entry"])[:400])
            elif method == "Network.requestWillBeSent":
                url = params.get("request", {}).get("url", "")
                if not url.startswith("file:") and not (self.served and url.startswith(self.served)):
                    self.failures.append("request outside the package: " + url)
                self.facts.setdefault("requests", 0)
                self.facts["requests"] += 1

    def run(self):
        self.out.mkdir(parents=True, exist_ok=True)
        self.browser = Browser(self.args.chromium, log_path=str(self.out / "chromium.log"))
        try:
            self.tab = Tab(self.browser, 1000, 700)
            for scenario in (self.demo, self.variants_of_demo, self.desktop):
                try:
                    scenario()
                except (DevToolsError, KeyError, IndexError, TypeError, ValueError) as error:
                    self.failures.append(f"{scenario.__name__}: {error}\n{traceback.format_exc()}")
            self.leave()
            self.browser.pump()
            self.errors()
        finally:
            self.browser.close()
        (self.out / "results.json").write_text(json.dumps({"facts": self.facts, "failures": self.failures},
                                                          indent=1))
        for failure in self.failures:
            print("FAILED:", failure)
        return 1 if self.failures else 0

    def variants_of_demo(self):
        self.variants(self.facts["ids"])
        self.scrolling(self.facts["ids"])
        self.history(self.facts["ids"])
        self.phone(self.facts["ids"])
        self.over_http(self.facts["ids"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--desktop", required=True)
    parser.add_argument("--out", required=True)
    return Run(parser.parse_args()).run()


if __name__ == "__main__":
    sys.exit(main())
