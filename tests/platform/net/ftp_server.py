#!/usr/bin/env python3
"""A loopback FTP server for the upload tests.

Serves ROOT to one user on 127.0.0.1, on a free port that it prints on its
first line of output. With --cut-after N it drops the data connection of an
upload once N bytes have arrived and answers 426, as a broken line would.
Runs until it is ended by its process id.
"""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--cut-after", type=int, default=0)
    args = ap.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    class CuttingDTP(DTPHandler):
        def handle_read(self):
            super().handle_read()
            if args.cut_after and self.receive and self.tot_bytes_received >= args.cut_after:
                self.cmd_channel.respond("426 Connection closed; transfer aborted.")
                self.close()

        handle_read_event = handle_read

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    Handler.dtp_handler = CuttingDTP
    Handler.banner = "test server ready"
    Handler.permit_foreign_addresses = False
    Handler.auth_failed_timeout = 0

    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    sys.exit(main())
