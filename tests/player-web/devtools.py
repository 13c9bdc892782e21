"""A small DevTools client: starts Debian's chromium headless with a fresh profile in a
temporary folder, talks to it over --remote-debugging-pipe (file descriptors 3 and 4,
messages ended by a NUL byte) and ends it at the end. Chromium runs offline: every host
name but 127.0.0.1 (the tests' own server) fails to resolve and the proxy is a closed
local port."""
import json
import os
import queue
import shutil
import signal
import subprocess
import tempfile
import threading
import time


class DevToolsError(Exception):
    pass


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    def __init__(self, chromium, log_path=None, timeout=60.0):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="vp-chromium-")
        self.events = []
        self._messages = queue.Queue()
        self._next_id = 0
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()

        def child_pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        args = [
            chromium, "--headless=new", "--remote-debugging-pipe",
            "--user-data-dir=" + self.profile,
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-extensions",
            "--disable-default-apps", "--disable-client-side-phishing-detection",
            "--disable-domain-reliability", "--disable-features=Translate,MediaRouter,OptimizationHints",
            "--metrics-recording-only", "--no-pings", "--mute-audio", "--disable-gpu",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "--proxy-server=127.0.0.1:9",
            "--force-device-scale-factor=1", "--window-size=1000,700", "about:blank",
        ]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self._log = open(log_path, "wb") if log_path else subprocess.DEVNULL
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
                                        preexec_fn=child_pipes, pass_fds=(3, 4), start_new_session=True)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._out = os.fdopen(to_browser_w, "wb", buffering=0)
        self._in = os.fdopen(from_browser_r, "rb", buffering=0)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = self._in.read(65536)
            except OSError:
                chunk = b""
            if not chunk:
                self._messages.put(None)
                return
            pending += chunk
            while b"\0" in pending:
                message, pending = pending.split(b"\0", 1)
                self._messages.put(json.loads(message.decode("utf-8")))

    def _take(self, deadline):
        left = deadline - time.monotonic()
        if left <= 0:
            raise DevToolsError("timed out waiting for chromium")
        try:
            message = self._messages.get(timeout=left)
        except queue.Empty:
            raise DevToolsError("timed out waiting for chromium") from None
        if message is None:
            raise DevToolsError("chromium closed its pipe")
        if "id" not in message:
            self.events.append(message)
        return message

    def send(self, method, params=None, session=None, timeout=None):
        self._next_id += 1
        ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self._out.write(json.dumps(message).encode("utf-8") + b"\0")
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            reply = self._take(deadline)
            if reply.get("id") == ident:
                if "error" in reply:
                    raise DevToolsError(f"{method}: {reply['error']}")
                return reply.get("result", {})

    def pump(self):
        """Moves the events that have arrived so far into self.events."""
        while True:
            try:
                message = self._messages.get_nowait()
            except queue.Empty:
                return
            if message is None:
                raise DevToolsError("chromium closed its pipe")
            if "id" not in message:
                self.events.append(message)

    def wait_event(self, predicate, timeout=None):
        """The first event (old or new) that satisfies the predicate."""
        deadline = time.monotonic() + (timeout or self.timeout)
        checked = 0
        while True:
            while checked < len(self.events):
                event = self.events[checked]
                checked += 1
                if predicate(event):
                    return event
            self._take(deadline)

    def close(self):
        try:
            if self.process.poll() is None:
                try:
                    self.send("Browser.close", timeout=5)
                except DevToolsError:
                    pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            # Whatever chromium started and left behind (its group is its own).
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        finally:
            for stream in (self._out, self._in):
                try:
                    stream.close()
                except OSError:
                    pass
            if self._log is not subprocess.DEVNULL:
                self._log.close()
            shutil.rmtree(self.profile, ignore_errors=True)


class Tab:
    """One page of the browser with its own session."""

    # Records the page's states and the violations of its content rules from the start of
    # every document (scripts added by DevTools are not bound by those rules).
    WATCH = """
        window.__vpStates = [];
        window.__vpCsp = [];
        document.addEventListener('securitypolicyviolation',
            (e) => window.__vpCsp.push(e.violatedDirective + ' ' + e.blockedURI));
        new MutationObserver(() => {
            const state = document.body && document.body.dataset.state;
            if (state && window.__vpStates[window.__vpStates.length - 1] !== state)
                window.__vpStates.push(state);
        }).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-state'],
                              childList: true});
    """

    def __init__(self, browser, width, height):
        self.browser = browser
        browser.send("Target.setDiscoverTargets", {"discover": True})
        self.target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.send("Target.attachToTarget", {"targetId": self.target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Network", "Log", "Animation"):
            self.send(domain + ".enable")
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": self.WATCH})
        self.resize(width, height)

    def send(self, method, params=None, timeout=None):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def resize(self, width, height, mobile=False):
        """The viewport in CSS pixels; `mobile` emulates a phone: its viewport rules and a
        touch screen (a coarse pointer) instead of the mouse, held upright or, wider than
        high, sideways."""
        metrics = {"width": width, "height": height, "deviceScaleFactor": 2 if mobile else 1, "mobile": mobile}
        if mobile:
            metrics["screenOrientation"] = ({"type": "landscapePrimary", "angle": 90} if width > height else
                                            {"type": "portraitPrimary", "angle": 0})
        self.send("Emulation.setDeviceMetricsOverride", metrics)
        touch = {"enabled": True, "maxTouchPoints": 5} if mobile else {"enabled": False}
        self.send("Emulation.setTouchEmulationEnabled", touch)

    def navigate(self, url):
        self.browser.pump()
        start = len(self.browser.events)
        frame = self.send("Page.navigate", {"url": url})
        if frame.get("errorText"):
            raise DevToolsError(f"navigation to {url} failed: {frame['errorText']}")
        events = self.browser.events
        self.browser.wait_event(lambda e: e.get("sessionId") == self.session and
                                e.get("method") == "Page.loadEventFired" and events.index(e) >= start)

    def evaluate(self, expression, timeout=None):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise DevToolsError(f"script failed: {json.dumps(result['exceptionDetails'])[:600]}\n{expression}")
        return result.get("result", {}).get("value")

    def wait_state(self, state, timeout=20):
        """Waits (frame by frame, inside the page) until the body's state is the one named."""
        expression = """new Promise((resolve) => {
            const end = performance.now() + %d;
            const check = () => {
                const now = document.body ? document.body.dataset.state : '';
                if (now === %s || performance.now() > end) resolve(now); else requestAnimationFrame(check);
            };
            check();
        })""" % (int(timeout * 1000), json.dumps(state))
        return self.evaluate(expression, timeout=timeout + 10)

    def frames(self, count=2):
        """Lets the page draw that many frames."""
        self.evaluate("new Promise((resolve) => { let n = %d; const step = () => (--n <= 0 ? resolve(true) : "
                      "requestAnimationFrame(step)); requestAnimationFrame(step); })" % count)

    def click(self, x, y):
        for kind, extra in (("mouseMoved", {}), ("mousePressed", {"button": "left", "clickCount": 1}),
                            ("mouseReleased", {"button": "left", "clickCount": 1})):
            params = {"type": kind, "x": x, "y": y}
            params.update(extra)
            self.send("Input.dispatchMouseEvent", params)

    def tap(self, x, y):
        """A finger's tap: the browser makes the click of it, as on a phone."""
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def hover(self, x, y):
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})

    def screenshot(self, path):
        import base64
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(data))
