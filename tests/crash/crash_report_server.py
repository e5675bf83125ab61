#!/usr/bin/python3
"""A stand-in for the maker's crash-report server, over HTTPS on 127.0.0.1.

Usage: crash_report_server.py CERT KEY RECORD_FILE
Prints the port on the first line of standard output. Every POST is recorded
as one JSON line in RECORD_FILE: the path, the content type, the keys in the
order parse_qs gives them and the values. The first part of the path chooses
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
import json
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, HTTPServer

CERT, KEY, RECORD = sys.argv[1], sys.argv[2], sys.argv[3]
lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8")
        fields = urllib.parse.parse_qs(body, keep_blank_values=True, strict_parsing=True)
        with lock, open(RECORD, "a", encoding="utf-8") as f:
            f.write(json.dumps({"path": self.path,
                                "content_type": self.headers.get("Content-Type", ""),
                                "keys": list(fields.keys()),
                                "fields": fields}) + "\n")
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
            self.close_connection = True
            self.connection.shutdown(2)
        elif mode == "slow":
            time.sleep(2)
            self.answer(200, b"success")
        else:
            self.answer(404, b"no such mode")


class Server(socketserver.ThreadingMixIn, HTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that went away before the answer (Dismiss) is no error here.
        if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)):
            super().handle_error(request, client_address)


server = Server(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
