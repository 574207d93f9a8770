#!/usr/bin/python3
"""A real SMTP server for the e-mail tests and benchmarks (aiosmtpd).

    smtp_server.py --out DIR [--tls-cert PEM --tls-key PEM [--implicit-tls]]
                   [--auth USER:PASSWORD [--auth-in-clear]] [--reply-delay-ms N]

Listens on 127.0.0.1 on a free port and prints "READY <port>" once it does.
With a certificate it offers STARTTLS (or, with --implicit-tls, speaks TLS
from the first byte). With --auth it requires a login, over TLS only unless
--auth-in-clear: then it offers AUTH in clear too, so a client that would
send its password in clear could. --reply-delay-ms makes every answer late,
a slow server.

Writes into DIR:
  commands.log     one line per command received (its name only), and
                   CONNECT for each connection
  message-N.json   the N-th message (from 1): envelope, whether it came over
                   TLS, the login, its headers, its text body and its
                   attachments, each saved decoded as attachment-N-<name>
  message-N.eml    the message as received
Runs until its standard input ends or it is killed.
"""

import argparse
import asyncio
import email
import email.policy
import json
import logging
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

COMMANDS = ("HELO", "EHLO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "RSET", "NOOP",
            "QUIT", "VRFY")


class Recorder:
    def __init__(self, out, reply_delay):
        self.out = out
        self.reply_delay = reply_delay
        self.count = 0

    def log(self, line):
        with open(os.path.join(self.out, "commands.log"), "a") as log:
            log.write(line + "\n")

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        number = self.count
        raw = envelope.original_content or envelope.content
        with open(os.path.join(self.out, f"message-{number}.eml"), "wb") as eml:
            eml.write(raw)
        message = email.message_from_bytes(raw, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        attachments = []
        for part in message.iter_attachments():
            name = part.get_filename() or "unnamed"
            path = os.path.join(self.out, f"attachment-{number}-{os.path.basename(name)}")
            with open(path, "wb") as saved:
                saved.write(part.get_payload(decode=True))
            attachments.append({"filename": name, "content_type": part.get_content_type(),
                                "file": path})
        login = None
        if session.authenticated and isinstance(session.auth_data, LoginPassword):
            login = session.auth_data.login.decode()
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": (session.ssl is not None
                    or server.transport.get_extra_info("ssl_object") is not None),
            "login": login,
            "headers": {name: str(value) for name, value in message.items()},
            "body": body.get_content() if body is not None else None,
            "attachments": attachments,
        }
        # The record appears whole or not at all: the tests poll for it.
        path = os.path.join(self.out, f"message-{number}.json")
        with open(path + ".part", "w") as out:
            json.dump(record, out)
        os.rename(path + ".part", path)
        return "250 Message accepted for delivery"


class RecordingSMTP(SMTP):
    def connection_made(self, transport):
        # Called once more when STARTTLS has switched the connection to TLS.
        if self._original_transport is None:
            self.event_handler.log("CONNECT")
        super().connection_made(transport)


def Recording(command):
    base = getattr(SMTP, "smtp_" + command)

    async def handler(self, arg):
        self.event_handler.log(command)
        if self.event_handler.reply_delay:
            await asyncio.sleep(self.event_handler.reply_delay)
        return await base(self, arg)

    return handler


for name in COMMANDS:
    setattr(RecordingSMTP, "smtp_" + name, Recording(name))


def Authenticator(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user
              and auth_data.password.decode() == password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)
    return check


async def Serve(args):
    tls = None
    if args.tls_cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.tls_cert, args.tls_key)
    options = {}
    if args.auth:
        user, password = args.auth.split(":", 1)
        options.update(auth_required=True, authenticator=Authenticator(user, password),
                       # aiosmtpd counts only STARTTLS as TLS; implicit TLS is too.
                       auth_require_tls=not (args.auth_in_clear or args.implicit_tls))
    recorder = Recorder(args.out, args.reply_delay_ms / 1000.0)
    loop = asyncio.get_running_loop()

    def Factory():
        return RecordingSMTP(recorder, hostname="smtp.test", loop=loop,
                             tls_context=None if args.implicit_tls else tls, **options)

    server = await loop.create_server(Factory, host="127.0.0.1", port=0,
                                      ssl=tls if args.implicit_tls else None)
    print(f"READY {server.sockets[0].getsockname()[1]}", flush=True)
    # The end of standard input (the test has ended, however it ended) ends
    # the server, so none is left behind.
    stopped = loop.create_future()

    def ReadInput():
        if not os.read(sys.stdin.fileno(), 4096) and not stopped.done():
            stopped.set_result(None)

    loop.add_reader(sys.stdin.fileno(), ReadInput)
    async with server:
        await stopped


def main():
    # aiosmtpd's own notes (a login in clear is offered on purpose here, its
    # deprecations) would only clutter the tests' output.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--auth")
    parser.add_argument("--auth-in-clear", action="store_true")
    parser.add_argument("--reply-delay-ms", type=int, default=0)
    args = parser.parse_args()
    try:
        asyncio.run(Serve(args))
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
