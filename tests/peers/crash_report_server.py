#!/usr/bin/python3
"""A stand-in for the maker's crash-report server, over HTTPS on 127.0.0.1.

Usage: crash_report_server.py CERT KEY RECORD_FILE (see tests/peers/https_peer.py).
Every POST is recorded as one JSON line in RECORD_FILE: the path, the content
type, the keys in the order parse_qs gives them and the values. The first part of the path chooses
the answer:
  /success/...       200 "success"
  /caps/...          200 "  SUCCESS\\n"
  /unsuccessful/...  200 "unsuccessful"
  /error500/...      500 "success"
  /garbage/...       200, 2000 bytes that are no text at all
  /stall/...         reads the request and never answers
  /drop/...          reads the request and closes the connection
  /slow/...          answers "success" after two seconds
"""
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import https_peer  # noqa: E402


class Handler(https_peer.Handler):
    content_type = "text/html"

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8")
        fields = urllib.parse.parse_qs(body, keep_blank_values=True, strict_parsing=True)
        self.record({"path": self.path,
                     "content_type": self.headers.get("Content-Type", ""),
                     "keys": list(fields.keys()),
                     "fields": fields})
        mode = self.path.strip("/").split("/")[0]
        if mode == "success":
            self.answer(200, b"success")
        elif mode == "caps":
            self.answer(200, b"  SUCCESS\n")
        elif mode == "unsuccessful":
            self.answer(200, b"unsuccessful")
        elif mode == "error500":
            self.answer(500, b"success")
        elif mode == "garbage":
            self.answer(200, bytes((i * 151 + 7) % 256 for i in range(2000)))
        elif mode == "stall":
            time.sleep(60)
        elif mode == "drop":
            self.drop()
        elif mode == "slow":
            time.sleep(2)
            self.answer(200, b"success")
        else:
            self.answer(404, b"no such mode")


https_peer.serve(Handler)
