#!/usr/bin/python3
"""A stand-in for the maker's update server, over HTTPS on 127.0.0.1.

Usage: update_server.py CERT KEY RECORD_FILE ROOT (see tests/peers/https_peer.py).
Serves the files under ROOT and records nothing. The first part of a path may
choose another answer:
  /redirect/N/rest     302 to /redirect/N-1/rest, and /rest once N is 0
  /insecure/rest       302 to the same path over plain http
  /status/CODE/rest    the file with that status
  /stall/rest          reads the request and never answers
  /stallbody/rest      sends the headers and half the file, then nothing
  /endless/rest        200 without a length, then bytes for ever
  /declared/rest       200 declaring 600 MiB, then the file and nothing more
                       (a signature "rest.sig" is served as it is)
"""
import os
import ssl
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_peer  # noqa: E402

ROOT = https_peer.ARGS[0]


class Handler(https_peer.Handler):
    def head(self, status, length=None, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        if length is not None:
            self.send_header("Content-Length", str(length))
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Connection", "close")
        self.end_headers()

    def file(self, rest):
        path = os.path.join(ROOT, rest.lstrip("/"))
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def do_GET(self):
        parts = self.path.split("/")
        mode = parts[1] if len(parts) > 1 else ""
        if mode == "redirect":
            n = int(parts[2])
            rest = "/".join(parts[3:])
            target = "/" + rest if n == 0 else "/redirect/%d/%s" % (n - 1, rest)
            self.head(302, 0, [("Location", target)])
            return
        if mode == "insecure":
            host = self.headers.get("Host", "localhost")
            self.head(302, 0, [("Location", "http://%s/%s" % (host, "/".join(parts[2:])))])
            return
        if mode == "stall":
            time.sleep(60)
            return
        if mode == "endless":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = b"<?xml " + b"x" * 65530
            try:
                while True:
                    self.wfile.write(chunk)
            except (ConnectionError, ssl.SSLError):
                return
        status = 200
        rest = self.path
        if mode == "status":
            status = int(parts[2])
            rest = "/".join(parts[3:])
        elif mode in ("stallbody", "declared"):
            rest = "/".join(parts[2:])
            if rest.endswith(".sig"):
                mode = ""
        body = self.file(rest)
        if body is None:
            self.head(404, 9)
            self.wfile.write(b"not found")
            return
        if mode == "stallbody":
            self.head(200, len(body))
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            time.sleep(60)
            return
        if mode == "declared":
            self.head(200, 600 * 1024 * 1024)
            self.wfile.write(body)
            self.wfile.flush()
            time.sleep(60)
            return
        self.head(status, len(body))
        self.wfile.write(body)


https_peer.serve(Handler)
