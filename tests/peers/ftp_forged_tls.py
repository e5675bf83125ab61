#!/usr/bin/python3
"""An FTPS control connection for the FTP client's tests (127.0.0.1 only) that
puts plain-text replies in front of the TLS hand-over, as a party on the path
could, and notes every command it receives.

  ftp_forged_tls.py CERT KEY MODE

MODE
  honest       "234" to "AUTH TLS", then the handshake and a normal login.
  pair         "234" and a forged "200" in one write, then the handshake.
  split        "234", a pause, a forged "200", then the handshake.
  before-auth  the greeting comes with a forged "234" and "200" behind it.

Prints "PORT <n>" once it listens and serves one connection. Each command is
printed as "CLEAR <line>" (before TLS) or "TLS <line>"; "EARLY <line>" marks a
command that arrived before the reply to the one before it had been sent;
"HANDSHAKE-FAILED" and "CLOSED" say how the connection ended.
"""
import select
import socket
import ssl
import sys
import time

REPLIES = {
    b"PBSZ": b"200 PBSZ=0\r\n",
    b"PROT": b"200 Protection set to Private\r\n",
    b"USER": b"331 Password please\r\n",
    b"PASS": b"230 Logged in\r\n",
    b"PWD": b'257 "/" is the current directory\r\n',
    b"QUIT": b"221 Bye\r\n",
}


def say(text):
    print(text, flush=True)


class Lines:
    def __init__(self, conn):
        self.conn = conn
        self.buf = b""

    def read(self):
        while b"\r\n" not in self.buf:
            data = self.conn.recv(4096)
            if not data:
                return None
            self.buf += data
        line, self.buf = self.buf.split(b"\r\n", 1)
        return line

    def more_waiting(self):
        # Gives the client time to send ahead, then looks without blocking.
        time.sleep(0.15)
        pending = isinstance(self.conn, ssl.SSLSocket) and self.conn.pending() > 0
        if pending or select.select([self.conn], [], [], 0)[0]:
            self.conn.setblocking(False)
            try:
                self.buf += self.conn.recv(4096)
            except (BlockingIOError, ssl.SSLWantReadError):
                pass
            finally:
                self.conn.setblocking(True)
        return bool(self.buf)


def main():
    cert, key, mode = sys.argv[1:4]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    say("PORT %d" % server.getsockname()[1])
    conn, _ = server.accept()
    conn.settimeout(120)  # the hang guard: a busy machine may keep the client from its next line
    greeting = b"220 Ready\r\n"
    if mode == "before-auth":
        greeting += b"234 Proceed\r\n200 PBSZ=0\r\n"
    conn.sendall(greeting)
    lines = Lines(conn)
    line = lines.read()
    if line is None:
        say("CLOSED")
        return
    say("CLEAR " + line.decode("latin-1"))
    if mode == "pair":
        conn.sendall(b"234 Proceed\r\n200 PBSZ=0\r\n")
    elif mode == "split":
        conn.sendall(b"234 Proceed\r\n")
        time.sleep(0.1)
        conn.sendall(b"200 PBSZ=0\r\n")
    elif mode == "honest":
        conn.sendall(b"234 Proceed\r\n")
    try:
        tls = context.wrap_socket(conn, server_side=True)
    except (ssl.SSLError, OSError):
        say("HANDSHAKE-FAILED")
        # Whatever the client still sends in the clear is noted too.
        try:
            conn.settimeout(1)
            rest = conn.recv(65536)
            for piece in rest.split(b"\r\n"):
                if piece and all(32 <= b < 127 for b in piece):
                    say("CLEAR " + piece.decode("latin-1"))
        except OSError:
            pass
        return
    lines = Lines(tls)
    while True:
        line = lines.read()
        if line is None:
            say("CLOSED")
            return
        say("TLS " + line.decode("latin-1"))
        if lines.more_waiting():
            say("EARLY " + lines.buf.split(b"\r\n")[0].decode("latin-1"))
        word = line.split(b" ")[0].upper()
        tls.sendall(REPLIES.get(word, b"502 Not implemented\r\n"))
        if word == b"QUIT":
            return


if __name__ == "__main__":
    main()
