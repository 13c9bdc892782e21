#!/usr/bin/env python3
"""Self-test of the reference web service (run by CTest as websvc_selftest)."""
import hashlib
import http.client
import json
import os
import ssl
import subprocess
import sys
import tempfile
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import websvc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def multipart(fields):
    boundary = "----websvctest"
    body = b""
    for name, value in fields.items():
        body += ("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n" % (boundary, name)).encode()
        body += value.encode("utf-8") + b"\r\n"
    body += ("--%s--\r\n" % boundary).encode()
    return body, "multipart/form-data; boundary=" + boundary


class Client:
    def __init__(self, base, context=None):
        self.base, self.context = base, context

    def post_form(self, path, fields):
        body, ctype = multipart(fields)
        req = urllib.request.Request(self.base + path, data=body, headers={"Content-Type": ctype})
        with urllib.request.urlopen(req, context=self.context, timeout=10) as r:
            return json.loads(r.read())

    def post_json(self, path, value):
        req = urllib.request.Request(self.base + path, data=json.dumps(value).encode(),
                                     headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(req, context=self.context, timeout=10) as r:
            return json.loads(r.read())

    def get(self, path):
        with urllib.request.urlopen(self.base + path, context=self.context, timeout=10) as r:
            return r.status, r.headers.get("Content-Type"), r.read()

    def get_json(self, path):
        return json.loads(self.get(path)[2])


LOGIN = {"email": "u@example.com", "password": "secret1", "mac": "MAC_ADDRESS", "platform": "windows", "rand": "0"}


class ServiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = websvc.start()
        cls.client = Client(cls.server.base)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()

    def setUp(self):
        self.client.post_json("/_test/reset", {})

    def register(self):
        return self.client.post_form("/user/register", {k: LOGIN[k] for k in ("email", "password", "mac", "platform")})

    def test_register_login_userinfo(self):
        reply = self.register()
        self.assertEqual(reply["code"], 0)
        self.assertRegex(reply["sid"], "^[0-9a-f]{32}$")
        self.assertEqual(reply["user"]["email"], "u@example.com")
        self.assertEqual(self.register()["code"], websvc.ERR_EXISTS)
        login = self.client.post_form("/user/login", LOGIN)
        self.assertEqual(login["code"], 0)
        self.assertNotEqual(login["sid"], reply["sid"])
        info = self.client.get_json("/user/userinfo?Token=" + login["sid"])
        self.assertEqual(info["code"], 0)
        self.assertEqual(info["user"]["id"], reply["user"]["id"])
        self.assertNotIn("sid", info)

    def test_refusals(self):
        self.register()
        self.assertEqual(self.client.post_form("/user/login", dict(LOGIN, password="wrong1"))["code"],
                         websvc.ERR_CREDENTIALS)
        self.assertEqual(self.client.post_form("/user/login", dict(LOGIN, email="x@example.com"))["code"],
                         websvc.ERR_CREDENTIALS)
        self.assertEqual(self.client.get_json("/user/userinfo?Token=00")["code"], websvc.ERR_TOKEN)
        self.client.post_json("/_test/seed", {"users": [{"email": "b@example.com", "password": "secret1",
                                                          "blocked": True}]})
        self.assertEqual(self.client.post_form("/user/login", dict(LOGIN, email="b@example.com"))["code"],
                         websvc.ERR_BLOCKED)

    def test_expired_token_is_refused(self):
        sid = self.register()["sid"]
        self.client.post_json("/_test/expire", {})
        self.assertEqual(self.client.get_json("/user/userinfo?Token=" + sid)["code"], websvc.ERR_TOKEN)

    def test_log_keeps_no_password(self):
        self.register()
        self.client.post_form("/user/login", LOGIN)
        log = self.client.get_json("/_test/log")["requests"]
        self.assertEqual([r["path"] for r in log], ["/user/register", "/user/login"])
        self.assertEqual(log[1]["fields"]["rand"], "0")
        self.assertEqual(log[1]["fields"]["password"], hashlib.sha256(b"secret1").hexdigest())
        self.assertNotIn("secret1", json.dumps(log))

    def test_log_keeps_no_token(self):
        sid = self.register()["sid"]
        self.client.get_json("/user/userinfo?Token=" + sid)
        log = self.client.get_json("/_test/log")["requests"]
        # Compared without printing the token when it fails.
        self.assertFalse(sid in json.dumps(log), "the token is logged")
        self.assertTrue(log[1]["query"]["Token"] == hashlib.sha256(sid.encode()).hexdigest())

    def test_passwords_are_hashed(self):
        self.register()
        user = self.server.service.users["u@example.com"]
        self.assertNotIn("secret1", json.dumps(user))
        self.assertEqual(len(user["hash"]), 64)

    def test_avatar_is_png(self):
        reply = self.register()
        status, ctype, body = self.get_path(reply["user"]["avatar"])
        self.assertEqual(status, 200)
        self.assertEqual(ctype, "image/png")
        self.assertTrue(body.startswith(b"\x89PNG\r\n\x1a\n"))

    def get_path(self, url):
        return self.client.get(url[len(self.server.base):])

    def test_faults(self):
        self.register()
        self.client.post_json("/_test/fault", {"path": "/user/login", "mode": "code", "code": 1003,
                                               "message": "blocked", "count": 1})
        self.assertEqual(self.client.post_form("/user/login", LOGIN)["code"], 1003)
        self.assertEqual(self.client.post_form("/user/login", LOGIN)["code"], 0)  # count used up
        self.client.post_json("/_test/fault", {"path": "/user/login", "mode": "nonjson"})
        with self.assertRaises(ValueError):
            self.client.post_form("/user/login", LOGIN)
        self.client.post_json("/_test/fault", {"path": "/user/login", "mode": "500"})
        with self.assertRaises(urllib.error.HTTPError):
            self.client.post_form("/user/login", LOGIN)
        self.client.post_json("/_test/fault", {"path": "/user/login", "mode": "drop"})
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError, urllib.error.URLError)):
            self.client.post_form("/user/login", LOGIN)
        self.client.post_json("/_test/fault", {"path": "/user/login", "mode": "truncate"})
        with self.assertRaises(http.client.IncompleteRead):
            self.client.post_form("/user/login", LOGIN)
        self.client.post_json("/_test/fault", {"path": "/avatar/1.png", "mode": "flood", "bytes": 100000, "ms": 0,
                                               "count": 1})
        status, ctype, body = self.client.get("/avatar/1.png")
        self.assertEqual((status, ctype, len(body)), (200, "image/png", 100000))
        self.client.post_json("/_test/clear-faults", {})
        self.assertEqual(self.client.post_form("/user/login", LOGIN)["code"], 0)

    def test_root_answers_ok(self):
        self.assertEqual(self.client.get("/")[2], b"ok")

    def test_seeded_counts_and_abnormal_flag(self):
        self.client.post_json("/_test/seed", {"users": [
            {"email": "c@example.com", "password": "secret1", "counts": {"contacts": 3, "sentReview": 2}},
            {"email": "a@example.com", "password": "secret1", "abnormal": True}]})
        login = self.client.post_form("/user/login", dict(LOGIN, email="c@example.com"))
        self.assertEqual(login["count"], {"contacts": 3, "sentReview": 2, "receivedReview": 0})
        info = self.client.get_json("/user/userinfo?Token=" + login["sid"])
        self.assertEqual(info["count"]["contacts"], 3)
        refused = self.client.post_form("/user/login", dict(LOGIN, email="a@example.com"))
        self.assertEqual(refused["code"], websvc.ERR_BLOCKED)
        self.assertTrue(refused["message"])

    def post_share(self, text, picture):
        boundary = "----websvcshare"
        body = ("--%s\r\nContent-Disposition: form-data; name=\"text\"\r\n\r\n%s\r\n" % (boundary, text)).encode()
        body += ("--%s\r\nContent-Disposition: form-data; name=\"file\"; filename=\"p.png\"\r\n"
                 "Content-Type: application/octet-stream\r\n\r\n" % boundary).encode() + picture + b"\r\n"
        body += ("--%s--\r\n" % boundary).encode()
        req = urllib.request.Request(self.client.base + "/share/image", data=body,
                                     headers={"Content-Type": "multipart/form-data; boundary=" + boundary})
        with urllib.request.urlopen(req, timeout=10) as r:
            return json.loads(r.read())

    def test_update_offers_the_version_asked_with_until_one_is_seeded(self):
        query = "/software/checkNewerVersionForVantupV2?name=Vantplex&version=2.1.2.2&platform=windows&mac=MAC_ADDRESS"
        reply = self.client.get_json(query)
        self.assertEqual((reply["code"], reply["value"]["version"], reply["value"]["newerVersions"]), (0, "2.1.2.2", []))
        newer = [{"version": "2.2.0.0", "addTime": "2024-05-01 10:00:00", "updateLog": " fix "}]
        self.client.post_json("/_test/update-offer", {"version": "2.2.0.0", "message": "新版本", "newerVersions": newer})
        reply = self.client.get_json(query)
        self.assertEqual(reply["message"], "新版本")
        self.assertEqual(reply["value"]["version"], "2.2.0.0")
        self.assertEqual(reply["value"]["newerVersions"], newer)
        self.assertTrue(reply["value"]["pageURL"].startswith(self.client.base))
        log = self.client.get_json("/_test/log")["requests"]
        self.assertEqual(log[-1]["rawQuery"], "name=Vantplex&version=2.1.2.2&platform=windows&mac=MAC_ADDRESS")
        self.client.post_json("/_test/update-offer", {})
        self.assertEqual(self.client.get_json(query)["value"]["version"], "2.1.2.2")

    def test_feedback_takes_the_dialogs_fields_or_the_loggers_addition(self):
        self.assertEqual(self.client.post_form("/feedback/error", {"error": "e", "script": "s", "addition": "{}"})["code"], 0)
        self.assertEqual(self.client.post_form("/feedback/error", {"addition": "{}"})["code"], 0)
        self.assertEqual(self.client.post_form("/feedback/error", {"script": "s"})["code"], websvc.ERR_INPUT)
        log = self.client.get_json("/_test/log")["requests"]
        self.assertEqual(log[0]["fields"], {"error": "e", "script": "s", "addition": "{}"})

    def test_share_answers_addresses_on_its_own_base_and_serves_the_picture(self):
        picture = websvc.avatar_png(3, 8)
        reply = self.post_share("hello", picture)
        self.assertEqual(reply["code"], 0)
        self.assertEqual(sorted(reply["urls"]), sorted(websvc.SHARE_NETWORKS))
        for address in [reply["imageURL"], *reply["urls"].values()]:
            self.assertTrue(address.startswith(self.client.base + "/share/"), address)
        self.assertEqual(self.client.get(reply["imageURL"][len(self.client.base):])[2], picture)
        self.assertEqual(self.client.get(reply["urls"]["weibo"][len(self.client.base):])[0], 200)
        logged = self.client.get_json("/_test/log")["requests"][0]
        self.assertEqual(logged["fields"], {"text": "hello"})
        self.assertEqual(logged["files"]["file"], {"filename": "p.png", "size": len(picture),
                                                   "sha256": hashlib.sha256(picture).hexdigest()})
        self.assertEqual(self.post_share("x", b"not a picture")["code"], websvc.ERR_INPUT)

    def test_reply_fault_sends_the_given_object(self):
        self.client.post_json("/_test/fault", {"path": "/share/image", "mode": "reply", "count": 1,
                                               "reply": {"code": 0, "imageURL": ""}})
        self.assertEqual(self.post_share("t", websvc.avatar_png(1, 4)), {"code": 0, "imageURL": ""})
        self.assertEqual(self.post_share("t", websvc.avatar_png(1, 4))["code"], 0)

    def test_sync_list_per_account(self):
        first = {"ID": "p1", "Title": "我的 项目", "Key": "K1", "Published": True, "Version": "3",
                 "Platform": "MtMobile", "LatestVersionTime": 1704067200}
        second = {"ID": "p2", "Title": "Web", "Key": "", "Published": False, "Version": "1", "Platform": "MtWeb"}
        self.client.post_json("/_test/seed", {"users": [
            {"email": "c@example.com", "password": "secret1", "projects": [first, second]},
            {"email": "d@example.com", "password": "secret1"}]})
        own = self.client.post_form("/user/login", dict(LOGIN, email="c@example.com"))["sid"]
        other = self.client.post_form("/user/login", dict(LOGIN, email="d@example.com"))["sid"]
        listed = self.client.get_json("/sync/list?Token=" + own)
        self.assertEqual(listed["code"], 0)
        self.assertEqual(listed["projects"], [first, second])
        self.assertEqual(self.client.get_json("/sync/list?Token=" + other)["projects"], [])
        self.assertEqual(self.client.get_json("/sync/list?Token=nothing")["code"], websvc.ERR_TOKEN)
        self.client.post_json("/_test/expire", {"email": "c@example.com"})
        self.assertEqual(self.client.get_json("/sync/list?Token=" + own)["code"], websvc.ERR_TOKEN)

    def test_web_projects_packages_and_pictures(self):
        import io
        import zipfile
        demo = {"id": "web-1001", "name": "演示", "package": "demo"}
        self.client.post_json("/_test/seed", {"users": [
            {"email": "w@example.com", "password": "secret1", "webProjects": [demo]}]})
        sid = self.client.post_form("/user/login", dict(LOGIN, email="w@example.com"))["sid"]
        listed = self.client.get_json("/project/myProjects?Token=" + sid)
        self.assertEqual(listed["projects"], [{"id": "web-1001", "name": "演示"}])
        self.assertEqual(self.client.get_json("/project/myProjects?Token=x")["code"], websvc.ERR_TOKEN)
        package = self.client.get_json("/project/packageVX?Token=%s&projectId=web-1001" % sid)
        self.assertEqual(package["URL"], self.server.base + "/files/demo.zip")
        self.assertEqual(self.client.get_json("/project/packageVX?Token=%s&projectId=no" % sid)["code"],
                         websvc.ERR_INPUT)
        status, ctype, data = self.client.get("/files/demo.zip")
        self.assertEqual(self.client.get("/files/demo.zip")[2], data, "the same package, byte for byte")
        archive = zipfile.ZipFile(io.BytesIO(data))
        self.assertEqual({info.date_time for info in archive.infolist()}, {(1980, 1, 1, 0, 0, 0)})
        self.assertEqual(sorted(archive.namelist()),
                         ["IMG/home-1.png", "Main.vxk", "RUV/detail-2.vbx", "RUV/home-1.vbx"])
        home = archive.read("RUV/home-1.vbx").decode("utf-8")
        self.assertIn(websvc.web_escape(self.server.base) + "/img/photo.png", home)
        self.assertNotIn("@BASE@", home)
        self.assertTrue(archive.read("IMG/home-1.png").startswith(b"\x89PNG"))
        self.assertEqual(self.client.get("/files/nozip.zip")[2], b"This package is no ZIP archive.\n")
        for missing in ("/files/none.zip", "/files/..%2Fdemo.zip", "/files/demo"):
            with self.assertRaises(urllib.error.HTTPError):
                self.client.get(missing)
        status, ctype, data = self.client.get("/img/photo.png")
        self.assertEqual((status, ctype), (200, "image/png"))
        self.assertTrue(data.startswith(b"\x89PNG"))
    def test_sync_store_push_presync_pull_and_refusals(self):
        import io
        import zipfile
        svc = self.server.service
        client = self.client
        self.assertEqual(client.post_json("/_test/seed", {"users": [{"email": "s@example.com",
                                                                      "password": "secret1"}]})["code"], 0)
        token = client.post_form("/user/login", dict(LOGIN, email="s@example.com"))["sid"]
        md5 = lambda data: hashlib.md5(data).hexdigest().upper()  # noqa: E731

        def index_of(files):
            return json.dumps([{"name": n, "MD5": md5(d)} for n, d in files.items()])

        def patch_of(files):
            out = io.BytesIO()
            with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
                for n, d in files.items():
                    z.writestr(n, d)
            return out.getvalue()

        def push(files, diff):
            boundary = "----syncpush"
            body = b""
            for name, value in {"title": "T", "projectId": "P1", "diff": json.dumps(diff), "message": "m"}.items():
                body += ("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n"
                         % (boundary, name, value)).encode()
            body += ("--%s\r\nContent-Disposition: form-data; name=\"patch\"; filename=\"p.zip\"\r\n"
                     "Content-Type: application/zip\r\n\r\n" % boundary).encode() + patch_of(files) + b"\r\n"
            body += ("--%s--\r\n" % boundary).encode()
            req = urllib.request.Request(self.server.base + "/sync/push?Token=" + token, data=body,
                                         headers={"Content-Type": "multipart/form-data; boundary=" + boundary})
            with urllib.request.urlopen(req, timeout=10) as r:
                return json.loads(r.read())

        def presync(files):
            return client.post_form("/sync/preSync?Token=" + token,
                                    {"title": "T", "projectId": "P1", "index": index_of(files)})

        v1 = {"a.xml": b"one", "b.xml": b"two"}
        first = presync(v1)
        self.assertIsNone(first["pull"])
        self.assertEqual([e["name"] for e in first["push"]["index"]["added"]], ["a.xml", "b.xml"])
        self.assertEqual(push(v1, first["push"])["code"], 0)
        self.assertEqual(push(v1, first["push"])["code"], websvc.ERR_SYNC_STALE)
        same = presync(v1)
        self.assertIsNone(same["push"])
        self.assertIsNone(same["pull"])
        v2 = {"a.xml": b"ONE", "c.xml": b"three"}
        second = presync(v2)
        self.assertEqual([e["name"] for e in second["push"]["index"]["updated"]], ["a.xml"])
        self.assertEqual([e["name"] for e in second["push"]["index"]["removed"]], ["b.xml"])
        self.assertEqual(push({"a.xml": b"ONE"}, second["push"])["code"], websvc.ERR_SYNC_CHECK)
        self.assertEqual(push({"a.xml": b"ONE", "c.xml": b"three"}, second["push"])["code"], 0)
        # The older copy: the cloud is newer, nothing to push from an unchanged base.
        behind = presync(v1)
        self.assertIsNotNone(behind["pull"])
        self.assertIsNone(behind["push"])
        pulled = client.post_form("/sync/pull?Token=" + token,
                                  {"title": "T", "projectId": "P1", "diff": json.dumps(behind["pull"])})
        self.assertEqual(pulled["code"], 0)
        archive = zipfile.ZipFile(io.BytesIO(client.get(pulled["URL"][len(self.server.base):])[2]))
        self.assertEqual(sorted(archive.namelist()), ["a.xml", "c.xml"])
        self.assertEqual([e["name"] for e in behind["pull"]["index"]["removed"]], ["b.xml"])
        with svc.lock:
            self.assertEqual(svc.sync["s@example.com"]["P1"]["versions"][-1]["index"],
                             {n: md5(d) for n, d in v2.items()})
        published = client.get_json("/sync/publish?Token=%s&ID=P1" % token)
        self.assertTrue(published["Key"] and published["URL"].endswith("/view/" + published["Key"]))
        listed = client.get_json("/sync/list?Token=" + token)["projects"]
        self.assertEqual([(p["ID"], p["Published"]) for p in listed], [("P1", True)])
        self.assertEqual(client.get_json("/sync/delete?Token=%s&ID=P1" % token)["code"], 0)
        self.assertEqual(client.get_json("/sync/delete?Token=%s&ID=P1" % token)["code"], websvc.ERR_SYNC_UNKNOWN)
    # ---- sync: what the store reads from a pushed project, and conflicts from the times

    def sync_session(self, address):
        self.client.post_json("/_test/seed", {"users": [{"email": address, "password": "secret1"}]})
        return self.client.post_form("/user/login", dict(LOGIN, email=address))["sid"]

    def sync_push(self, token, project_id, files, diff):
        import io
        import zipfile
        out = io.BytesIO()
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
            for name in diff["index"]["added"] + diff["index"]["updated"]:
                z.writestr(name["name"], files[name["name"]])
        boundary = "----syncpush2"
        body = b""
        for name, value in {"title": "T", "projectId": project_id, "diff": json.dumps(diff)}.items():
            body += ("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n"
                     % (boundary, name, value)).encode()
        body += ("--%s\r\nContent-Disposition: form-data; name=\"patch\"; filename=\"p.zip\"\r\n\r\n"
                 % boundary).encode() + out.getvalue() + ("\r\n--%s--\r\n" % boundary).encode()
        req = urllib.request.Request(self.server.base + "/sync/push?Token=" + token, data=body,
                                     headers={"Content-Type": "multipart/form-data; boundary=" + boundary})
        with urllib.request.urlopen(req, timeout=10) as r:
            return json.loads(r.read())

    def sync_presync(self, token, project_id, files, times=None, synced=None):
        md5 = lambda data: hashlib.md5(data).hexdigest().upper()  # noqa: E731
        fields = {"title": "T", "projectId": project_id,
                  "index": json.dumps([{"name": n, "MD5": md5(d)} for n, d in files.items()])}
        if times:
            fields["updateTime"], fields["currentTime"] = str(times[0]), str(times[1])
        if synced is not None:
            fields["synced"] = synced
        return self.client.post_form("/sync/preSync?Token=" + token, fields)

    def test_sync_counts_pages_and_reads_the_platform_from_the_project_index(self):
        token = self.sync_session("p@example.com")
        main = ('\ufeff<?xml version="1.0" encoding="utf-8"?><project name="T" ID="P">'
                '<params><projectParam platform="%s"/></params><modules><page name="a" ID="1"/>'
                '<module name="m" ID="2"><page name="b" ID="3"/><module name="n" ID="4"><page name="c" ID="5"/>'
                '</module></module></modules><masters><master name="M" ID="6"/></masters></project>')
        rows = [("MtDesktop", main % "MtDesktop", 3), ("MtWeb", main % "MtWeb", 3),
                ("MtMobile", "<not xml", 0), ("MtMobile", main % "MtNothing", 3)]
        for number, (platform, index, pages) in enumerate(rows):
            with self.subTest(platform=platform, index=index[:12]):
                project_id = "P%d" % number
                files = {"Main.vxk": index.encode("utf-8"), "RUV/1.vbx": b"<page/>", "Master/6.vbx": b"<m/>"}
                first = self.sync_presync(token, project_id, files)
                self.assertEqual(self.sync_push(token, project_id, files, first["push"])["code"], 0)
                again = self.sync_presync(token, project_id, files)
                self.assertEqual(again["latestVersionPageCount"], pages)
                listed = {p["ID"]: p for p in self.client.get_json("/sync/list?Token=" + token)["projects"]}
                self.assertEqual(listed[project_id]["Platform"], platform)

    def test_sync_a_copy_saved_before_the_clouds_latest_version_is_a_conflict(self):
        import time as clock
        token = self.sync_session("c@example.com")
        now = int(clock.time())
        theirs = {"Main.vxk": b"<project/>", "RUV/1.vbx": b"their edit"}
        first = self.sync_presync(token, "C", theirs)
        self.assertEqual(self.sync_push(token, "C", theirs, first["push"])["code"], 0)
        mine = {"Main.vxk": b"<project/>", "RUV/1.vbx": b"my edit"}
        # (update time, client clock): saved an hour before the cloud's version, on a client
        # clock two hours behind, and saved after it.
        rows = [((now - 3600, now), True), ((now - 3600 - 7200, now - 7200), True),
                ((now + 60, now), False), ((now + 60 - 7200, now - 7200), False), (None, False)]
        for times, conflict in rows:
            with self.subTest(times=times):
                reply = self.sync_presync(token, "C", mine, times)
                self.assertIsNotNone(reply["push"])
                self.assertEqual(reply["pull"] is not None, conflict)
                if conflict:
                    self.assertEqual([e["name"] for e in reply["pull"]["index"]["updated"]], ["RUV/1.vbx"])
        # An unchanged copy saved before the cloud's version is no conflict: nothing to send.
        same = self.sync_presync(token, "C", theirs, (now - 3600, now))
        self.assertIsNone(same["push"])
        self.assertIsNone(same["pull"])

    def test_sync_a_copy_that_never_synced_with_other_pages_is_a_conflict_whenever_it_was_saved(self):
        import time as clock
        token = self.sync_session("n@example.com")
        now = int(clock.time())
        theirs = {"Main.vxk": b"<project/>", "RUV/1.vbx": b"their edit", "img/a.png": b"a"}
        first = self.sync_presync(token, "N", theirs)
        self.assertEqual(self.sync_push(token, "N", theirs, first["push"])["code"], 0)
        later = (now + 30, now)
        mine = dict(theirs, **{"RUV/1.vbx": b"my edit"})
        renamed = dict(theirs, **{"Main.vxk": b"<project name='mine'/>"})
        picture = dict(theirs, **{"img/b.png": b"b"})
        # (the copy, "synced", push sent, pull sent)
        rows = [(mine, "0", True, True), (renamed, "0", True, True), (mine, "1", True, False),
                (mine, None, True, False), (picture, "0", True, False), (theirs, "0", False, False)]
        for files, synced, pushed, pulled in rows:
            with self.subTest(files=sorted(files.items()), synced=synced):
                reply = self.sync_presync(token, "N", files, later, synced)
                self.assertEqual(reply["push"] is not None, pushed)
                self.assertEqual(reply["pull"] is not None, pulled)
                if pushed and pulled:
                    changed = [e["name"] for e in reply["pull"]["index"]["updated"]]
                    self.assertEqual(changed, [n for n in files if files[n] != theirs[n]])
                    self.assertEqual(reply["push"]["index"]["updated"], reply["pull"]["index"]["updated"])

    def test_skill_list_stock_seeded_and_reset(self):
        stock = self.client.get_json("/skill/list")
        self.assertEqual(stock["code"], 0)
        self.assertEqual(len(stock["skills"]), len(websvc.STOCK_SKILLS))
        self.assertTrue(all(s["link"].startswith(self.client.base + "/skill/single/") for s in stock["skills"]))
        seeded = [{"title": "一", "link": "https://example.com/1"}, {"title": "二", "link": "file:///etc/passwd"}]
        self.client.post_json("/_test/skills", {"skills": seeded})
        self.assertEqual(self.client.get_json("/skill/list")["skills"], seeded)
        self.client.post_json("/_test/reset", {})
        self.assertEqual(len(self.client.get_json("/skill/list")["skills"]), len(websvc.STOCK_SKILLS))

    def test_unknown_path(self):
        with self.assertRaises(urllib.error.HTTPError) as caught:
            self.client.get("/nothing")
        self.assertEqual(caught.exception.code, 404)


class ProcessTest(unittest.TestCase):
    def run_service(self, *args):
        proc = subprocess.Popen([sys.executable, os.path.join(HERE, "websvc.py"), *args],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(proc.stderr.close)
        self.addCleanup(proc.stdout.close)
        self.addCleanup(proc.wait, 10)
        self.addCleanup(proc.stdin.close)
        ready = json.loads(proc.stdout.readline())
        return proc, ready

    def test_ready_line_state_seed_and_end_on_input_close(self):
        with tempfile.TemporaryDirectory() as folder:
            state = os.path.join(folder, "state.json")
            proc, ready = self.run_service("--state", state, "--seed", os.path.join(HERE, "demo_seed.json"))
            self.assertEqual(ready["base"], "http://127.0.0.1:%d" % ready["port"])
            client = Client(ready["base"])
            self.assertEqual(client.post_form("/user/login", dict(LOGIN, email="demo@example.com",
                                                                  password="demo123"))["code"], 0)
            proc.stdin.close()
            self.assertEqual(proc.wait(10), 0)
            with open(state, encoding="utf-8") as f:
                self.assertIn("demo@example.com", f.read())
            # The state survives a restart.
            proc, ready = self.run_service("--state", state)
            client = Client(ready["base"])
            self.assertEqual(client.post_form("/user/login", dict(LOGIN, email="demo@example.com",
                                                                  password="demo123"))["code"], 0)

    def test_tls_and_request_limit(self):
        with tempfile.TemporaryDirectory() as folder:
            proc, ready = self.run_service("--tls", "--workdir", folder, "--max-requests", "2")
            self.assertTrue(ready["base"].startswith("https://127.0.0.1:"))
            context = ssl.create_default_context(cafile=ready["cert"])
            client = Client(ready["base"], context)
            self.assertEqual(client.get_json("/user/userinfo?Token=x")["code"], websvc.ERR_TOKEN)
            with self.assertRaises(urllib.error.URLError):
                Client(ready["base"], ssl.create_default_context()).get("/user/userinfo?Token=x")
            client.get("/avatar/1.png")
            with self.assertRaises(Exception):
                client.get("/avatar/1.png")
            self.assertEqual(proc.wait(10), 3)


if __name__ == "__main__":
    unittest.main()
