#!/usr/bin/python3
"""A real FTP/FTPS server for the FTP client's tests (pyftpdlib, 127.0.0.1 only).

Prints "PORT <n>" once it listens, then serves until stdin closes or it is killed.

  ftp_pyftpd.py --root DIR [--user U --password P] [--tls CERT KEY]
                [--tls-control-required] [--masquerade ADDRESS] [--no-epsv]
                [--no-append]
"""
import argparse
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class DataHandler(TLS_DTPHandler):
    # pyftpdlib 1.5.7 stops reading a data connection before the transfer has
    # begun, which stalls the TLS handshake of a download: keep reading while
    # the handshake or the TLS shutdown needs it.
    def readable(self):
        if self._ssl_accepting or self._ssl_want_read or self._ssl_closing:
            return True
        return super().readable()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="user")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--tls-control-required", action="store_true")
    parser.add_argument("--masquerade")
    parser.add_argument("--no-epsv", action="store_true")
    parser.add_argument("--no-append", action="store_true")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    perm = "elrdfmwMT" if args.no_append else "elradfmwMT"
    authorizer.add_user(args.user, args.password, args.root, perm=perm)
    authorizer.add_anonymous(args.root, perm="elr")

    if args.tls:
        class Handler(TLS_FTPHandler):
            pass
        Handler.certfile, Handler.keyfile = args.tls
        Handler.dtp_handler = DataHandler
        Handler.tls_control_required = args.tls_control_required
    else:
        class Handler(FTPHandler):
            pass
    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0  # refuse a wrong password at once
    Handler.permit_foreign_addresses = False
    if args.masquerade:
        Handler.masquerade_address = args.masquerade
    if args.no_epsv:
        Handler.proto_cmds = dict(Handler.proto_cmds)
        Handler.proto_cmds.pop("EPSV", None)

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        server.close_all()

    threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        server.serve_forever(timeout=0.2, blocking=True, handle_exit=True)
    except Exception:
        pass


if __name__ == "__main__":
    main()
