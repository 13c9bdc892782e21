#!/usr/bin/env python3
"""The reference web service: a small stand-in for the maker's service that the online
parts of the program are tested against. Python standard library only.

Listens on 127.0.0.1 on an ephemeral port and prints one JSON line once it is ready:

  {"port": N, "base": "http://127.0.0.1:N"}            (with --tls also "cert": path)

It ends when its standard input closes, after --max-seconds, or after --max-requests
requests.

Options:
  --state FILE     keep the accounts in FILE (read at start, written after each change)
  --seed FILE      add the accounts of a seed file at start (demo_seed.json is one)
  --tls            serve https with a self-signed certificate for 127.0.0.1, made with
                   the openssl command in --workdir (or a temporary folder)

Replies are JSON objects {"code": 0 | error code, "message": text, ...}.

Routes (ROUTES below; later services add their own rows):
  POST /user/register   email, password, mac, platform      -> sid, user
  POST /user/login      email, password, mac, platform, rand -> sid, user, count
  GET  /user/userinfo?Token=                                 -> user, count
  GET  /avatar/<id>.png                                      the account's picture
  GET  /sync/list?Token=                                     -> projects: the account's cloud
                                                             projects, in seeded order
  POST /sync/preSync|exists|pull|push?Token=, GET /sync/download|delete|publish|
       unpublish?Token=&ID=                                  the sync store (below)
  GET  /files/<name>                                         a patch or project archive
  GET  /view/<key>                                           a published project's page
  GET  /                                                     "ok" (a plain text reply:
                                                             the target of proxy tests)
  GET  /software/checkNewerVersionForVantupV2?name=&version=&platform=&mac=
                                                             -> value {version, downloadURL,
                                                             pageURL, newerVersions}: the
                                                             seeded offer, by default the
                                                             version asked with (no offer)
  POST /feedback/error  error, script, addition (or the logger's addition alone) -> code 0
  POST /share/image     text, file (a PNG)                   -> imageURL, urls {twitter,
                                                             facebook, googlePlus, weibo,
                                                             qzone}, all on this service
  GET  /share/img/<n>.png, /share/to/<network>/<n>           the shared picture, a share page
  GET  /project/myProjects?Token=                            -> projects [{id, name}]: the
                                                             account's web-edition projects
  GET  /project/packageVX?Token=&projectId=                  -> URL: the project's package
                                                             under /files/ (code 1005 for a
                                                             project the account lacks)
  GET  /files/<package>.zip                                  the package zipped from
                                                             tests/fixtures/webpkg/<package>/
                                                             (see the README there)
  GET  /img/<name>.png                                       a picture drawn for the name
  GET  /skill/list                                           -> skills [{title, link}]: the
                                                             help articles (stock ones on
                                                             this service unless seeded)

Passwords are kept as scrypt hashes with a salt of their own; tokens are 32 hexadecimal
digits. Error codes: 1001 e-mail already registered, 1002 wrong e-mail or password,
1003 account blocked, 1004 token unknown or expired, 1005 bad input.

The sync store keeps, per account, each cloud project under the "projectId" its client
sends (the project's own id): its title, its versions (each an index {name: MD5 of the
unpacked bytes, upper-case}) and its entries by MD5. preSync compares the sent "index"
with the versions: the base is the version sharing most (name, MD5) pairs with it (the
oldest on a tie, so that a doubtful case is a conflict rather than a lost change).
"push" is null when the sent index equals its base version, else {"index": {"added",
"updated", "removed"} (the local side against the latest version), "base": the number
of versions, "expect": the sent index as an object}; "pull" is null when the latest
version is the base, else {"index": {"added", "updated", "removed"} (the latest version
against the sent index), "version": its number}; it is also sent, beside the push, when
the sent copy was last saved before the latest version was made ("updateTime" on this
service's clock, moved by the difference between it and the client's "currentTime"): such
a copy cannot have been built on that version, so the two sides are a conflict. A copy
the client says never was in step with the cloud ("synced" 0; "1" when it was, nothing
when it does not tell) is no version unchanged and has pages ("Main.vxk" and the ".vbx"
documents) other than the latest version's: both are sent, the conflict. A push
is refused with code 2 when its "base" is not the number of versions, and with code 4
"补丁校验失败" unless the latest version with the patch's entries and without the
removed names equals "expect". A version's page count and the project's platform are
read from the pushed project's index (Main.vxk: its "page" elements below "modules", the
"platform" of its project parameters). A pull hands out a ZIP of the entries named in
the pull object's "added" and "updated" under /files/; download does the same with
every entry.

Test routes under /_test/ (POST, JSON body):
  /_test/reset            forget every account, token, fault and logged request
  /_test/seed             {"users": [{"email", "password", "name"?, "blocked"?,
                          "abnormal"? (the same as "blocked"), "counts"? {"contacts",
                          "sentReview", "receivedReview"}, "projects"? [{"ID", "Title",
                          "Key", "Published", "Version", "Platform",
                          "LatestVersionTime"? (Unix seconds)}], "webProjects"? [{"id",
                          "name", "package" (a folder of tests/fixtures/webpkg)}]}]}
  /_test/expire           {"email"?}: expire the tokens (of one account or of all)
  /_test/log              (GET) the requests so far: method, path, query, rawQuery (the
                          query string as sent), fields, files (of each file part its
                          "filename", "size" and "sha256", and of a ZIP archive its
                          "entries" as [name, compression method]); a secret ("password",
                          "Token", "sid" fields or query items) is logged as its SHA-256
                          in hexadecimal
  /_test/skills           {"skills": [{"title", "link"}]}: what the help route lists from
                          now on (no "skills": the stock articles again)
  /_test/update-offer     {"version", "message"?, "downloadURL"?, "pageURL"?,
                          "newerVersions"? [{"version", "addTime", "updateLog"}]}: what
                          the update route offers from now on ({} goes back to no offer)
  /_test/fault            {"path", "mode", "count"?, ...}: the next "count" requests of
                          that path (every one without "count") fail:
                            code      {"code", "message"?}: a JSON reply with that code
                            nonjson   a 200 reply that is not JSON
                            500       status 500
                            drop      the request is read, the connection closed unanswered
                            delay     {"ms"}: answered normally, that much later
                            truncate  the reply's body is cut in half, its length kept
                            reply     {"reply"}: that JSON object as a 200 reply
                            flood     {"bytes"?, "ms"?}: a 200 reply of no stated length
                                      that sends "bytes" (8 MiB) and then holds the
                                      connection "ms" (10000) long
  /_test/clear-faults     drops every fault
  /_test/force            {"path", "reply"}: the next computed reply of that path gets the
                          members of "reply" laid over it (e.g. "push": null)
  /_test/file             {"name", "data" (base64)}: serves those bytes at /files/<name>
  /_test/sync             (GET) {"projects": [{"ID", "Title", "index", "versions",
                          "Published", "Key", "owner", "Platform", "pages" (of the
                          latest version), "history" (every version's index, oldest
                          first)}]}: the sync store
"""

import argparse
import email.parser
import email.policy
import hashlib
import hmac
import json
import os
import secrets
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import time
import base64
import io
import urllib.parse
import zipfile
import zlib
import xml.etree.ElementTree as ElementTree
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOCAL = "127.0.0.1"

ERR_EXISTS = 1001
ERR_CREDENTIALS = 1002
ERR_BLOCKED = 1003
ERR_TOKEN = 1004
ERR_INPUT = 1005


def scrypt_hash(password, salt):
    return hashlib.scrypt(password.encode("utf-8"), salt=salt, n=2 ** 12, r=8, p=1, dklen=32)


def avatar_png(user_id, size=64):
    """A small round picture in a colour of the account's own."""
    hue = (user_id * 97) % 360
    r, g, b = [int(v) for v in hsv_to_rgb(hue / 360.0, 0.45, 0.85)]
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            inside = (x - c) ** 2 + (y - c) ** 2 <= (size / 2.0) ** 2
            row += bytes([r, g, b, 255 if inside else 0])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def hsv_to_rgb(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [x * 255 for x in [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]]


class Service:
    """Accounts, tokens, faults and the request log; every method under one lock."""

    def __init__(self, state_file=None):
        self.lock = threading.RLock()
        self.state_file = state_file
        self.reset()
        if state_file and os.path.exists(state_file):
            with open(state_file, encoding="utf-8") as f:
                data = json.load(f)
            self.users = data.get("users", {})
            self.tokens = data.get("tokens", {})
            self.next_id = data.get("next_id", 1)

    def reset(self):
        with self.lock:
            self.users = {}      # lower-case e-mail -> account
            self.tokens = {}     # token -> {"email", "expired"}
            self.next_id = 1
            self.faults = {}     # path -> fault
            self.log = []
            self.requests = 0
            self.update_offer = None  # the update route's offer; None: the version asked with
            self.shared = {}          # share id -> picture bytes
            self.sync = {}            # lower-case e-mail -> {project id -> cloud project}
            self.files = {}           # name under /files/ -> bytes
            self.forced = {}          # path -> members laid over its next computed reply
            self.skills = None        # the help articles; None: the stock ones

    def persist(self):
        if not self.state_file:
            return
        tmp = self.state_file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump({"users": self.users, "tokens": self.tokens, "next_id": self.next_id}, f)
        os.replace(tmp, self.state_file)

    def add_user(self, address, password, name=None, blocked=False, counts=None):
        with self.lock:
            salt = secrets.token_bytes(16)
            user = {
                "id": self.next_id,
                "email": address,
                "name": name if name is not None else address.split("@")[0],
                "salt": salt.hex(),
                "hash": scrypt_hash(password, salt).hex(),
                "blocked": bool(blocked),
                "counts": {key: int((counts or {}).get(key, 0)) for key in COUNT_KEYS},
            }
            self.next_id += 1
            self.users[address.lower()] = user
            self.persist()
            return user

    def check_password(self, user, password):
        digest = scrypt_hash(password, bytes.fromhex(user["salt"]))
        return hmac.compare_digest(digest.hex(), user["hash"])

    def new_token(self, address):
        with self.lock:
            token = secrets.token_hex(16)
            self.tokens[token] = {"email": address.lower(), "expired": False}
            self.persist()
            return token

    def user_of_token(self, token):
        with self.lock:
            entry = self.tokens.get(token or "")
            if not entry or entry["expired"]:
                return None
            return self.users.get(entry["email"])

    def expire(self, address=None):
        with self.lock:
            for entry in self.tokens.values():
                if address is None or entry["email"] == address.lower():
                    entry["expired"] = True
            self.persist()

    def take_fault(self, path):
        with self.lock:
            fault = self.faults.get(path)
            if not fault:
                return None
            if "count" in fault:
                fault["count"] -= 1
                if fault["count"] <= 0:
                    del self.faults[path]
            return fault


def user_reply(user, base):
    return {
        "email": user["email"],
        "id": user["id"],
        "name": user["name"],
        "avatar": "%s/avatar/%d.png" % (base, user["id"]),
    }


COUNT_KEYS = ("contacts", "sentReview", "receivedReview")


def counts_reply(user):
    counts = user.get("counts") or {}
    return {key: int(counts.get(key, 0)) for key in COUNT_KEYS}


def add_seeded(svc, user):
    added = svc.add_user(user["email"], user["password"], user.get("name"),
                         user.get("blocked", False) or user.get("abnormal", False), user.get("counts"))
    if isinstance(user.get("projects"), list):
        with svc.lock:
            added["projects"] = [dict(p) for p in user["projects"] if isinstance(p, dict)]
            svc.persist()
    if isinstance(user.get("webProjects"), list):
        with svc.lock:
            added["webProjects"] = [dict(p) for p in user["webProjects"] if isinstance(p, dict)]
            svc.persist()


def valid_email(text):
    return "@" in text and "." in text.split("@")[-1] and len(text) <= 254


# ---------------------------------------------------------------- account routes

def register(svc, req):
    address, password = req.field("email"), req.field("password")
    if not valid_email(address) or len(password) < 6:
        return {"code": ERR_INPUT, "message": "邮箱或密码格式不正确"}
    with svc.lock:
        if address.lower() in svc.users:
            return {"code": ERR_EXISTS, "message": "该邮箱已注册"}
        user = svc.add_user(address, password)
    return {"code": 0, "message": "", "sid": svc.new_token(address), "user": user_reply(user, req.base)}


def login(svc, req):
    address, password = req.field("email"), req.field("password")
    with svc.lock:
        user = svc.users.get(address.lower())
    if user is None or not svc.check_password(user, password):
        return {"code": ERR_CREDENTIALS, "message": "邮箱或密码错误"}
    if user.get("blocked"):
        return {"code": ERR_BLOCKED, "message": "账号异常，请联系客服"}
    return {"code": 0, "message": "", "sid": svc.new_token(user["email"]), "user": user_reply(user, req.base),
            "count": counts_reply(user)}


def userinfo(svc, req):
    user = svc.user_of_token(req.query.get("Token", ""))
    if user is None:
        return {"code": ERR_TOKEN, "message": "登录已过期，请重新登录"}
    if user.get("blocked"):
        return {"code": ERR_BLOCKED, "message": "账号异常，请联系客服"}
    return {"code": 0, "message": "", "user": user_reply(user, req.base), "count": counts_reply(user)}


def avatar(svc, req):
    name = req.path.rsplit("/", 1)[-1]
    if not name.endswith(".png") or not name[:-4].isdigit():
        return Raw(404, b"not found", "text/plain")
    return Raw(200, avatar_png(int(name[:-4])), "image/png")


def root(svc, req):
    return Raw(200, b"ok", "text/plain")


# ---------------------------------------------------------------- update, feedback, share

def check_update(svc, req):
    with svc.lock:
        offer = dict(svc.update_offer) if svc.update_offer else None
    if offer is None:
        offer = {"version": req.query.get("version", "")}
    value = {
        "version": offer.get("version", ""),
        "downloadURL": offer.get("downloadURL", "%s/download/Vantplex-%s.exe" % (req.base, offer.get("version", ""))),
        "pageURL": offer.get("pageURL", "%s/download" % req.base),
        "newerVersions": offer.get("newerVersions", []),
    }
    return {"code": 0, "message": offer.get("message", ""), "value": value}


def feedback_error(svc, req):
    if not req.field("error") and not req.field("addition"):
        return {"code": ERR_INPUT, "message": "没有反馈内容"}
    return {"code": 0, "message": ""}


SHARE_NETWORKS = ("twitter", "facebook", "googlePlus", "weibo", "qzone")


def share_image(svc, req):
    picture = req.files.get("file", {}).get("data", b"")
    if not picture.startswith(b"\x89PNG\r\n\x1a\n"):
        return {"code": ERR_INPUT, "message": "没有分享图片"}
    with svc.lock:
        number = len(svc.shared) + 1
        svc.shared[number] = picture
    return {"code": 0, "message": "", "imageURL": "%s/share/img/%d.png" % (req.base, number),
            "urls": {name: "%s/share/to/%s/%d" % (req.base, name, number) for name in SHARE_NETWORKS}}


def share_files(svc, req):
    parts = req.path.split("/")
    if len(parts) == 4 and parts[2] == "img" and parts[3].endswith(".png") and parts[3][:-4].isdigit():
        with svc.lock:
            picture = svc.shared.get(int(parts[3][:-4]))
        if picture is not None:
            return Raw(200, picture, "image/png")
    if len(parts) == 5 and parts[2] == "to" and parts[3] in SHARE_NETWORKS and parts[4].isdigit():
        return Raw(200, ("shared on %s" % parts[3]).encode("utf-8"), "text/plain")
    return Raw(404, b"not found", "text/plain")


# ---------------------------------------------------------------- cloud sync routes

# The members of a cloud project the list reply carries.
PROJECT_KEYS = ("ID", "Title", "Key", "Published", "Version", "Platform", "LatestVersionTime")


def sync_list(svc, req):
    user = svc.user_of_token(req.query.get("Token", ""))
    if user is None:
        return {"code": ERR_TOKEN, "message": "登录已过期，请重新登录"}
    with svc.lock:
        projects = [{key: p[key] for key in PROJECT_KEYS if key in p} for p in user.get("projects", [])]
        for project in svc.sync.get(user["email"].lower(), {}).values():
            projects.append({"ID": project["ID"], "Title": project["Title"], "Key": project["Key"],
                             "Published": project["Published"], "Version": str(len(project["versions"])),
                             "Platform": project["Platform"],
                             "LatestVersionTime": project["versions"][-1]["time"]})
    return {"code": 0, "message": "", "projects": projects}


# ---------------------------------------------------------------- web-edition import routes

WEBPKG_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                           "fixtures", "webpkg"))


def png_bytes(width, height, pixel):
    """A PNG of RGBA pixels; pixel(x, y) gives (r, g, b, a)."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row += bytes(pixel(x, y))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


def page_png(width, height, hue):
    """A page as the web edition pictures it: a coloured title bar, a picture block and
    text lines in greys on white, with a thin frame."""
    r, g, b = [int(v) for v in hsv_to_rgb(hue / 360.0, 0.55, 0.80)]
    pr, pg, pb = [int(v) for v in hsv_to_rgb(hue / 360.0, 0.18, 0.95)]
    bar = max(8, height // 8)
    margin = max(4, width // 12)
    block_bottom = bar + margin + height // 3
    line_h = max(3, height // 40)

    def pixel(x, y):
        if x == 0 or y == 0 or x == width - 1 or y == height - 1:
            return (200, 200, 200, 255)
        if y < bar:
            return (r, g, b, 255)
        if margin <= x < width - margin and bar + margin <= y < block_bottom:
            return (pr, pg, pb, 255)
        for i in range(4):
            top = block_bottom + margin + i * 3 * line_h
            right = width - margin - (i % 2) * width // 4
            if margin <= x < right and top <= y < top + line_h:
                return (221, 221, 221, 255)
        return (255, 255, 255, 255)

    return png_bytes(width, height, pixel)


def picture_png(name, size=48):
    """A picture of its own for a name: a round, shaded disc in the name's colour."""
    hue = zlib.crc32(name.encode("utf-8")) % 360
    r, g, b = [int(v) for v in hsv_to_rgb(hue / 360.0, 0.50, 0.85)]
    c = (size - 1) / 2.0

    def pixel(x, y):
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
        if d > size / 2.0:
            return (0, 0, 0, 0)
        shade = 1.0 - 0.25 * d / (size / 2.0)
        return (int(r * shade), int(g * shade), int(b * shade), 255)

    return png_bytes(size, size, pixel)


def web_escape(text):
    """The web edition's escaping: ASCII letters and digits stay, other characters become %XX."""
    return "".join(c if c.isascii() and c.isalnum() else "%%%02X" % ord(c) for c in text)


def web_package_zip(folder, base):
    """The package of a fixture folder: every file as an entry (deflated), "@BASE@" in the
    XML entries replaced by the escaped base address, and each "IMG/<id>.pic" (a line
    "width height hue") drawn as the picture "IMG/<id>.png". A folder holding
    "package.bin" is served as those bytes, unzipped."""
    import io
    import zipfile
    raw = os.path.join(folder, "package.bin")
    if os.path.isfile(raw):
        with open(raw, "rb") as f:
            return f.read()
    out = io.BytesIO()

    def add(entry, data):
        # A fixed time stamp: the same folder always gives the same bytes.
        info = zipfile.ZipInfo(entry, date_time=(1980, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        package.writestr(info, data)

    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as package:
        for root_dir, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(root_dir, name)
                entry = os.path.relpath(path, folder).replace(os.sep, "/")
                with open(path, "rb") as f:
                    data = f.read()
                if entry.endswith(".pic"):
                    width, height, hue = [int(v) for v in data.split()[:3]]
                    add(entry[:-4] + ".png", page_png(width, height, hue))
                    continue
                if entry.endswith((".vxk", ".vbx")):
                    data = data.replace(b"@BASE@", web_escape(base).encode("ascii"))
                add(entry, data)
    return out.getvalue()


def web_project_list(svc, req):
    user = svc.user_of_token(req.query.get("Token", ""))
    if user is None:
        return {"code": ERR_TOKEN, "message": "登录已过期，请重新登录"}
    with svc.lock:
        projects = [{"id": str(p.get("id", "")), "name": str(p.get("name", ""))} for p in user.get("webProjects", [])]
    return {"code": 0, "message": "", "projects": projects}


def web_package(svc, req):
    user = svc.user_of_token(req.query.get("Token", ""))
    if user is None:
        return {"code": ERR_TOKEN, "message": "登录已过期，请重新登录"}
    wanted = req.query.get("projectId", "")
    with svc.lock:
        found = [p for p in user.get("webProjects", []) if str(p.get("id", "")) == wanted]
    if not found:
        return {"code": ERR_INPUT, "message": "项目不存在"}
    package = urllib.parse.quote(str(found[0].get("package", "")))
    return {"code": 0, "message": "", "URL": "%s/files/%s.zip" % (req.base, package)}


def web_files(svc, req):
    name = req.path[len("/files/"):]
    if not name.endswith(".zip"):
        return Raw(404, b"not found", "text/plain")
    name = name[:-4]
    if not name or not all(c.isascii() and (c.isalnum() or c in "-_") for c in name):
        return Raw(404, b"not found", "text/plain")
    folder = os.path.join(WEBPKG_DIR, name)
    if not os.path.isdir(folder):
        return Raw(404, b"not found", "text/plain")
    return Raw(200, web_package_zip(folder, req.base), "application/zip")


def web_img(svc, req):
    name = req.path.rsplit("/", 1)[-1]
    if not name.endswith(".png") or len(name) <= 4:
        return Raw(404, b"not found", "text/plain")
    return Raw(200, picture_png(name[:-4]), "image/png")
ERR_SYNC_STALE = 2
ERR_SYNC_UNKNOWN = 3
ERR_SYNC_CHECK = 4


def sync_user(svc, req):
    return svc.user_of_token(req.query.get("Token", ""))


def sync_projects(svc, user):
    return svc.sync.setdefault(user["email"].lower(), {})


def read_index(text):
    """The sent index (a JSON array of {"name", "MD5"}) as {name: MD5}; None when unreadable."""
    try:
        value = json.loads(text or "[]")
    except ValueError:
        return None
    if not isinstance(value, list):
        return None
    index = {}
    for item in value:
        if not isinstance(item, dict) or not isinstance(item.get("name"), str):
            return None
        index[item["name"]] = str(item.get("MD5", "")).upper()
    return index


def diff_index(new, old):
    names = lambda keys: [{"name": n} for n in keys]  # noqa: E731
    return {"added": names(n for n in new if n not in old),
            "updated": names(n for n in new if n in old and new[n] != old[n]),
            "removed": names(n for n in old if n not in new)}


def find_sync_project(projects, req):
    project = projects.get(req.field("projectId") or req.query.get("ID", ""))
    return project


def archive_of(project, index, names):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name in names:
            z.writestr(name, project["entries"][index[name]])
    return out.getvalue()


def publish_file(svc, req, data):
    name = secrets.token_hex(8) + ".zip"
    svc.files[name] = data
    return "%s/files/%s" % (req.base, name)


# The project index of a project archive, and the platforms it may name.
MAIN_INDEX = "Main.vxk"
PLATFORMS = ("MtMobile", "MtPad", "MtDesktop", "MtWeb", "MtBlank")


def read_main_index(data):
    """(pages, platform) of a project index: the number of "page" elements anywhere below
    its "modules" (the pages of every module, as the program counts them) and the
    "platform" of "params/projectParam"; (0, None) for an index that cannot be read."""
    try:
        root = ElementTree.fromstring(data[3:] if data.startswith(b"\xef\xbb\xbf") else data)
    except (ElementTree.ParseError, ValueError):
        return 0, None
    modules = root.find("modules")
    pages = len(modules.findall(".//page")) if modules is not None else 0
    param = root.find("params/projectParam")
    platform = param.get("platform") if param is not None else None
    return pages, platform if platform in PLATFORMS else None


def page_entries(index):
    """The pages of an index ({name: MD5}): the project index (the page tree and the
    pages' names) and the page and master documents."""
    return {name: md5 for name, md5 in index.items() if name == MAIN_INDEX or name.endswith(".vbx")}


def sent_save_time(req):
    """When the sent copy was last saved, on this service's clock: its "updateTime" moved by
    the difference between this clock and the client's "currentTime" (both Unix seconds);
    None when either is missing or unreadable."""
    try:
        update, current = int(req.field("updateTime")), int(req.field("currentTime"))
    except ValueError:
        return None
    return update + (int(time.time()) - current)


def forced(svc, path, reply):
    extra = svc.forced.pop(path, None)
    if extra:
        reply.update(extra)
    return reply


def sync_presync(svc, req):
    user = sync_user(svc, req)
    if user is None:
        return {"code": ERR_TOKEN, "message": "登录已过期，请重新登录"}
    index = read_index(req.field("index"))
    if index is None or not req.field("projectId"):
        return {"code": ERR_INPUT, "message": "参数错误"}
    with svc.lock:
        project = find_sync_project(sync_projects(svc, user), req)
        if project is None:
            push = {"index": diff_index(index, {}), "base": 0, "expect": index}
            reply = {"code": 0, "message": "", "push": push, "pull": None, "latestVersionTime": 0,
                     "latestVersionPageCount": 0, "ID": req.field("projectId")}
            return forced(svc, "/sync/preSync", reply)
        versions = project["versions"]
        latest = versions[-1]
        # A copy that never was in step with the cloud ("synced" 0) has no version it was
        # built on, unless it is one of them unchanged. Where its pages differ from the
        # latest version's, neither side can be taken for the newer: both directions, the
        # conflict, whatever the times say. Equal pages ask nothing: the rules below.
        unchanged = any(v["index"] == index for v in versions)
        if req.field("synced") == "0" and not unchanged and page_entries(index) != page_entries(latest["index"]):
            push = {"index": diff_index(index, latest["index"]), "base": len(versions), "expect": index}
            pull = {"index": diff_index(latest["index"], index), "version": len(versions)}
            reply = {"code": 0, "message": "", "push": push, "pull": pull, "latestVersionTime": latest["time"],
                     "latestVersionPageCount": latest["pages"], "ID": project["ID"]}
            return forced(svc, "/sync/preSync", reply)
        shared = [len(set(v["index"].items()) & set(index.items())) for v in versions]
        best = max(shared)
        base = min(i for i, n in enumerate(shared) if n == best)
        push = None
        if index != versions[base]["index"]:
            push = {"index": diff_index(index, latest["index"]), "base": len(versions), "expect": index}
        pull = None
        # A copy changed and last saved before the cloud's latest version was made cannot
        # have been built on it, whatever the entries say (a copy that never synced looks
        # like the only version with its own changes): both directions, the conflict.
        # Times are whole seconds and a file's time may trail the clock by a tick: a copy
        # saved in the same second as the version, or the one before, is not behind it.
        saved = sent_save_time(req)
        behind = push is not None and saved is not None and saved + 1 < latest["time"]
        if base != len(versions) - 1 or behind:
            pull = {"index": diff_index(latest["index"], index), "version": len(versions)}
        reply = {"code": 0, "message": "", "push": push, "pull": pull, "latestVersionTime": latest["time"],
                 "latestVersionPageCount": latest["pages"], "ID": project["ID"]}
        return forced(svc, "/sync/preSync", reply)


def sync_exists(svc, req):
    user = sync_user(svc, req)
    if user is None:
        return {"code": ERR_TOKEN, "message": "登录已过期，请重新登录"}
    with svc.lock:
        projects = sync_projects(svc, user)
        if req.field("projectId"):
            exist = req.field("projectId") in projects
        else:
            exist = any(p["Title"] == req.field("title") for p in projects.values())
    return forced(svc, "/sync/exists", {"code": 0, "message": "", "exist": exist})


def sync_pull(svc, req):
    user = sync_user(svc, req)
    if user is None:
        return {"code": ERR_TOKEN, "message": "登录已过期，请重新登录"}
    with svc.lock:
        project = find_sync_project(sync_projects(svc, user), req)
        if project is None:
            return {"code": ERR_SYNC_UNKNOWN, "message": "云项目不存在"}
        try:
            diff = json.loads(req.field("diff") or "{}")
            changed = diff["index"]["added"] + diff["index"]["updated"]
            names = [item["name"] for item in changed]
        except (ValueError, KeyError, TypeError):
            return {"code": ERR_INPUT, "message": "参数错误"}
        latest = project["versions"][-1]["index"]
        if any(name not in latest for name in names):
            return {"code": ERR_SYNC_STALE, "message": "云端数据已更新"}
        url = publish_file(svc, req, archive_of(project, latest, names))
        return forced(svc, "/sync/pull", {"code": 0, "message": "", "ID": project["ID"], "URL": url})


def sync_push(svc, req):
    user = sync_user(svc, req)
    if user is None:
        return {"code": ERR_TOKEN, "message": "登录已过期，请重新登录"}
    try:
        diff = json.loads(req.field("diff") or "{}")
        removed = [item["name"] for item in diff["index"]["removed"]]
        base = int(diff.get("base", 0))
        expect = {name: str(md5).upper() for name, md5 in diff["expect"].items()}
        patch = zipfile.ZipFile(io.BytesIO(req.files.get("patch", {}).get("data", b"")))
        patched = {info.filename: patch.read(info) for info in patch.infolist() if not info.is_dir()}
    except (ValueError, KeyError, TypeError, AttributeError, zipfile.BadZipFile):
        return {"code": ERR_INPUT, "message": "参数错误"}
    project_id = req.field("projectId")
    if not project_id:
        return {"code": ERR_INPUT, "message": "参数错误"}
    with svc.lock:
        projects = sync_projects(svc, user)
        project = projects.get(project_id)
        versions = project["versions"] if project else []
        if base != len(versions):
            return {"code": ERR_SYNC_STALE, "message": "云端数据已更新"}
        index = dict(versions[-1]["index"]) if versions else {}
        for name in removed:
            index.pop(name, None)
        entries = {}
        for name, data in patched.items():
            md5 = hashlib.md5(data).hexdigest().upper()
            index[name] = md5
            entries[md5] = data
        if index != expect:
            return {"code": ERR_SYNC_CHECK, "message": "补丁校验失败"}
        if project is None:
            project = {"ID": project_id, "Title": req.field("title"), "Key": "", "Published": False,
                       "Platform": "MtMobile", "versions": [], "entries": {}}
            projects[project_id] = project
        project["Title"] = req.field("title") or project["Title"]
        project["entries"].update(entries)
        # Pages and platform as the pushed project's own index tells them.
        main = project["entries"].get(index.get(MAIN_INDEX, ""))
        pages, platform = read_main_index(main) if main is not None else (0, None)
        if platform:
            project["Platform"] = platform
        project["versions"].append({"index": index, "time": int(time.time()), "pages": pages,
                                    "message": req.field("message")})
        return forced(svc, "/sync/push", {"code": 0, "message": "", "ID": project_id})


def sync_by_id(svc, req):
    user = sync_user(svc, req)
    if user is None:
        return None, {"code": ERR_TOKEN, "message": "登录已过期，请重新登录"}
    project = sync_projects(svc, user).get(req.query.get("ID", ""))
    if project is None:
        return None, {"code": ERR_SYNC_UNKNOWN, "message": "云项目不存在"}
    return project, None


def sync_download(svc, req):
    with svc.lock:
        project, error = sync_by_id(svc, req)
        if error:
            return error
        latest = project["versions"][-1]["index"]
        url = publish_file(svc, req, archive_of(project, latest, list(latest)))
        return forced(svc, "/sync/download", {"code": 0, "message": "", "URL": url})


def sync_delete(svc, req):
    with svc.lock:
        project, error = sync_by_id(svc, req)
        if error:
            return error
        del sync_projects(svc, sync_user(svc, req))[project["ID"]]
        return forced(svc, "/sync/delete", {"code": 0, "message": ""})


def sync_publish(svc, req):
    with svc.lock:
        project, error = sync_by_id(svc, req)
        if error:
            return error
        if not project["Key"]:
            project["Key"] = secrets.token_hex(3).upper()
        project["Published"] = True
        return forced(svc, "/sync/publish", {"code": 0, "message": "", "Key": project["Key"],
                                             "URL": "%s/view/%s" % (req.base, project["Key"])})


def sync_unpublish(svc, req):
    with svc.lock:
        project, error = sync_by_id(svc, req)
        if error:
            return error
        project["Published"] = False
        return forced(svc, "/sync/unpublish", {"code": 0, "message": ""})


def sync_files(svc, req):
    """/files/<name>: a patch or project archive of the sync store, else a web-edition package."""
    with svc.lock:
        data = svc.files.get(req.path.rsplit("/", 1)[-1])
    if data is None:
        return web_files(svc, req)
    return Raw(200, data, "application/zip")


def sync_view(svc, req):
    return Raw(200, ("view %s" % req.path.rsplit("/", 1)[-1]).encode("utf-8"), "text/plain")


# ---------------------------------------------------------------- test routes

def test_reset(svc, req):
    svc.reset()
    svc.persist()
    return {"code": 0}


def test_seed(svc, req):
    for user in req.json().get("users", []):
        add_seeded(svc, user)
    return {"code": 0}


def test_expire(svc, req):
    svc.expire(req.json().get("email"))
    return {"code": 0}


def test_log(svc, req):
    with svc.lock:
        return {"code": 0, "requests": list(svc.log)}


def test_fault(svc, req):
    fault = req.json()
    if fault.get("mode") not in ("code", "nonjson", "500", "drop", "delay", "truncate", "flood", "reply"):
        return {"code": ERR_INPUT, "message": "unknown mode"}
    with svc.lock:
        svc.faults[fault["path"]] = fault
    return {"code": 0}


def test_update_offer(svc, req):
    offer = req.json()
    with svc.lock:
        svc.update_offer = offer if offer else None
    return {"code": 0}


def test_force(svc, req):
    body = req.json()
    if not isinstance(body.get("path"), str) or not isinstance(body.get("reply"), dict):
        return {"code": ERR_INPUT, "message": "path and reply wanted"}
    with svc.lock:
        svc.forced[body["path"]] = body["reply"]
    return {"code": 0}


def test_file(svc, req):
    body = req.json()
    try:
        data = base64.b64decode(body["data"])
    except (KeyError, TypeError, ValueError):
        return {"code": ERR_INPUT, "message": "data wanted"}
    with svc.lock:
        svc.files[str(body.get("name", "file.zip"))] = data
    return {"code": 0}


def test_sync(svc, req):
    with svc.lock:
        projects = []
        for owner, store in svc.sync.items():
            for p in store.values():
                projects.append({"ID": p["ID"], "Title": p["Title"], "index": p["versions"][-1]["index"],
                                 "versions": len(p["versions"]), "Published": p["Published"], "Key": p["Key"],
                                 "owner": owner, "Platform": p["Platform"],
                                 "pages": p["versions"][-1]["pages"],
                                 "history": [v["index"] for v in p["versions"]]})
        return {"code": 0, "projects": projects}


def test_clear_faults(svc, req):
    with svc.lock:
        svc.faults.clear()
    return {"code": 0}


# Exact paths first, then prefixes (a path ending in "/"; "/" itself is exact only).
ROUTES = {
    ("POST", "/user/register"): register,
    ("POST", "/user/login"): login,
    ("GET", "/user/userinfo"): userinfo,
    ("GET", "/avatar/"): avatar,
    ("GET", "/"): root,
    ("GET", "/software/checkNewerVersionForVantupV2"): check_update,
    ("POST", "/feedback/error"): feedback_error,
    ("POST", "/share/image"): share_image,
    ("GET", "/share/"): share_files,
    ("POST", "/_test/reset"): test_reset,
    ("POST", "/_test/seed"): test_seed,
    ("POST", "/_test/expire"): test_expire,
    ("GET", "/_test/log"): test_log,
    ("POST", "/_test/fault"): test_fault,
    ("POST", "/_test/clear-faults"): test_clear_faults,
    ("POST", "/_test/update-offer"): test_update_offer,
}

# Cloud sync.
ROUTES.update({
    ("GET", "/sync/list"): sync_list,
    ("POST", "/sync/preSync"): sync_presync,
    ("POST", "/sync/exists"): sync_exists,
    ("POST", "/sync/pull"): sync_pull,
    ("POST", "/sync/push"): sync_push,
    ("GET", "/sync/download"): sync_download,
    ("GET", "/sync/delete"): sync_delete,
    ("GET", "/sync/publish"): sync_publish,
    ("GET", "/sync/unpublish"): sync_unpublish,
    ("GET", "/files/"): sync_files,
    ("GET", "/view/"): sync_view,
    ("POST", "/_test/force"): test_force,
    ("POST", "/_test/file"): test_file,
    ("GET", "/_test/sync"): test_sync,
})

# Web-edition import.
ROUTES.update({
    ("GET", "/project/myProjects"): web_project_list,
    ("GET", "/project/packageVX"): web_package,
    ("GET", "/img/"): web_img,
})

# Help articles.
STOCK_SKILLS = [
    {"title": "快速入门", "link": "/skill/single/s9xddE"},
    {"title": "页面与链接", "link": "/skill/single/secEMA"},
    {"title": "演示与分享", "link": "/skill/single/k3PqZ1"},
]


def skill_list(svc, req):
    with svc.lock:
        skills = svc.skills
    if skills is None:
        skills = [{"title": s["title"], "link": req.base + s["link"]} for s in STOCK_SKILLS]
    return {"code": 0, "message": "", "skills": [dict(s) for s in skills]}


def test_skills(svc, req):
    skills = req.json().get("skills")
    with svc.lock:
        svc.skills = [dict(s) for s in skills if isinstance(s, dict)] if isinstance(skills, list) else None
    return {"code": 0}


ROUTES.update({
    ("GET", "/skill/list"): skill_list,
    ("POST", "/_test/skills"): test_skills,
})


def find_route(method, path):
    route = ROUTES.get((method, path))
    if route:
        return route
    for (m, prefix), handler in ROUTES.items():
        if m == method and len(prefix) > 1 and prefix.endswith("/") and path.startswith(prefix):
            return handler
    return None


# ---------------------------------------------------------------- HTTP plumbing

class Raw:
    def __init__(self, status, body, content_type):
        self.status, self.body, self.content_type = status, body, content_type


class Request:
    def __init__(self, method, path, query, headers, body, base):
        self.method, self.path, self.query, self.headers, self.body, self.base = method, path, query, headers, body, base
        self.files = {}  # name -> {"filename", "data"} of the multipart parts that carry a file
        self.fields = self._parse_fields()

    def _parse_fields(self):
        ctype = self.headers.get("Content-Type", "")
        if ctype.startswith("multipart/form-data"):
            msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
                b"Content-Type: " + ctype.encode("latin-1") + b"\r\n\r\n" + self.body)
            fields = {}
            if msg.is_multipart():
                for part in msg.iter_parts():
                    name = part.get_param("name", header="content-disposition")
                    data = part.get_payload(decode=True) or b""
                    fields[name] = data.decode("utf-8", "replace")
                    filename = part.get_param("filename", header="content-disposition")
                    if filename is not None:
                        self.files[name] = {"filename": filename, "data": data}
            return fields
        if ctype.startswith("application/x-www-form-urlencoded"):
            return dict(urllib.parse.parse_qsl(self.body.decode("utf-8", "replace"), keep_blank_values=True))
        return {}

    def field(self, name):
        return self.fields.get(name, "")

    def json(self):
        try:
            value = json.loads(self.body.decode("utf-8") or "{}")
        except ValueError:
            return {}
        return value if isinstance(value, dict) else {}


# Fields and query items that carry a secret: the log keeps their SHA-256 only.
SECRET_NAMES = {"password", "token", "sid"}


def logged_fields(fields):
    out = {}
    for name, value in fields.items():
        secret = (name or "").lower() in SECRET_NAMES
        out[name] = hashlib.sha256(value.encode("utf-8")).hexdigest() if secret else value
    return out


def logged_raw_query(query):
    """The query string as sent, a secret's value replaced by its SHA-256."""
    pieces = []
    for piece in query.split("&") if query else []:
        name, sep, value = piece.partition("=")
        if urllib.parse.unquote_plus(name).lower() in SECRET_NAMES:
            value = hashlib.sha256(urllib.parse.unquote_plus(value).encode("utf-8")).hexdigest()
        pieces.append(name + sep + value)
    return "&".join(pieces)


def zip_entries(data):
    """[name, compression method] of each entry when data is a ZIP archive, else None."""
    try:
        with zipfile.ZipFile(io.BytesIO(data)) as z:
            return [[info.filename, info.compress_type] for info in z.infolist()]
    except (zipfile.BadZipFile, ValueError, EOFError):
        return None


def logged_files(files):
    logged = {}
    for name, part in files.items():
        entry = {"filename": part["filename"], "size": len(part["data"]),
                 "sha256": hashlib.sha256(part["data"]).hexdigest()}
        entries = zip_entries(part["data"])
        if entries is not None:
            entry["entries"] = entries
        logged[name] = entry
    return logged


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self._dispatch("GET")

    def do_POST(self):
        self._dispatch("POST")

    def _dispatch(self, method):
        svc = self.server.service
        with svc.lock:
            svc.requests += 1
            over = svc.requests > self.server.max_requests
        if over:
            print("websvc: request limit reached", file=sys.stderr, flush=True)
            os._exit(3)
        parsed = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(parsed.query, keep_blank_values=True))
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        req = Request(method, parsed.path, query, self.headers, body, self.server.base)
        is_test = parsed.path.startswith("/_test/")
        if not is_test:
            with svc.lock:
                svc.log.append({"method": method, "path": parsed.path, "query": logged_fields(query),
                                "fields": logged_fields({k: v for k, v in req.fields.items() if k not in req.files}),
                                "rawQuery": logged_raw_query(parsed.query),
                                "files": logged_files(req.files)})
        fault = None if is_test else svc.take_fault(parsed.path)
        if fault and fault["mode"] == "drop":
            self.close_connection = True
            self.connection.close()
            return
        if fault and fault["mode"] == "delay":
            time.sleep(min(float(fault.get("ms", 0)), 30000) / 1000.0)
        if fault and fault["mode"] == "flood":
            return self._flood(int(fault.get("bytes", 8 << 20)), min(float(fault.get("ms", 10000)), 30000))
        if fault and fault["mode"] == "500":
            return self._send(500, b"internal error", "text/plain")
        if fault and fault["mode"] == "nonjson":
            return self._send(200, b"<html>not json</html>", "text/html")
        if fault and fault["mode"] == "reply":
            reply = fault.get("reply", {})
            return self._send(200, json.dumps(reply, ensure_ascii=False).encode("utf-8"), "application/json")
        if fault and fault["mode"] == "code":
            reply = {"code": int(fault.get("code", 1)), "message": fault.get("message", "refused")}
            return self._send(200, json.dumps(reply, ensure_ascii=False).encode("utf-8"), "application/json")
        handler = find_route(method, parsed.path)
        if handler is None:
            return self._send(404, b'{"code": 404, "message": "not found"}', "application/json")
        result = handler(svc, req)
        if isinstance(result, Raw):
            status, data, ctype = result.status, result.body, result.content_type
        else:
            status, data, ctype = 200, json.dumps(result, ensure_ascii=False).encode("utf-8"), "application/json"
        self._send(status, data, ctype, truncate=bool(fault and fault["mode"] == "truncate"))

    def _flood(self, size, ms):
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        chunk = b"\0" * 65536
        try:
            sent = 0
            while sent < size:
                self.wfile.write(chunk[: size - sent])
                sent += min(len(chunk), size - sent)
            self.wfile.flush()
            time.sleep(ms / 1000.0)
        except OSError:
            pass

    def _send(self, status, data, ctype, truncate=False):
        self.send_response(status)
        self.send_header("Content-Type", ctype + ("; charset=utf-8" if ctype != "image/png" else ""))
        self.send_header("Content-Length", str(len(data)))
        if truncate:
            self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data[: len(data) // 2] if truncate else data)
        self.wfile.flush()
        if truncate:
            self.close_connection = True


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, service, tls_context, max_requests):
        self.service = service
        self.tls_context = tls_context
        self.max_requests = max_requests
        super().__init__((LOCAL, 0), Handler)
        scheme = "https" if tls_context else "http"
        self.base = "%s://%s:%d" % (scheme, LOCAL, self.server_address[1])

    def get_request(self):
        sock, addr = self.socket.accept()
        if self.tls_context is not None:
            sock = self.tls_context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, addr

    def handle_error(self, request, client_address):
        pass


def make_certificate(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256",
         "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def start(state=None, seed=None, tls=False, workdir=None, max_requests=10000):
    """Starts the service on its own thread; returns the server (tests of this module)."""
    service = Service(state)
    if seed:
        with open(seed, encoding="utf-8") as f:
            for user in json.load(f).get("users", []):
                add_seeded(service, user)
    context = None
    cert = None
    if tls:
        folder = workdir or tempfile.mkdtemp(prefix="websvc-")
        cert, key = make_certificate(folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(cert, key)
    server = Server(service, context, max_requests)
    server.cert = cert
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True).start()
    return server


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--state")
    ap.add_argument("--seed")
    ap.add_argument("--tls", action="store_true")
    ap.add_argument("--workdir")
    ap.add_argument("--max-seconds", type=float, default=600)
    ap.add_argument("--max-requests", type=int, default=10000)
    args = ap.parse_args()
    server = start(args.state, args.seed, args.tls, args.workdir, args.max_requests)
    ready = {"port": server.server_address[1], "base": server.base}
    if server.cert:
        ready["cert"] = server.cert
    print(json.dumps(ready), flush=True)

    def watch_stdin():
        for _ in sys.stdin:
            pass
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    time.sleep(args.max_seconds)
    print("websvc: time limit reached", file=sys.stderr, flush=True)
    os._exit(2)


if __name__ == "__main__":
    main()
