#!/usr/bin/env python3
"""A promotional server for tests, on 127.0.0.1 at free ports, in a process of its own.

    scenario_server.py [--tls CERT KEY] [--lifetime SECONDS]

Writes "PORT TLSPORT" (TLSPORT 0 without --tls) on its first line of standard output, then one line
"GET PATH" for every request it answers, and serves until its standard input ends or its lifetime
(300 s) is over. With --tls, the second port speaks https with the given certificate.

A path is a row of scenario steps, then what is asked for:

    hops/N/...         answers 302 to the same path with N-1 hops left (an absolute address)
    relhops/N/...      the same with a relative Location
    to/ADDRESS/...     answers 302 to ADDRESS (percent-encoded), whatever follows
    status/CODE/...    answers CODE with no body (a short text for codes that may carry one)
    empty/...          answers 200 with no body
    picture/WxH/...    pictures are PNGs of W x H pixels, of one colour
    claims/WxH/...     pictures are a 1 x 1 PNG whose header claims W x H
    link/TEXT/...      link texts are TEXT (percent-encoded)
    longlink/...       link texts are a long store link in large letters, in long HTML
    drive/K.txt        a link text: "https://play.google.com/store/apps/details?id=org.tunetoy.demoK"
    drive/K.jpg        a picture (a PNG, whatever the name says), 120 x 80 by default

Only the standard library is used.
"""

import argparse
import http.server
import ssl
import struct
import sys
import threading
import urllib.parse
import zlib

_pictures = {}
_pictures_lock = threading.Lock()
_print_lock = threading.Lock()


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, colour=(40, 120, 220)):
    """A PNG of one colour; large ones compress to a few kilobytes."""
    key = (width, height, colour)
    with _pictures_lock:
        if key in _pictures:
            return _pictures[key]
    row = b"\x00" + bytes(colour) * width
    compressor = zlib.compressobj(9)
    data = b"".join(compressor.compress(row) for _ in range(height)) + compressor.flush()
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    out = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", data) + _chunk(b"IEND", b"")
    with _pictures_lock:
        _pictures[key] = out
    return out


def png_claiming(width, height):
    """A valid 1 x 1 PNG whose header then says width x height (a decompression bomb's first bytes)."""
    real = png(1, 1)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    start = 8 + len(_chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)))
    return real[:8] + _chunk(b"IHDR", ihdr) + real[start:]


def long_link():
    """A store link, 1,562 characters long, in letters of 160 pixels, and 10 KB of markup beside."""
    word = "https://play.google.com/store/apps/details?id=org.tunetoy.demo" + "W" * 1500
    return ('<p style="font-size:160px"><b>' + word + "</b></p><!-- " + "x" * 10000 + " -->").encode()


def size_of(text):
    w, _, h = text.partition("x")
    return int(w), int(h)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # connections stay open between answers, as real servers keep them

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass

    def answer(self, status, body=b"", content_type="text/plain; charset=utf-8", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if status not in (204, 304) and not 100 <= status < 200:
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body and status not in (204, 304):
            self.wfile.write(body)

    def do_GET(self):  # noqa: N802 - the base class's name
        with _print_lock:
            print("GET " + self.path, flush=True)
        steps = self.path.split("?")[0].strip("/").split("/")
        picture = None
        link = None
        i = 0
        while i < len(steps):
            step = steps[i]
            arg = steps[i + 1] if i + 1 < len(steps) else ""
            rest = "/".join(steps[i + 2:])
            if step in ("hops", "relhops"):
                left = int(arg)
                if left > 0:
                    target = "/" + "/".join(steps[:i] + [step, str(left - 1)] + steps[i + 2:])
                    if step == "hops":
                        scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
                        target = "%s://127.0.0.1:%d%s" % (scheme, self.server.server_port, target)
                    else:
                        target = "../" * len(steps[i + 2:]) + str(left - 1) + "/" + rest
                    return self.answer(302, b"moved", headers=[("Location", target)])
            elif step == "to":
                return self.answer(302, b"moved", headers=[("Location", urllib.parse.unquote(arg))])
            elif step == "status":
                code = int(arg)
                return self.answer(code, b"" if code in (204, 304) else b"status " + arg.encode())
            elif step == "empty":
                return self.answer(200, b"")
            elif step == "picture":
                picture = png(*size_of(arg))
            elif step == "claims":
                picture = png_claiming(*size_of(arg))
            elif step == "link":
                link = urllib.parse.unquote(arg).encode()
            elif step == "longlink":
                link = long_link()
                i -= 1  # takes no argument
            elif step == "drive" and arg.endswith(".txt"):
                k = arg[:-4]
                text = link if link is not None else (
                    "https://play.google.com/store/apps/details?id=org.tunetoy.demo" + k).encode()
                return self.answer(200, text, "text/html; charset=utf-8")
            elif step == "drive" and (arg.endswith(".jpg") or arg.endswith(".png")):
                k = int(arg[:-4]) if arg[:-4].isdigit() else 0
                body = picture if picture is not None else png(120, 80, (60 * k % 256, 160, 90))
                return self.answer(200, body, "image/png")
            else:
                break
            i += 2
        return self.answer(404, b"not found")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that goes before its answer is written (a download given up) is no fault.
        if not isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)):
            super().handle_error(request, client_address)


def serve(server):
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    return thread


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--lifetime", type=float, default=300)
    args = parser.parse_args()

    plain = Server(("127.0.0.1", 0), Handler)
    servers = [plain]
    tls_port = 0
    if args.tls:
        secure = Server(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        servers.append(secure)
        tls_port = secure.server_port
    for s in servers:
        serve(s)
    print("%d %d" % (plain.server_port, tls_port), flush=True)

    # Until the test closes our input (or goes away), or the lifetime is over.
    done = threading.Event()

    def wait_for_input():
        sys.stdin.read()
        done.set()

    threading.Thread(target=wait_for_input, daemon=True).start()
    done.wait(args.lifetime)
    for s in servers:
        s.shutdown()


if __name__ == "__main__":
    main()
