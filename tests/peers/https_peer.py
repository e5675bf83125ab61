"""The common part of the tests' HTTPS stand-ins on 127.0.0.1 (see HttpsPeer.h).

A stand-in script is run as `script CERT KEY RECORD_FILE ARGS...`; it defines a
handler class on `Handler` and calls `serve(Handler)`, which listens on a free
port of 127.0.0.1 with the certificate, prints the port on the first line of
standard output and serves until the test program ends (it holds our standard
input open). `Handler.record(entry)` appends one JSON line to RECORD_FILE.
"""
import json
import os
import socketserver
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, HTTPServer

CERT, KEY, RECORD = sys.argv[1:4]
ARGS = sys.argv[4:]
_record_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    content_type = "text/plain"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type=None):
        """A whole answer with its length; the connection closes after it."""
        self.send_response(status)
        self.send_header("Content-Type", content_type or self.content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def drop(self):
        """Closes the connection without an answer."""
        self.close_connection = True
        self.connection.shutdown(2)

    def record(self, entry):
        with _record_lock, open(RECORD, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")


class Server(socketserver.ThreadingMixIn, HTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that went away (cancelled, or refused the certificate) is no error here.
        if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)):
            super().handle_error(request, client_address)


def _watch_parent():
    sys.stdin.buffer.read()
    os._exit(0)


def serve(handler):
    threading.Thread(target=_watch_parent, daemon=True).start()
    server = Server(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(CERT, KEY)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()
