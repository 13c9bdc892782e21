#!/usr/bin/env python3
"""Local HTTP test server for the network tests.

Listens on 127.0.0.1 only, on ephemeral ports, and prints one JSON line with its
ports once it is ready:

  {"http": p, "https": p, "proxy": p, "socks": p, "blackhole": p, "closed": p,
   "cert": "/path/cert.pem", "proxy_user": "...", "proxy_password": "..."}

It ends when its standard input closes, after --max-seconds, or after
--max-requests requests. A line "stats" on standard input is answered with one
JSON line of counters on standard output.

Servers:
  http / https   the test endpoints (below); https uses a self-signed certificate for
                 127.0.0.1 made at start with the openssl command
  proxy          HTTP proxy (absolute-form requests and CONNECT) with Basic authentication
  socks          SOCKS5 proxy with username/password authentication
  blackhole      a port whose accept queue is full, so a connect never completes
  closed         a port nobody listens on

Both proxies forward only to 127.0.0.1.

Endpoints:
  /echo                 method, raw query, headers and body size as JSON
  /form                 parses a multipart/form-data body and reports each part
  /bytes?n=&chunk=&delay=&nolength=1&ranges=1&headlen=&headstatus=
                        n deterministic bytes (byte i = (i * 7 + 3) % 256), sent in
                        chunks with delay ms between them; nolength sends no
                        Content-Length and closes; ranges advertises Accept-Ranges;
                        headlen makes HEAD claim another length; headstatus makes
                        HEAD answer with that status
  /truncated?n=&send=   claims n bytes, sends send bytes, closes
  /stall?n=&send=       claims n bytes, sends send bytes, then waits (bounded)
  /status?code=         answers with that status and a small body
  /png?w=&h=            a PNG picture of that size (slow=1: its body in ten pieces)
  /endless              a picture's header, then bytes without end (bounded in time)
  /services/rest        the photo search: the query is kept (stats "last_photo_query");
                        text=nophotos answers without photos, otherwise one photo
  /ajax/services/search/images
                        the image search: the query is kept (stats
                        "last_image_query"); two results, /png pictures of this server
"""

import argparse
import base64
import email.parser
import email.policy
import json
import os
import select
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
import struct
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOCAL = "127.0.0.1"
STALL_LIMIT = 20.0

counters = {
    "requests": 0,
    "head_requests": 0,
    "proxy_requests": 0,
    "proxy_auth_failures": 0,
    "proxy_refused": 0,
    "socks_connections": 0,
    "socks_auth_failures": 0,
    "socks_refused": 0,
}
counters_lock = threading.Lock()
stdout_lock = threading.Lock()
max_requests = 1000


def count(name, amount=1):
    with counters_lock:
        counters[name] += amount
        total = counters["requests"] + counters["proxy_requests"] + counters["socks_connections"]
    if total > max_requests:
        print("testserver: request limit reached", file=sys.stderr, flush=True)
        os._exit(3)


def pattern(start, length):
    return bytes(((i * 7 + 3) % 256) for i in range(start, start + length))


def emit(obj):
    with stdout_lock:
        sys.stdout.write(json.dumps(obj) + "\n")
        sys.stdout.flush()


# ---------------------------------------------------------------- endpoints

class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "testserver"

    def log_message(self, fmt, *args):
        pass

    def _query(self):
        raw = urllib.parse.urlsplit(self.path).query
        return raw, dict(urllib.parse.parse_qsl(raw, keep_blank_values=True))

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _reply(self, code, body, content_type="application/json", extra=None):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_GET(self):
        self._dispatch()

    def do_POST(self):
        self._dispatch()

    def do_PUT(self):
        self._dispatch()

    def do_HEAD(self):
        count("head_requests")
        self._dispatch()

    def _dispatch(self):
        count("requests")
        route = urllib.parse.urlsplit(self.path).path
        raw, q = self._query()
        handler = {
            "/echo": self._echo,
            "/form": self._form,
            "/bytes": self._bytes,
            "/truncated": self._truncated,
            "/stall": self._stall,
            "/status": self._status,
            "/png": self._png,
            "/endless": self._endless,
            "/services/rest": self._photo_search,
            "/ajax/services/search/images": self._image_search,
        }.get(route)
        if handler is None:
            self._reply(404, b'{"error":"no such endpoint"}')
            return
        handler(raw, q)

    def _echo(self, raw, q):
        body = self._body()
        reply = {
            "method": self.command,
            "path": self.path,
            "query": raw,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body_size": len(body),
            "body": body.decode("utf-8", "replace"),
        }
        self._reply(200, json.dumps(reply).encode())

    def _form(self, raw, q):
        body = self._body()
        ctype = self.headers.get("Content-Type", "")
        msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + ctype.encode("latin-1") + b"\r\n\r\n" + body)
        parts = []
        if msg.is_multipart():
            for part in msg.iter_parts():
                data = part.get_payload(decode=True) or b""
                parts.append({
                    "name": part.get_param("name", header="content-disposition"),
                    "filename": part.get_filename(),
                    "content_type": part.get_content_type() if part.get("Content-Type") else None,
                    "charset": part.get_content_charset(),
                    "size": len(data),
                    "base64": base64.b64encode(data).decode(),
                })
        reply = {"multipart": msg.is_multipart(), "content_type": ctype, "parts": parts}
        self._reply(200, json.dumps(reply, ensure_ascii=False).encode("utf-8"))

    def _bytes(self, raw, q):
        n = int(q.get("n", "0"))
        chunk = max(1, int(q.get("chunk", "65536")))
        delay = int(q.get("delay", "0")) / 1000.0
        nolength = q.get("nolength") == "1"
        if self.command == "HEAD" and "headstatus" in q:
            self._reply(int(q["headstatus"]), b"")
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if q.get("ranges") == "1":
            self.send_header("Accept-Ranges", "bytes")
        if nolength:
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            length = n
            if self.command == "HEAD" and "headlen" in q:
                length = int(q["headlen"])
            self.send_header("Content-Length", str(length))
        self.end_headers()
        if self.command == "HEAD":
            return
        sent = 0
        while sent < n:
            size = min(chunk, n - sent)
            self.wfile.write(pattern(sent, size))
            self.wfile.flush()
            sent += size
            if delay and sent < n:
                time.sleep(delay)

    def _partial(self, q, stall):
        n = int(q.get("n", "0"))
        send = int(q.get("send", "0"))
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if q.get("ranges") == "1":
            self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Length", str(n))
        self.end_headers()
        if self.command == "HEAD":
            return
        self.wfile.write(pattern(0, send))
        self.wfile.flush()
        if stall:
            # Wait until the client goes away (or the limit passes).
            end = time.time() + STALL_LIMIT
            while time.time() < end:
                r, _, _ = select.select([self.connection], [], [], 0.1)
                if r:
                    try:
                        if not self.connection.recv(1024):
                            break
                    except OSError:
                        break
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def _truncated(self, raw, q):
        self._partial(q, stall=False)

    def _stall(self, raw, q):
        self._partial(q, stall=True)

    def _status(self, raw, q):
        code = int(q.get("code", "500"))
        self._reply(code, ("error page %d" % code).encode(), "text/plain")

    def _png(self, raw, q):
        w = max(1, min(4000, int(q.get("w", "1"))))
        h = max(1, min(4000, int(q.get("h", "1"))))
        body = png_picture(w, h)
        if q.get("slow") != "1":
            self._reply(200, body, "image/png")
            return
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        step = max(1, len(body) // 10)
        for i in range(0, len(body), step):
            self.wfile.write(body[i:i + step])
            self.wfile.flush()

    def _endless(self, raw, q):
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        chunk = b"\x89PNG" + bytes(65536 - 4)
        end = time.time() + STALL_LIMIT
        try:
            while time.time() < end:
                self.wfile.write(chunk)
        except OSError:
            pass

    def _photo_search(self, raw, q):
        with counters_lock:
            counters["last_photo_query"] = raw
        if q.get("text") == "nophotos":
            body = b'jsonFlickrApi({"stat":"fail"})'
        else:
            body = b'jsonFlickrApi({"photos":{"photo":[{"farm":1,"server":"s","id":"i","secret":"c"}]}})'
        self._reply(200, body, "text/plain")

    def _image_search(self, raw, q):
        with counters_lock:
            counters["last_image_query"] = raw
        host = self.headers.get("Host", LOCAL)
        scheme = "https" if self.server.tls_context else "http"
        results = [{"url": "%s://%s/png?w=%d&h=%d" % (scheme, host, 30 + i, 20)} for i in range(2)]
        self._reply(200, json.dumps({"responseData": {"results": results}}).encode())


def png_picture(w, h):
    """A w x h RGB picture: red grows along x, green along y."""
    rows = b"".join(b"\x00" + bytes(v for x in range(w) for v in (x * 255 // max(1, w - 1), y * 255 // max(1, h - 1), 128))
                    for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class LocalHTTPServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, tls_context=None):
        self.tls_context = tls_context
        super().__init__((LOCAL, 0), Handler)

    def get_request(self):
        sock, addr = self.socket.accept()
        if self.tls_context is not None:
            sock = self.tls_context.wrap_socket(sock, server_side=True,
                                                do_handshake_on_connect=False)
        return sock, addr

    def handle_error(self, request, client_address):
        pass


# ---------------------------------------------------------------- relaying

def relay(a, b):
    """Copies bytes both ways until one side closes."""
    socks = [a, b]
    end = time.time() + 60
    try:
        while time.time() < end:
            r, _, _ = select.select(socks, [], [], 0.5)
            for s in r:
                data = s.recv(65536)
                if not data:
                    return
                (b if s is a else a).sendall(data)
    except OSError:
        pass


def is_local(host):
    return host in (LOCAL, "localhost")


class ProxyHandler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        rest = b""
        while True:
            head, rest = read_head_with(sock, rest)
            if head is None:
                return
            lines = head.decode("latin-1").split("\r\n")
            method, target, version = (lines[0].split(" ") + ["", "", ""])[:3]
            headers = {}
            for line in lines[1:]:
                if ":" in line:
                    k, v = line.split(":", 1)
                    headers[k.strip().lower()] = v.strip()
            length = int(headers.get("content-length", "0") or 0)
            while len(rest) < length:
                chunk = sock.recv(65536)
                if not chunk:
                    return
                rest += chunk
            body, rest = rest[:length], rest[length:]
            if headers.get("proxy-authorization", "") != self.server.expected_auth:
                count("proxy_auth_failures")
                sock.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                             b"Proxy-Authenticate: Basic realm=\"testproxy\"\r\n"
                             b"Content-Length: 0\r\n\r\n")
                continue
            if method == "CONNECT":
                host, _, port = target.rpartition(":")
                if not is_local(host):
                    count("proxy_refused")
                    sock.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
                    return
                count("proxy_requests")
                upstream = socket.create_connection((LOCAL, int(port)), timeout=10)
                sock.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
                if rest:
                    upstream.sendall(rest)
                relay(sock, upstream)
                upstream.close()
                return
            url = urllib.parse.urlsplit(target)
            if url.scheme != "http" or not is_local(url.hostname or ""):
                count("proxy_refused")
                sock.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
                return
            count("proxy_requests")
            path = url.path or "/"
            if url.query:
                path += "?" + url.query
            out = ["%s %s HTTP/1.1" % (method, path)]
            for line in lines[1:]:
                name = line.split(":", 1)[0].strip().lower()
                if name in ("proxy-authorization", "proxy-connection", "connection", "keep-alive"):
                    continue
                out.append(line)
            out.append("Connection: close")
            upstream = socket.create_connection((LOCAL, url.port or 80), timeout=10)
            upstream.sendall(("\r\n".join(out) + "\r\n\r\n").encode("latin-1") + body)
            # The reply is passed through and the client connection closes after it.
            try:
                while True:
                    data = upstream.recv(65536)
                    if not data:
                        break
                    sock.sendall(data)
            except OSError:
                pass
            upstream.close()
            return


def read_head_with(sock, rest):
    data = rest
    while b"\r\n\r\n" not in data:
        try:
            chunk = sock.recv(4096)
        except OSError:
            return None, b""
        if not chunk:
            return None, b""
        data += chunk
        if len(data) > 65536:
            return None, b""
    head, rest = data.split(b"\r\n\r\n", 1)
    return head, rest


def recv_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise ConnectionError("closed")
        data += chunk
    return data


class SocksHandler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        sock.settimeout(10)
        try:
            ver, nmethods = recv_exact(sock, 2)
            methods = recv_exact(sock, nmethods)
            if ver != 5 or 2 not in methods:
                count("socks_auth_failures")
                sock.sendall(b"\x05\xff")
                return
            sock.sendall(b"\x05\x02")
            ver, = recv_exact(sock, 1)
            ulen, = recv_exact(sock, 1)
            user = recv_exact(sock, ulen).decode("utf-8", "replace")
            plen, = recv_exact(sock, 1)
            password = recv_exact(sock, plen).decode("utf-8", "replace")
            if (user, password) != (self.server.user, self.server.password):
                count("socks_auth_failures")
                sock.sendall(b"\x01\x01")
                return
            sock.sendall(b"\x01\x00")
            ver, cmd, _, atyp = recv_exact(sock, 4)
            if atyp == 1:
                host = socket.inet_ntoa(recv_exact(sock, 4))
            elif atyp == 3:
                n, = recv_exact(sock, 1)
                host = recv_exact(sock, n).decode("latin-1")
            elif atyp == 4:
                host = socket.inet_ntop(socket.AF_INET6, recv_exact(sock, 16))
            else:
                return
            port = int.from_bytes(recv_exact(sock, 2), "big")
            if cmd != 1 or not is_local(host):
                count("socks_refused")
                sock.sendall(b"\x05\x02\x00\x01\x00\x00\x00\x00\x00\x00")
                return
            try:
                upstream = socket.create_connection((LOCAL, port), timeout=10)
            except OSError:
                sock.sendall(b"\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00")
                return
            count("socks_connections")
            sock.sendall(b"\x05\x00\x00\x01" + socket.inet_aton(LOCAL) + port.to_bytes(2, "big"))
            sock.settimeout(None)
            relay(sock, upstream)
            upstream.close()
        except (OSError, ConnectionError, ValueError):
            return


class LocalTCPServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, handler):
        super().__init__((LOCAL, 0), handler)

    def handle_error(self, request, client_address):
        pass


# ---------------------------------------------------------------- set-up

def make_certificate(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256",
         "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def make_blackhole():
    """A listening socket whose accept queue is full: later SYNs are dropped."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind((LOCAL, 0))
    listener.listen(0)
    port = listener.getsockname()[1]
    fillers = []
    for _ in range(3):
        c = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        c.setblocking(False)
        try:
            c.connect((LOCAL, port))
        except (BlockingIOError, OSError):
            pass
        fillers.append(c)
    return listener, fillers, port


def closed_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind((LOCAL, 0))
    port = s.getsockname()[1]
    s.close()
    return port


def serve(server):
    t = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True)
    t.start()
    return t


def watch_stdin():
    for line in sys.stdin:
        if line.strip() == "stats":
            with counters_lock:
                snapshot = dict(counters)
            emit(snapshot)
    os._exit(0)


def main():
    global max_requests
    ap = argparse.ArgumentParser()
    ap.add_argument("--workdir", required=True, help="folder for the certificate")
    ap.add_argument("--max-seconds", type=float, default=180)
    ap.add_argument("--max-requests", type=int, default=1000)
    ap.add_argument("--proxy-user", default="proxyuser")
    ap.add_argument("--proxy-password", default="proxy pass")
    args = ap.parse_args()
    max_requests = args.max_requests

    cert, key = make_certificate(args.workdir)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(cert, key)

    http = LocalHTTPServer()
    https = LocalHTTPServer(ctx)
    proxy = LocalTCPServer(ProxyHandler)
    token = base64.b64encode(("%s:%s" % (args.proxy_user, args.proxy_password)).encode()).decode()
    proxy.expected_auth = "Basic " + token
    socks = LocalTCPServer(SocksHandler)
    socks.user, socks.password = args.proxy_user, args.proxy_password
    blackhole, fillers, blackhole_port = make_blackhole()

    for s in (http, https, proxy, socks):
        serve(s)

    emit({
        "http": http.server_address[1],
        "https": https.server_address[1],
        "proxy": proxy.server_address[1],
        "socks": socks.server_address[1],
        "blackhole": blackhole_port,
        "closed": closed_port(),
        "cert": cert,
        "proxy_user": args.proxy_user,
        "proxy_password": args.proxy_password,
    })

    threading.Thread(target=watch_stdin, daemon=True).start()
    time.sleep(args.max_seconds)
    print("testserver: time limit reached", file=sys.stderr, flush=True)
    os._exit(2)


if __name__ == "__main__":
    main()
