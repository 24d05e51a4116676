#!/usr/bin/env python3
"""The monkey: a seeded random tester of `tunetoy --drive`.

It plays with the app as a child (and a bad network) would: taps, press-move-release strokes,
drags, the pointer leaving and coming back, Back and Menu, ticks of 1 to 30 frames, adverts that
load, fail and are closed, and a promotional server on 127.0.0.1 that sometimes fails. It restarts
the app whenever the app quits. After every event it checks:

  - the app is alive, answered within the time-out, and wrote no sanitizer report;
  - every command answered ok, except those the monkey knows may be refused;
  - at most one banner exists;
  - when the root does not play, it rests on a screen of the app (a known scene and frame);
  - after `net wait` with the server up, no download is in flight;
  - nothing leaves the app without the grown-up's gate: every address opened (`openUrl`) came in
    the events right after a tap that finished the digits the gate's instruction named, as the
    monkey reads its words, and a digit the gate counts is one the monkey tapped.

It reports how often the gate opened and how often a random tapper passed it.

It records the screens it reached, by language, and steers with the navigation buttons (by their
instance names) towards screens that random play has not reached. It stops at the first fault,
printing the seed and the index of the failing event, and saves the run so that it can be
replayed exactly (--replay FILE).

Exit status: 0 when the run ends with no fault (and, with --require-coverage, every screen
reached), 1 on a fault, 2 on bad arguments.
"""
import argparse
import collections
import datetime
import http.server
import json
import os
import random
import select
import signal
import socketserver
import struct
import subprocess
import sys
import threading
import time
import zlib

ANSWER_TIMEOUT = 10.0  # seconds: no answer in this time is a hang
StepsToGiveUp = 160    # steering steps towards one screen before the monkey says it found no way: the
                       # longest road (the last scratch-off page, eight turns from the section menu) is
                       # broken off by random play between its steps, which may take it back to the menu
STAGE_W, STAGE_H = 800, 480

# The screens of the app: scene -> the frames the root rests on there.
SECTION_FRAMES = {
    3: range(2, 13), 4: range(2, 13), 5: range(2, 13), 6: range(5, 13), 7: range(3, 13), 8: range(2, 13),
}
RESTING = {(1, 3), (2, 2)} | {(s, f) for s, frames in SECTION_FRAMES.items() for f in frames}
LANGUAGES = {1: "ar", 2: "en", 3: "fr"}
LANGUAGE_BUTTONS = {1: "langAr", 2: "langEn", 3: "langFr"}
EVENT_KINDS = {"sound", "stopAll", "log", "openUrl", "quit", "ad", "download"}
# The numbers 1 to 9 as the gate's instruction writes them, by language (Arabic after "on").
NUMBER_WORDS = {
    1: ["واحد", "اثنين", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة"],
    2: ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"],
    3: ["un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"],
}
GATE = "grownUpGate"
# Root children whose buttons are not named `a`: a tap by name picks one of them.
CONTROLS = {"tape": ["rec", "play"], "shelf": ["song_twinkle", "song_mary_lamb", "song_old_macdonald", "listen/a"]}


def read_instruction(text, lang):
    """The digits the gate's instruction names, in its order, read word by word."""
    words = text.replace("،", " ").replace(",", " ").split()
    return [NUMBER_WORDS[lang].index(w) + 1 for w in words if w in NUMBER_WORDS[lang]]


def key_of(target):
    """The digit of the gate key a target path names (grownUpGate/key7), or None."""
    if target and target.startswith(GATE + "/key"):
        rest = target[len(GATE) + 4:].split("/")[0]
        if rest.isdigit():
            return int(rest)
    return None


def screens_to_cover():
    """Every screen that coverage must include: the start screen and, in each language, the main
    menu and every page of every section."""
    out = [(0, 1, 3)]
    for lang in LANGUAGES:
        out.append((lang, 2, 2))
        for scene, frames in SECTION_FRAMES.items():
            out += [(lang, scene, f) for f in frames]
    return out


def screen_list(keys):
    """Screens in short: "ar Scene 6 frames 6-12; en Scene 3 frame 2"."""
    groups = collections.OrderedDict()
    for lang, scene, frame in sorted(keys):
        groups.setdefault((lang, scene), []).append(frame)
    parts = []
    for (lang, scene), frames in groups.items():
        runs, start = [], frames[0]
        for a, b in zip(frames, frames[1:] + [None]):
            if b != a + 1:
                runs.append(f"{start}" if start == a else f"{start}-{a}")
                start = b
        word = "frame" if len(frames) == 1 else "frames"
        parts.append(f"{LANGUAGES.get(lang, 'start')} Scene {scene} {word} {', '.join(runs)}")
    return "; ".join(parts)


class Fault(Exception):
    """A breach found by the monkey."""


# ---- the promotional server --------------------------------------------------------------------

def png_bytes(w, h, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgb) * w
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * h)) + chunk(b"IEND", b""))


class PromoServer:
    """Serves /drive/4..6.txt and .jpg on 127.0.0.1. Each request's fate is drawn from the seed and
    the request's number: mostly a good answer, sometimes 404 or 500, a slow answer, a body cut
    short, garbage for a picture or a length far past the cap. While down, it drops every
    connection at once."""

    def __init__(self, seed):
        self.seed = seed
        self.up = True
        self.count = 0
        self.lock = threading.Lock()
        self.pictures = [png_bytes(120, 80, c) for c in ((250, 180, 20), (40, 160, 230), (230, 60, 90))]
        monkey = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                monkey.answer(self)

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True
            allow_reuse_address = True

            def handle_error(self, request, client_address):
                pass  # a connection the app gave up

        self.httpd = Server(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def base(self):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}"

    def probe(self):
        """Whether the server answers a request of the monkey's own within 2 s."""
        import urllib.request
        try:
            with urllib.request.urlopen(self.base + "/probe", timeout=2) as r:
                return f"status {r.status}"
        except urllib.error.HTTPError as e:
            return f"status {e.code}"
        except OSError as e:
            return f"no ({e})"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def answer(self, h):
        with self.lock:
            n = self.count
            self.count += 1
            up = self.up
        try:
            if not up:
                h.close_connection = True
                h.connection.shutdown(2)
                return
            rng = random.Random(f"{self.seed}/{n}")
            fate = rng.choices(["ok", "404", "500", "slow", "cut", "garbage", "huge"],
                               [60, 8, 8, 10, 5, 5, 4])[0]
            path = h.path
            if not path.startswith("/drive/") or path[7:] not in ("4.txt", "5.txt", "6.txt", "4.jpg", "5.jpg", "6.jpg"):
                fate = "404"
            k = int(path[7]) - 4 if fate != "404" else 0
            if path.endswith(".txt"):
                body = rng.choice([b'<a href="https://example.org/app">https://example.org/app</a>',
                                   b"https://example.org/app%d" % k, b"javascript:alert(1)",
                                   b"<b>\xff\xfe</b> " + bytes(rng.randrange(256) for _ in range(40))])
                kind = "text/plain; charset=utf-8"
            else:
                body = self.pictures[k]
                kind = "image/png"
            if fate == "garbage":
                body = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 3000)))
            if fate in ("404", "500"):
                h.send_response(int(fate))
                h.send_header("Content-Length", "0")
                h.end_headers()
                return
            h.send_response(200)
            h.send_header("Content-Type", kind)
            h.send_header("Content-Length", str(50 * 1024 * 1024 if fate == "huge" else len(body)))
            h.end_headers()
            if fate == "huge":
                h.wfile.write(body[:100])
                h.close_connection = True
                return
            if fate == "cut":
                h.wfile.write(body[: len(body) // 2])
                h.close_connection = True
                return
            if fate == "slow":
                step = max(1, len(body) // 4)
                for i in range(0, len(body), step):
                    h.wfile.write(body[i:i + step])
                    h.wfile.flush()
                    time.sleep(0.05)
                return
            h.wfile.write(body)
        except OSError:
            pass  # the app gave up the download: its connection is gone


# ---- the app -----------------------------------------------------------------------------------

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "ERROR: UndefinedBehaviorSanitizer", "AddressSanitizer:DEADLYSIGNAL")


class App:
    """One run of `tunetoy --drive`: a command in, one JSON answer out, within the time-out."""
    timeout = ANSWER_TIMEOUT

    def __init__(self, binary, server_base):
        self.proc = subprocess.Popen(
            [binary, "--drive", "--promo-server=" + server_base, "--link-hosts=example.org"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, bufsize=0,
            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        self.buffer = b""
        self.err_tail = collections.deque(maxlen=60)
        self.sanitizer = []
        self.err_thread = threading.Thread(target=self.read_errors, daemon=True)
        self.err_thread.start()

    def read_errors(self):
        for raw in self.proc.stderr:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            self.err_tail.append(line)
            if any(m in line for m in SANITIZER_MARKS):
                self.sanitizer.append(line)

    def send(self, command):
        try:
            self.proc.stdin.write(command.encode() + b"\n")
        except OSError:
            raise Fault(f"the app is gone (exit {self.proc.poll()}) before '{command}'")
        deadline = time.monotonic() + self.timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Fault(f"hang: no answer to '{command}' in {self.timeout:g} s")
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if not ready:
                continue
            data = os.read(self.proc.stdout.fileno(), 65536)
            if not data:
                code = self.proc.wait(timeout=5)
                raise Fault(f"crash: the app ended (exit {code}{signal_name(code)}) on '{command}'")
            self.buffer += data
        line, self.buffer = self.buffer.split(b"\n", 1)
        try:
            return json.loads(line)
        except ValueError:
            raise Fault(f"answer to '{command}' is not JSON: {line[:200]!r}")

    def close(self):
        """Ends the run as end of input does; its exit status must be 0."""
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            code = self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Fault("hang: the app did not end at the end of its input")
        self.err_thread.join(timeout=10)
        if self.sanitizer:
            raise Fault("sanitizer report: " + self.sanitizer[0])
        if code != 0:
            raise Fault(f"the app ended with exit {code}{signal_name(code)}")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def resident_bytes(self):
        try:
            with open(f"/proc/{self.proc.pid}/statm") as f:
                return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
        except OSError:
            return 0


def signal_name(code):
    if code is not None and code < 0:
        try:
            return ", " + signal.Signals(-code).name
        except ValueError:
            pass
    return ""


# ---- the monkey --------------------------------------------------------------------------------

class Monkey:
    def __init__(self, args):
        self.args = args
        self.seed = args.seed
        self.rng = random.Random(self.seed)
        self.server = PromoServer(self.seed)
        self.app = None
        self.state = None
        self.names = []         # named children of the root, as last seen
        self.names_at = None    # the screen they were seen on
        self.covered = {}       # screen -> index of the first event that reached it
        self.record = None      # the file every event is written to, for a replay
        self.event = 0
        self.restarts = 0
        self.commands = 0
        self.recent = collections.deque(maxlen=25)
        self.started = time.monotonic()
        self.app_events = 0     # events since the current app run started
        self.rss_log = []       # (event, resident bytes, events of this run)
        self.covered_all_at = None
        self.steer_tries = collections.Counter()
        self.given_up = set()   # screens the steering found no button to
        self.zones, self.zones_at = [], None
        # The grown-up's gate as the monkey reads it.
        self.gate_open = False
        self.gate_asked = []      # the digits its instruction names now
        self.gate_progress = 0    # right digits the monkey has tapped in a row
        self.gate_entered = 0     # right digits the gate says it has
        self.opens_due = 0        # addresses that the digits just tapped may open
        self.gates_opened = 0
        self.gates_passed = 0
        self.gate_taps = 0

    # -- running commands

    def send(self, command, may_fail=()):
        """Sends one command; an ok:false answer is a fault unless its error contains one of
        may_fail (a refusal the monkey caused on purpose)."""
        answer = self.app.send(command)
        self.commands += 1
        self.recent.append(f"{self.event}: {command} -> {json.dumps(answer)[:160]}")
        if self.args.verbose:
            print(self.recent[-1], flush=True)
        if not answer.get("ok"):
            error = answer.get("error", "")
            if not any(m in error for m in may_fail):
                raise Fault(f"'{command}' answered ok:false: {error}")
        if self.app.sanitizer:
            raise Fault("sanitizer report: " + self.app.sanitizer[0])
        return answer

    def start_app(self):
        self.app = App(self.args.app, self.server.base)
        self.app_events = 0
        self.state = self.send("state")
        self.names_at = None
        self.zones_at = None

    def restart(self):
        self.check_events(self.send("events", ("the app has quit",)))
        self.gate_open = False
        if self.args.no_quit:
            print("monkey: the app quit although quitting is left out, after: " + " | ".join(list(self.recent)[-4:]),
                  flush=True)
        self.app.close()
        self.restarts += 1
        self.start_app()

    # -- events

    def point(self):
        return self.rng.uniform(0, STAGE_W), self.rng.uniform(0, STAGE_H)

    def screen(self):
        s = self.state
        scene = s.get("scene") or ""
        return (int(scene.split()[-1]) if scene else 0, s.get("frame", 0))

    def named(self):
        if self.names_at != (self.screen(), self.state.get("absFrame")):
            self.names = self.send("get .")["children"]
            self.names_at = (self.screen(), self.state.get("absFrame"))
        return self.names

    def quit_zones(self):
        """Stage rectangles of the buttons that quit the app on this screen (the start screen's exit
        button, the exit panel's Yes), for --no-quit."""
        key = (self.screen(), self.state.get("absFrame"))
        if self.zones_at != key:
            self.zones, self.zones_at = [], key
            if "exit_btns2" in self.named():
                self.zones.append(self.send("get exit_btns2")["bounds"])
        zones = list(self.zones)
        if "ExitClipe" in self.named():  # the panel shows and hides on the same screen
            zones.append(self.send("get ExitClipe/button_yes", ("nothing matches",)).get("bounds", [0, 0, 0, 0]))
        return zones

    def quits(self, cmds):
        """True when, with --no-quit, the event could make the app quit."""
        if not self.args.no_quit:
            return False
        for command, _ in cmds:
            words = command.split()
            if command == "key back" and not self.state.get("keyHandler"):
                return True  # nothing handles Back yet: it leaves the app
            if words[0] in ("tap", "drag") and ("exit_btns2" in words[1] or "ExitClipe" in words[1]):
                return True
            if words[0] in ("tap", "press", "release") and len(words) == 3:
                x, y = float(words[1]), float(words[2])
                for bx, by, bw, bh in self.quit_zones():
                    if bx - 2 <= x <= bx + bw + 2 and by - 2 <= y <= by + bh + 2:
                        return True
        return False

    def random_event(self):
        """One random event, as a list of (command, may_fail). While the gate shows no drag is made:
        its press, which the driver does not report, could click a key unseen."""
        for _ in range(20):
            cmds = self.any_event()
            if self.gate_open and cmds[0][0].startswith("drag "):
                continue
            if not self.quits(cmds):
                return cmds
        return [("tick 1", ())]

    def any_event(self):
        r = self.rng
        kinds = ["tap", "tapName", "stroke", "drag", "leave", "enter", "back", "menu", "tick",
                 "deliver", "fail", "close", "netwait", "server", "events"]
        weights = [18, 22, 8, 4, 2, 2, 5, 2, 16, 3, 2, 2, 1.5, 0.7, 1]
        for kind, w in self.args.weights.items():
            weights[kinds.index(kind)] = w
        kind = r.choices(kinds, weights)[0]
        fmt = lambda p: f"{p[0]:.1f} {p[1]:.1f}"
        if kind == "tap":
            return [("tap " + fmt(self.point()), ())]
        if kind == "tapName":
            names = self.named()
            if not names:
                return [("tap " + fmt(self.point()), ())]
            name = r.choice(names)
            if name in CONTROLS:
                name += "/" + r.choice(CONTROLS[name])
            elif r.random() < 0.5:
                name += "/a"
            return [("tap " + name, ("nothing matches",))]
        if kind == "stroke":
            p = self.point()
            cmds = [("press " + fmt(p), ())]
            for _ in range(r.randrange(1, 7)):
                p = (min(STAGE_W, max(0, p[0] + r.uniform(-90, 90))), min(STAGE_H, max(0, p[1] + r.uniform(-60, 60))))
                cmds.append(("move " + fmt(p), ()))
            cmds.append(("release " + fmt(p), ()))
            return cmds
        if kind == "drag":
            names = self.named()
            if not names:
                return [("tick 1", ())]
            return [(f"drag {r.choice(names)} {fmt(self.point())} {r.randrange(1, 12)}", ("nothing matches",))]
        if kind == "leave":
            return [("leave", ())]
        if kind == "enter":
            return [("enter " + fmt(self.point()), ())]
        if kind == "back":
            return [("key back", ())]
        if kind == "menu":
            return [("key menu", ())]
        if kind == "tick":
            return [(f"tick {r.randrange(1, 31)}", ())]
        if kind == "deliver":
            return [("ads deliver", ())]
        if kind == "fail":
            return [("ads fail", ())]
        if kind == "close":
            return [("ads close", ("no interstitial is showing",))]
        if kind == "netwait":
            return [("net wait 4000", ())]
        if kind == "events":
            return [("events", ())]
        return [("server " + ("down" if self.server.up else "up"), ())]

    def steer_event(self):
        """One step towards the first screen not yet reached, by the app's own buttons."""
        missing = [k for k in screens_to_cover() if k not in self.covered and k not in self.given_up]
        if not missing:
            return None
        target = missing[0]
        self.steer_tries[target] += 1
        if self.steer_tries[target] > StepsToGiveUp:
            # The buttons did not lead there: said at the end, and random play may still get there.
            self.given_up.add(target)
            return None
        lang, scene, frame = target
        s = self.state
        here_scene, here_frame = self.screen()
        here_lang = s["fields"].get("FrameLang", 0)
        if s["interstitial"]["showing"]:
            return [("ads close", ("no interstitial is showing",))]
        if self.gate_open:
            return [(f"tap {GATE}/btnClose", ("nothing matches",))]
        if s["playing"]:
            return [("tick 12", ())]
        if "ExitClipe" in self.named() and self.send("get ExitClipe")["visible"]:
            return [("tap ExitClipe/button_No", ("nothing matches",))]
        if here_scene == 1:
            return [(f"tap {LANGUAGE_BUTTONS[lang or 2]}", ("nothing matches",)), ("tick 8", ())]
        if here_scene == 2:
            if here_lang != lang or scene == 1:
                return [("tap corners/backToStart", ("nothing matches",)), ("tick 8", ())]
            if scene == 2:
                return [("tick 1", ())]
            return [(f"tap act/section{scene - 2}", ("nothing matches",)), ("tick 8", ())]
        # In a section.
        if here_scene != scene or here_lang != lang or scene == 2 or scene == 1:
            return [("key back", ()), ("tick 8", ())]
        if scene == 6:
            button = "NEX" if here_frame < frame else "REV"
            return [(f"tap {button}", ("nothing matches",)), ("tick 4", ())]
        if scene == 7 or here_frame == 2:
            row = "row" if scene == 7 else "menu"
            return [(f"tap {row}/page{frame}", ("nothing matches",)), ("tick 4", ())]
        # On a page: its back button leads to the section's menu.
        if frame == 2 or "back" in self.named():
            return [("tap back", ("nothing matches",)), ("tick 4", ())]
        return [("key back", ()), ("tick 8", ())]

    # -- checks

    def check(self, last_commands):
        s = self.send("state")
        self.state = s
        if s["banner"].get("count", 0) > 1:
            raise Fault(f"{s['banner']['count']} banners exist")
        scene, frame = self.screen()
        if not s["playing"] and not s["quit"]:
            if (scene, frame) not in RESTING:
                raise Fault(f"the root rests on Scene {scene} frame {frame}, no screen of the app")
            key = (0 if scene == 1 else s["fields"].get("FrameLang", 0), scene, frame)
            if key not in self.covered:
                self.covered[key] = self.event
                if self.covered_all_at is None and all(k in self.covered for k in screens_to_cover()):
                    self.covered_all_at = self.event
        self.check_gate(last_commands)
        for command, answer in last_commands:
            if command == "events":
                self.check_events(answer)
            if command.startswith("net wait") and self.server.up and answer.get("pending", 0) != 0:
                # What is stuck: the server's side, and whether the downloads end at all.
                served = self.server.count
                later = self.send("net wait 9000").get("pending")
                probe = self.server.probe()
                raise Fault(f"{answer['pending']} downloads still in flight after '{command}' with the server up "
                            f"(the server had taken {served} requests, {self.server.count} after 9 s more, "
                            f"{threading.active_count() - 2} of its connections open, it answers the monkey: {probe}; "
                            f"still in flight then: {later})")

    def check_events(self, answer):
        """Every event is of a known kind, and every address opened is one that the right digits
        let out."""
        for e in answer.get("events", []):
            if e.get("t") not in EVENT_KINDS:
                raise Fault(f"an event of no known kind: {json.dumps(e)[:200]}")
            if e.get("t") == "openUrl":
                if self.opens_due == 0:
                    raise Fault(f"{e.get('url')} opened, and not right after the digits the grown-up's gate asked for")
                self.opens_due -= 1

    def clicked_keys(self, last_commands):
        """The gate keys that the event's taps and strokes clicked (press and release on the key)."""
        keys, pressed = [], None
        for command, answer in last_commands:
            word = command.split()[0]
            if word == "tap":
                d = key_of(answer.get("target"))
                if d:
                    keys.append(d)
            elif word == "press":
                pressed = answer.get("target")
            elif word == "release":
                d = key_of(answer.get("target"))
                if d and answer.get("target") == pressed:
                    keys.append(d)
                pressed = None
        return keys

    def read_gate(self):
        """Whether the gate shows; when it does, its digits as its instruction names them and the
        right digits it counts."""
        if GATE not in self.named():
            return False
        g = self.send(f"get {GATE}", ("nothing matches",))
        if not g.get("visible"):
            return False
        lang = self.state["fields"].get("FrameLang", 0) or 2  # before a language: the English line
        text = self.send(f"get {GATE}/say{lang}", ("nothing matches",)).get("text") or ""
        self.gate_asked = read_instruction(text, lang)
        if len(self.gate_asked) != 3:
            raise Fault(f"the gate's instruction {text!r} does not name three numbers")
        self.gate_entered = g.get("fields", {}).get("entered", 0)
        return True

    def check_gate(self, last_commands):
        """Follows the gate through the event: the digits the monkey clicked against the digits the
        instruction named before it; after the last right one, the address must open at once."""
        was_open, asked = self.gate_open, list(self.gate_asked)
        passed = False
        if was_open:
            for d in self.clicked_keys(last_commands):
                self.gate_taps += 1
                if d == asked[self.gate_progress]:
                    self.gate_progress += 1
                    if self.gate_progress == 3:
                        passed = True
                        break
                else:
                    self.gate_progress = 0
                    break  # new numbers
        self.gate_open = self.read_gate()
        if not self.gate_open:
            self.gate_progress = 0
        elif not was_open:
            self.gates_opened += 1
            self.gate_progress = 0
        if self.gate_open and self.gate_entered != self.gate_progress:
            raise Fault(f"the gate counts {self.gate_entered} right digits, the monkey tapped {self.gate_progress}")
        if passed:
            self.gates_passed += 1
            self.opens_due += 1
            before = self.opens_due
            self.check_events(self.send("events"))
            if self.opens_due == before and not self.state["quit"]:
                raise Fault("the right digits of the grown-up's gate opened nothing")
            self.opens_due = 0  # what they let out has gone out (a quit lets out nothing)

    # -- one event

    def run_event(self, cmds):
        answers = []
        for command, may_fail in cmds:
            if command.startswith("server "):
                self.server.up = command == "server up"
                self.recent.append(f"{self.event}: {command}")
                continue
            # Once a command of the event has made the app quit, the rest are refused; the check
            # below sees the quit.
            later = ("the app has quit",) if answers else ()
            answers.append((command, self.send(command, tuple(may_fail) + later)))
        self.check(answers)
        self.app_events += 1
        if self.state["quit"]:
            self.restart()

    def gate_event(self):
        """A tap that opens the grown-up's gate where the screen has a way to (the start screen's and
        the main menu's shopping bags); while the gate shows, a tap anywhere on the stage."""
        if self.gate_open:
            return [("tap " + " ".join(f"{v:.1f}" for v in self.point()), ())]
        scene, frame = self.screen()
        if self.state["playing"] or self.state["quit"]:
            return None
        if (scene, frame) == (1, 3):
            return [("tap p1_Button", ("nothing matches",))]
        if (scene, frame) == (2, 2) and not (self.send("get ExitClipe", ("nothing matches",)).get("visible")):
            return [("tap @SymbolSFA_109/p1_Button", ("nothing matches",))]
        return None

    def generate(self):
        if self.args.gate_focus and self.rng.random() < self.args.gate_focus:
            cmds = self.gate_event()
            if cmds:
                return cmds
        steering = self.args.steer and self.covered_all_at is None and self.rng.random() < self.args.steer
        cmds = self.steer_event() if steering else None
        return cmds or self.random_event()

    def report(self):
        rss = self.app.resident_bytes() if self.app else 0
        self.rss_log.append((self.event, rss, self.app_events))
        total = len(screens_to_cover())
        got = sum(1 for k in screens_to_cover() if k in self.covered)
        print(f"monkey: event {self.event:>8}  resident {rss / 1e6:7.1f} MB  (this app run: {self.app_events} events)"
              f"  screens {got}/{total}  restarts {self.restarts}  {time.monotonic() - self.started:7.1f} s", flush=True)

    def run(self):
        replay = self.args.replay_events
        total = len(replay) if replay is not None else self.args.events
        print(f"monkey: seed {self.seed}, {total} events, app {self.args.app}", flush=True)
        self.record_path = self.args.save or f"monkey-run-{self.seed}.jsonl"
        if replay is None:
            self.record = open(self.record_path, "w")
            self.record.write(json.dumps({"seed": self.seed}) + "\n")
        try:
            self.start_app()
            for self.event in range(total):
                if replay is not None:
                    entry = replay[self.event]
                    cmds = [(c, tuple(m)) for c, m in entry["cmds"]]
                else:
                    cmds = self.generate()
                    self.record.write(json.dumps({"i": self.event, "cmds": [[c, list(m)] for c, m in cmds]}) + "\n")
                self.run_event(cmds)
                if self.args.report_every and (self.event + 1) % self.args.report_every == 0:
                    self.event += 1
                    self.report()
                    self.event -= 1
            self.event = total
            self.check_events(self.send("events", ("the app has quit",)))
            self.app.close()
        except Fault as fault:
            self.fail(fault)
            return 1
        except BaseException:
            if self.app:
                self.app.kill()
            raise
        finally:
            self.server.close()
            if self.record:
                self.record.close()
        return self.finish()

    def report_growth(self):
        """The resident set from the first report after the last first visit of a screen, within the
        same run of the app, to the end."""
        last_new = max(self.covered.values()) if self.covered else 0
        end_event, end_rss, end_age = self.rss_log[-1]
        run_start = end_event - end_age
        base = next(((e, r) for e, r, _ in self.rss_log if e >= last_new and e >= run_start), None)
        if base is None or base[0] == end_event:
            print("monkey: resident growth: too few reports after the last first visit of a screen")
            return
        growth = (end_rss - base[1]) / base[1] * 100
        print(f"monkey: resident growth after every screen had been visited (event {last_new}): "
              f"{base[1] / 1e6:.1f} MB at event {base[0]} -> {end_rss / 1e6:.1f} MB at event {end_event}: {growth:+.1f} %")
        self.growth = growth

    def fail(self, fault):
        if self.app:
            self.app.kill()
        print(f"monkey: FAILED at event {self.event} (seed {self.seed}): {fault}", flush=True)
        print("monkey: the last commands:")
        for line in self.recent:
            print("   ", line)
        if self.app and self.app.err_tail:
            print("monkey: the app's last lines on standard error:")
            for line in list(self.app.err_tail)[-30:]:
                print("   ", line)
        if self.record:
            self.record.flush()
            path = os.path.abspath(self.record_path)
            print(f"monkey: run saved to {path}; replay with: {sys.argv[0]} --app {self.args.app} --replay {path}")

    def finish(self):
        elapsed = time.monotonic() - self.started
        want = screens_to_cover()
        missing = [k for k in want if k not in self.covered]
        print(f"monkey: {self.event} events, {self.commands} commands, {self.restarts} restarts in {elapsed:.1f} s; "
              f"screens reached {len(want) - len(missing)}/{len(want)}"
              + (f" (all by event {self.covered_all_at})" if self.covered_all_at is not None else ""), flush=True)
        print(f"monkey: the grown-up's gate opened {self.gates_opened} times and a random tapper passed it "
              f"{self.gates_passed} times ({self.gate_taps} taps on its keys)", flush=True)
        for lang in [0] + list(LANGUAGES):
            got = sorted(k for k in self.covered if k[0] == lang)
            if got:
                print(f"monkey:   {LANGUAGES.get(lang, 'start')}: " + ", ".join(f"S{s}f{f}" for _, s, f in got))
        if self.record and not self.args.save:
            os.unlink(self.record_path)  # nothing to replay
        if self.args.report_every and self.rss_log:
            self.report_growth()
        if missing:
            print("monkey: not reached: " + screen_list(missing))
            no_way = [k for k in missing if k in self.given_up]
            if no_way:
                print("monkey: no button led to: " + screen_list(no_way))
        excused = [k for k in missing if (k[1], k[2]) in self.args.excused]
        if excused:
            print("monkey: excused by --excuse (not yet reachable in the app): " + screen_list(excused))
        now_reached = sorted(k for k in self.covered if (k[1], k[2]) in self.args.excused)
        if now_reached:
            print("monkey: reached although excused (the excuse can go): " + screen_list(now_reached))
        if self.args.require_coverage and len(missing) > len(excused):
            print("monkey: FAILED coverage: not reached: " + screen_list([k for k in missing if k not in excused]))
            return 1
        print("monkey: passed")
        return 0


def parse_seed(text):
    if text == "date":
        return int(datetime.datetime.now(datetime.timezone.utc).strftime("%Y%m%d"))
    return int(text)


def main(argv):
    p = argparse.ArgumentParser(description="A seeded random tester of tunetoy --drive.")
    p.add_argument("--app", required=True, help="the tunetoy binary")
    p.add_argument("--events", type=int, default=20000)
    p.add_argument("--seed", default="1", help="a number, or 'date' for today's date (UTC) as YYYYMMDD")
    p.add_argument("--steer", type=float, default=0.3,
                   help="share of events that steer towards screens not yet reached (0: none)")
    p.add_argument("--gate-focus", type=float, default=0,
                   help="share of events that open the grown-up's gate where they can, or tap at random on it "
                        "while it shows (to measure how often a random tapper passes it)")
    p.add_argument("--require-coverage", action="store_true", help="fail unless every screen was reached")
    p.add_argument("--excuse", action="append", default=[], metavar="SCENE:FRAMES",
                   help="screens that --require-coverage lets pass unreached, in every language, e.g. 6:6-12")
    p.add_argument("--report-every", type=int, default=0, help="print the resident set every N events")
    p.add_argument("--save", help="write the run (its events) to this file")
    p.add_argument("--replay", help="run the events of a saved run instead of random ones")
    p.add_argument("--verbose", action="store_true", help="print every command and its answer")
    p.add_argument("--weight", action="append", default=[], metavar="KIND=W",
                   help="another weight for one kind of random event (tap, tapName, stroke, drag, leave, enter, "
                        "back, menu, tick, deliver, fail, close, netwait, server, events)")
    p.add_argument("--no-quit", action="store_true",
                   help="leave out the events that would make the app quit (for a soak of one long run)")
    p.add_argument("--answer-timeout", type=float, default=App.timeout,
                   help="seconds without an answer that make a hang")
    args = p.parse_args(argv)
    args.replay_events = None
    try:
        args.weights = {k: float(w) for k, w in (text.split("=") for text in args.weight)}
    except ValueError:
        p.error("--weight takes KIND=NUMBER")
    args.excused = set()
    for text in args.excuse:
        try:
            scene, frames = text.split(":")
            first, _, last = frames.partition("-")
            args.excused |= {(int(scene), f) for f in range(int(first), int(last or first) + 1)}
        except ValueError:
            p.error(f"--excuse takes SCENE:FIRST-LAST, not '{text}'")
    if args.replay:
        with open(args.replay) as f:
            head = json.loads(f.readline())
            args.replay_events = [json.loads(line) for line in f if line.strip()]
        args.seed = str(head["seed"])
    App.timeout = args.answer_timeout
    try:
        args.seed = parse_seed(args.seed)
    except ValueError:
        p.error("--seed must be a number or 'date'")
    return Monkey(args).run()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
