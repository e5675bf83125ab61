#!/usr/bin/python3
"""A stand-in for the traffic service, over HTTPS on 127.0.0.1.

Usage: traffic_peer.py CERT KEY RECORD_FILE FIXTURES (see tests/peers/https_peer.py).
Every request is recorded as one JSON line in RECORD_FILE: method, path with
query, headers and body. The first part of the path is the mode; the rest is
the service's path.

Sign-in (POST /MODE/accounts/ClientLogin), by mode:
  401, 403          refused (403 with "Error=BadAuthentication")
  400               "Error=CaptchaRequired"
  500               a server error
  noauth            200 without an Auth line
  stall             reads the request and never answers
  drop              reads the request and closes the connection
  redirect          302 to another address
  anything else     200 with SID, LSID and Auth=TOKEN-1 lines
Feeds (GET /MODE/analytics/feeds/...) need "Authorization: GoogleLogin
auth=TOKEN-1" (else 401), then, by mode:
  malformed, bomb   the fixture malformed.xml / entity-bomb.xml
  huge              a well-formed answer of 9 MiB
  feed400, feed500  "Error=InvalidParameter" with 400 / a 500
  feedstall         never answers
  anything else     accounts-<mode>.xml when there is one, else accounts.xml,
                    or visits-<id>.xml for ids=ga:<id>
                    (404 when there is no such file)
"""
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_peer  # noqa: E402

FIXTURES = https_peer.ARGS[0]
TOKEN = "TOKEN-1"


class Handler(https_peer.Handler):
    def record_request(self, body):
        self.record({"method": self.command, "path": self.path,
                     "headers": dict(self.headers.items()),
                     "body": body.decode("utf-8", "replace")})

    def split(self):
        parts = self.path.split("/", 2)
        mode = parts[1] if len(parts) > 1 else ""
        rest = "/" + parts[2] if len(parts) > 2 else "/"
        return mode, rest

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.record_request(body)
        mode, rest = self.split()
        if not rest.startswith("/accounts/ClientLogin"):
            return self.answer(404, b"no such page")
        if mode == "401":
            self.answer(401, b"Error=Unauthorized\n")
        elif mode == "403":
            self.answer(403, b"Error=BadAuthentication\n")
        elif mode == "400":
            self.answer(400, b"Url=https://localhost/captcha\nError=CaptchaRequired\n")
        elif mode == "500":
            self.answer(500, b"Auth=NOT-A-TOKEN\n")
        elif mode == "noauth":
            self.answer(200, b"SID=s\nLSID=l\n")
        elif mode == "stall":
            time.sleep(60)
        elif mode == "drop":
            self.drop()
        elif mode == "redirect":
            self.send_response(302)
            self.send_header("Location", "https://localhost:1/elsewhere")
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.answer(200, ("SID=s\nLSID=l\nAuth=%s\n" % TOKEN).encode())

    def do_GET(self):
        self.record_request(b"")
        mode, rest = self.split()
        if self.headers.get("Authorization", "") != "GoogleLogin auth=" + TOKEN:
            return self.answer(401, b"Token invalid")
        url = urllib.parse.urlsplit(rest)
        if mode in ("malformed", "bomb"):
            name = "malformed.xml" if mode == "malformed" else "entity-bomb.xml"
            with open(os.path.join(FIXTURES, name), "rb") as f:
                return self.answer(200, f.read(), "application/atom+xml")
        if mode == "huge":
            entry = (b'<entry><dxp:dimension name="ga:keyword" value="k"/>'
                     b'<dxp:metric name="ga:visits" value="1"/></entry>\n')
            body = (b'<feed xmlns="http://www.w3.org/2005/Atom" '
                    b'xmlns:dxp="http://schemas.google.com/analytics/2009">\n'
                    + entry * (9 * 1024 * 1024 // len(entry) + 1) + b"</feed>\n")
            return self.answer(200, body, "application/atom+xml")
        if mode == "feed400":
            return self.answer(400, b"Error=InvalidParameter\n")
        if mode == "feed500":
            return self.answer(500, b"oops")
        if mode == "feedstall":
            time.sleep(60)
            return
        if url.path == "/analytics/feeds/accounts/default":
            # A mode with an answer of its own: accounts-MODE.xml.
            own = "accounts-%s.xml" % os.path.basename(mode)
            name = own if os.path.exists(os.path.join(FIXTURES, own)) else "accounts.xml"
        elif url.path == "/analytics/feeds/data":
            ids = urllib.parse.parse_qs(url.query).get("ids", [""])[0]
            name = "visits-%s.xml" % ids.split(":")[-1]
        else:
            return self.answer(404, b"no such page")
        path = os.path.join(FIXTURES, os.path.basename(name))
        if not os.path.exists(path):
            return self.answer(404, b"no such profile")
        with open(path, "rb") as f:
            self.answer(200, f.read(), "application/atom+xml")


https_peer.serve(Handler)
