#!/usr/bin/env python3
"""A loopback FTP server for the upload tests.

Serves ROOT to one user on 127.0.0.1, on a free port (or --port) that it
prints on its first line of output. The password comes hex-encoded (--password-hex), so the
test process never holds it as plain bytes. With --cut-after N it drops the
data connection of an upload once N bytes have arrived and answers 426, as a
broken line would. With --room N the server's disk takes N bytes of an
upload and then refuses the rest as a full disk does (the part written stays
behind). With --keep N the server stores only the first N bytes of an upload,
drops the rest unsaid and confirms the transfer (226). With --no-size it
answers SIZE as a server that does not know the command (502), and with
--size-answer REPLY with that reply line. With --tls-cert FILE it makes a certificate authority, whose
certificate it writes to FILE for the client to trust, and a certificate for
127.0.0.1 signed by it (kept in FILE.server), and offers explicit TLS (AUTH
TLS), which it then requires on the control and the data connections. Every command received is
written to standard error as "CMD <name>", and every data connection whose TLS
handshake completed as "DATA TLS". With --stall it goes silent, as a hung
server does, keeping every connection open: "connect" sends no greeting,
"greeting" answers no command after it, "login" none after the login,
"data" reads --stall-after bytes of an upload and then neither reads nor
answers, "connect-back" takes the address of an active data connection
(PORT, EPRT) but never connects to it, and after STOR's 150 answers nothing,
"dele" answers no DELE and nothing after it,
"rename-from" answers no RNFR and nothing after it, and "rename" carries out RNTO (the file takes its name) and answers nothing from then
on, and "quit" answers everything but QUIT; it writes "STALL <where>" to standard
error when it goes silent. A slow server: with --reply-delay S every reply (the
greeting's too) goes out S seconds after the server made it, in order, and with
--read-rate N the data of an upload is read at N bytes a second. With
--no-delete the user may not remove files (DELE is refused with 550). With
--size-denied SIZE is refused with "550 Permission denied." whether the file is
there or not, and with --list-denied so is NLST. With --nlst-folder a name
given to NLST is answered with the listing of its folder, with every name
("all") or without those beginning with a dot ("visible"), as a server that
hides them does, or without them but for "." and ".." ("visible-and-folders"). With --rnto-answer the server does not rename on RNTO and
answers "text:REPLY" with that reply line, "long:N" with one line of "2 " and N
characters, "cut" with "25" and the end of the connection, and "endless" with
characters and no line end for as long as the client reads them.
With --script FILE the server reads FILE (JSON, when it exists) at every
command: {"SIZE": {"mode": M, "text": T, "at": N}, ...} answers that command
as M says, T pushed as it stands (its line ends its own): "instead" pushes T
and carries out nothing, "before" pushes T and carries the command out,
"after" carries it out and pushes T straight after its final reply (STOR's
226, not its 150), so that both go out together, "split" carries it out and
sends its reply in two pieces (N bytes, the rest 50 ms later), "cut" pushes T
and ends the connection. Every command is written "CMD <name>" before it.
Runs until it is ended by its process id.
"""
import argparse
import datetime
import errno
import json
import ipaddress
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def make_certificates(ca_path, server_path):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    now = datetime.datetime.utcnow()

    def builder(subject, issuer, public_key):
        return (x509.CertificateBuilder()
                .subject_name(subject).issuer_name(issuer).public_key(public_key)
                .serial_number(x509.random_serial_number())
                .not_valid_before(now - datetime.timedelta(days=1))
                .not_valid_after(now + datetime.timedelta(days=2)))

    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca_name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Upload test authority")])
    ca = (builder(ca_name, ca_name, ca_key.public_key())
          .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
          .add_extension(x509.KeyUsage(digital_signature=False, content_commitment=False, key_encipherment=False,
                                       data_encipherment=False, key_agreement=False, key_cert_sign=True,
                                       crl_sign=True, encipher_only=False, decipher_only=False), critical=True)
          .sign(ca_key, hashes.SHA256()))

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    cert = (builder(name, ca_name, key.public_key())
            .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]),
                           critical=False)
            .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
            .sign(ca_key, hashes.SHA256()))

    with open(ca_path, "wb") as f:
        f.write(ca.public_bytes(serialization.Encoding.PEM))
    with open(server_path, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))


class FullDiskFile:
    """A file on a disk with room for so many bytes more."""

    def __init__(self, f, room):
        self._f = f
        self._room = room

    def write(self, data):
        if len(data) > self._room:
            self._f.write(data[:self._room])
            self._room = 0
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        self._room -= len(data)
        return self._f.write(data)

    def __getattr__(self, name):
        return getattr(self._f, name)


class ShortStoreFile:
    """A file that keeps only so many bytes of what is written to it and says
    nothing of the rest, as a server that loses part of an upload and still
    confirms it."""

    def __init__(self, f, keep):
        self._f = f
        self._keep = keep

    def write(self, data):
        kept = data[:max(self._keep, 0)]
        self._keep -= len(kept)
        if kept:
            self._f.write(kept)
        return len(data)

    def __getattr__(self, name):
        return getattr(self._f, name)


def tls_data_handler():
    from pyftpdlib.handlers import TLS_DTPHandler

    class HandshakingDTP(TLS_DTPHandler):
        # A client may start the data connection's TLS handshake as soon as it
        # connects, before it sends STOR. pyftpdlib 1.5.7 takes a data
        # connection that turns readable before a transfer was asked for as
        # closed by the client, and drops it in the middle of the handshake;
        # the handshake has to be let through.
        def readable(self):
            return self._ssl_accepting or super().readable()

        def handle_ssl_established(self):
            sys.stderr.write("DATA TLS\n")
            sys.stderr.flush()
            super().handle_ssl_established()

    return HandshakingDTP


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password-hex", required=True)
    ap.add_argument("--cut-after", type=int, default=0)
    ap.add_argument("--room", type=int, default=-1)
    ap.add_argument("--keep", type=int, default=-1)
    ap.add_argument("--tls-cert", default="")
    ap.add_argument("--no-size", action="store_true")
    ap.add_argument("--size-answer", default="")
    ap.add_argument("--stall", choices=["connect", "greeting", "login", "data", "connect-back", "dele", "rename-from", "rename", "quit"], default="")
    ap.add_argument("--stall-after", type=int, default=1000)
    ap.add_argument("--reply-delay", type=float, default=0.0)
    ap.add_argument("--read-rate", type=int, default=0)
    ap.add_argument("--no-delete", action="store_true")
    ap.add_argument("--size-denied", action="store_true")
    ap.add_argument("--list-denied", action="store_true")
    ap.add_argument("--nlst-folder", choices=["all", "visible", "visible-and-folders"], default="")
    ap.add_argument("--rnto-answer", default="")
    ap.add_argument("--script", default="")
    ap.add_argument("--port", type=int, default=0)
    args = ap.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, bytes.fromhex(args.password_hex).decode("utf-8"), args.root,
                        perm="elrafmwMT" if args.no_delete else "elradfmwMT")

    class CuttingDTP(DTPHandler):
        def handle_read(self):
            if args.room >= 0 and self.receive and self.file_obj is not None \
                    and not isinstance(self.file_obj, FullDiskFile):
                self.file_obj = FullDiskFile(self.file_obj, args.room)
            if args.keep >= 0 and self.receive and self.file_obj is not None \
                    and not isinstance(self.file_obj, ShortStoreFile):
                self.file_obj = ShortStoreFile(self.file_obj, args.keep)
            super().handle_read()
            if args.cut_after and self.receive and self.tot_bytes_received >= args.cut_after:
                self.cmd_channel.respond("426 Connection closed; transfer aborted.")
                self.close()

        handle_read_event = handle_read

    class SlowDTP(CuttingDTP):
        """Reads an upload at --read-rate bytes a second, a block at a time."""

        ac_in_buffer_size = 2000

        def handle_read(self):
            if not hasattr(self, "_started"):
                self._started = time.monotonic()
            super().handle_read()
            if self._closed or not self.receive:
                return
            due = self._started + self.tot_bytes_received / float(args.read_rate)
            wait = due - time.monotonic()
            if wait > 0:
                self.modify_ioloop_events(0)

                def resume():
                    if not self._closed:
                        self.modify_ioloop_events(self.ioloop.READ)

                self.ioloop.call_later(wait, resume, _errback=self.handle_error)

        handle_read_event = handle_read

    class StallingDTP(CuttingDTP):
        def handle_read(self):
            super().handle_read()
            if self.receive and self.tot_bytes_received >= args.stall_after:
                # Nothing more is read; the data connection stays open.
                self.modify_ioloop_events(0)
                sys.stderr.write("STALL data %d\n" % self.tot_bytes_received)
                sys.stderr.flush()

        handle_read_event = handle_read

    base, dtp = FTPHandler, StallingDTP if args.stall == "data" else SlowDTP if args.read_rate > 0 else CuttingDTP
    if args.tls_cert:
        from pyftpdlib.handlers import TLS_FTPHandler
        make_certificates(args.tls_cert, args.tls_cert + ".server")
        base, dtp = TLS_FTPHandler, tls_data_handler()

    class Handler(base):
        silent = False
        _next_reply = 0.0

        _scripted = None   # the script's entry for the command under way

        def respond(self, resp, logfun=None):
            if self.silent:
                return
            entry = self._scripted
            if entry and args.reply_delay <= 0:
                if entry.get("mode") == "split":
                    self._scripted = None
                    line = resp + "\r\n"
                    at = max(1, min(int(entry.get("at", 1)), len(line) - 1))
                    self.push(line[:at])
                    rest = line[at:]
                    self.ioloop.call_later(0.05, lambda: None if self._closed else self.push(rest),
                                           _errback=self.handle_error)
                    return
                if entry.get("mode") == "after" and resp[:1] in "2345":
                    self._scripted = None
                    self.push(resp + "\r\n" + entry.get("text", ""))
                    return
            send = super().respond if logfun is None else (lambda r: super(Handler, self).respond(r, logfun))
            if args.reply_delay <= 0:
                return send(resp)
            # Later than made, and in the order made.
            due = max(time.monotonic() + args.reply_delay, self._next_reply + 0.001)
            self._next_reply = due

            def late():
                if not self._closed and not self.silent:
                    send(resp)

            self.ioloop.call_later(due - time.monotonic(), late, _errback=self.handle_error)

        def handle(self):
            if args.stall == "connect":
                self.go_silent("connect")
                return
            super().handle()

        def ftp_NLST(self, path):
            if not args.nlst_folder:
                return super().ftp_NLST(path)
            folder = path if self.fs.isdir(path) else os.path.dirname(path)
            names = sorted(n for n in os.listdir(folder) if args.nlst_folder == "all" or not n.startswith("."))
            if args.nlst_folder == "visible-and-folders":
                names = [".", ".."] + names
            self.push_dtp_data("".join(n + "\r\n" for n in names).encode("utf8"), cmd="NLST")
            return path

        def answer_rnto(self):
            kind, _, value = args.rnto_answer.partition(":")
            if kind == "text":
                self.respond(value)
            elif kind == "long":
                self.push("2 " + "x" * int(value) + "\r\n")
            elif kind == "cut":
                self.push("25")
                self.close_when_done()
            elif kind == "endless":
                def more():
                    if not self._closed:
                        self.push("x" * 4096)
                        self.ioloop.call_later(0.01, more, _errback=self.handle_error)
                more()

        def _on_dtp_connection(self):
            # pyftpdlib 1.5.7 keeps the connector of an active data connection
            # after handing its socket to the data channel, and closes it again
            # at the end of the session (or at the next PORT or EPRT). That
            # takes the number of its file descriptor, long closed, off the
            # loop, and by then the number may be a newer connection's: a
            # client that logs in again while the end of its previous session
            # is still to be handled is never read again. The connector's work
            # is done here.
            self._dtp_connector = None
            super()._on_dtp_connection()

        def go_silent(self, where):
            self.silent = True
            sys.stderr.write("STALL %s\n" % where)
            sys.stderr.flush()

        def script_entry(self, cmd):
            if not args.script or not os.path.exists(args.script):
                return None
            with open(args.script, encoding="utf-8") as f:
                return json.load(f).get(cmd)

        def pre_process_command(self, line, cmd, arg):
            sys.stderr.write("CMD %s\n" % cmd)
            sys.stderr.flush()
            entry = self.script_entry(cmd)
            self._scripted = None
            if entry and not self.silent:
                mode = entry.get("mode")
                if mode in ("instead", "cut"):
                    self.push(entry.get("text", ""))
                    if mode == "cut":
                        self.close_when_done()
                    return
                if mode == "before":
                    self.push(entry.get("text", ""))
                if mode in ("after", "split"):
                    self._scripted = entry
            if not self.silent and (args.stall == "greeting" or (args.stall == "login" and self.authenticated)
                                    or (args.stall == "quit" and cmd == "QUIT")
                                    or (args.stall == "dele" and cmd == "DELE")
                                    or (args.stall == "rename-from" and cmd == "RNFR")):
                self.go_silent(cmd)
            if self.silent:
                return
            if args.stall == "connect-back" and cmd in ("PORT", "EPRT"):
                self.respond("200 Active data connection established.")
                return
            if args.stall == "connect-back" and cmd == "STOR":
                self.respond("150 File status okay. About to open data connection.")
                self.go_silent(cmd)
                return
            if args.stall == "rename" and cmd == "RNTO":
                # The file takes its name; the reply never comes.
                self.silent = True
                super().pre_process_command(line, cmd, arg)
                sys.stderr.write("STALL %s\n" % cmd)
                sys.stderr.flush()
                return
            if cmd == "RNTO" and args.rnto_answer:
                self.answer_rnto()
                return
            if cmd == "SIZE" and args.size_answer:
                self.respond(args.size_answer)
                return
            if cmd == "SIZE" and args.no_size:
                self.respond("502 Command not implemented.")
                return
            if (cmd == "SIZE" and args.size_denied) or (cmd == "NLST" and args.list_denied):
                self.respond("550 Permission denied.")
                return
            return super().pre_process_command(line, cmd, arg)

    if args.tls_cert:
        Handler.certfile = args.tls_cert + ".server"
        # Nothing goes in the clear once TLS is offered.
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    Handler.authorizer = authorizer
    Handler.dtp_handler = dtp
    Handler.banner = "test server ready"
    Handler.permit_foreign_addresses = False
    Handler.auth_failed_timeout = 0

    server = FTPServer(("127.0.0.1", args.port), Handler)
    print(server.address[1], flush=True)
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    sys.exit(main())
