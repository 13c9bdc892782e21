#!/usr/bin/env python3
"""Opens the phone preview's address in headless chromium as a phone's browser would.

    lan_preview.py --chromium PATH --url URL --out FOLDER

The address is the one the preview's QR code holds; a browser is sent on to the demo's
first page. Writes --out/results.json (the final address, the page shown, every request's
address) and --out/lan.png; prints every failed check and exits with 1 when there is one."""
import argparse
import json
import os
import sys
import traceback
from pathlib import Path
from urllib.parse import urlsplit

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError, Tab  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--url", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    origin = "{0.scheme}://{0.netloc}/".format(urlsplit(args.url))
    failures, facts = [], {"requests": []}
    browser = Browser(args.chromium, log_path=str(out / "chromium.log"))
    try:
        tab = Tab(browser, 390, 780)
        tab.navigate(args.url)
        state = tab.wait_state("ready")
        facts["state"] = state
        facts["location"] = tab.evaluate("location.href")
        facts["page"] = tab.evaluate("(() => { const i = document.querySelector('#vp-page img');"
                                     " return i ? i.dataset.pageId : null; })()")
        facts["imageLoaded"] = tab.evaluate("(() => { const i = document.querySelector('#vp-page img');"
                                            " return !!(i && i.complete && i.naturalWidth > 0); })()")
        tab.screenshot(str(out / "lan.png"))
        for violation in tab.evaluate("window.__vpCsp || []") or []:
            failures.append("content rule violated: " + violation)
        browser.pump()
        for event in browser.events:
            method = event.get("method")
            params = event.get("params", {})
            if method == "Network.requestWillBeSent":
                url = params.get("request", {}).get("url", "")
                facts["requests"].append(url)
                if not url.startswith(origin):
                    failures.append("request outside the origin: " + url)
            elif method == "Runtime.exceptionThrown":
                failures.append("exception: " + json.dumps(params.get("exceptionDetails"))[:400])
        if state != "ready":
            failures.append(f"the player's state is {state!r}")
        if facts["location"] != origin + "index.html":
            failures.append(f"the browser ended at {facts['location']}")
        if not facts["imageLoaded"]:
            failures.append("the first page's image is not shown")
    except DevToolsError as error:
        failures.append(f"{error}\n{traceback.format_exc()}")
    finally:
        browser.close()
    (out / "results.json").write_text(json.dumps({"facts": facts, "failures": failures}, indent=1))
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
