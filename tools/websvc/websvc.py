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
  GET  /skill/list                                           -> skills [{title, link}]: the
                                                             help articles (stock ones on
                                                             this service unless seeded)

Passwords are kept as scrypt hashes with a salt of their own; tokens are 32 hexadecimal
digits. Error codes: 1001 e-mail already registered, 1002 wrong e-mail or password,
1003 account blocked, 1004 token unknown or expired, 1005 bad input.

Test routes under /_test/ (POST, JSON body):
  /_test/reset            forget every account, token, fault and logged request
  /_test/seed             {"users": [{"email", "password", "name"?, "blocked"?,
                          "abnormal"? (the same as "blocked"), "counts"? {"contacts",
                          "sentReview", "receivedReview"}, "projects"? [{"ID", "Title",
                          "Key", "Published", "Version", "Platform",
                          "LatestVersionTime"? (Unix seconds)}]}]}
  /_test/expire           {"email"?}: expire the tokens (of one account or of all)
  /_test/log              (GET) the requests so far: method, path, query, rawQuery (the
                          query string as sent), fields, files (of each file part its
                          "filename", "size" and "sha256"); a secret ("password",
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
import urllib.parse
import zlib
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
    return {"code": 0, "message": "", "projects": projects}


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


def logged_files(files):
    return {name: {"filename": part["filename"], "size": len(part["data"]),
                   "sha256": hashlib.sha256(part["data"]).hexdigest()} for name, part in files.items()}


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
