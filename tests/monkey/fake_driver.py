#!/usr/bin/env python3
"""A stand-in for `tunetoy --drive` that answers like the driver and, at the command set by
FAKE_FAULT=KIND@N, commits one fault of KIND: crash, hang, refuse, sanitizer, banners, frame,
pending, exit (a leak report and exit status 23 at the end of input), open (an address opened with
no grown-up's gate passed), gate (a gate that counts a digit nobody tapped)."""
import json
import os
import signal
import sys
import time

kind, _, at = os.environ.get("FAKE_FAULT", "none@0").partition("@")
at = int(at or 0)
n = 0


def state():
    s = {"ok": True, "scene": "Scene 1", "frame": 3, "absFrame": 3, "label": None, "playing": False,
         "fields": {"FrameLang": 0, "outPro": 1}, "banner": {"exists": True, "visible": False, "count": 1},
         "interstitial": {"exists": True, "loaded": False, "showing": False}, "keyHandler": False,
         "dragging": None, "quit": False}
    if kind == "banners" and n >= at:
        s["banner"]["count"] = 2
    if kind == "frame" and n >= at:
        s["scene"], s["frame"] = "Scene 3", 40
    return s


for line in sys.stdin:
    n += 1
    words = line.split()
    if not words:
        continue
    if n >= at:
        if kind == "crash":
            os.kill(os.getpid(), signal.SIGSEGV)
        if kind == "hang":
            time.sleep(120)
        if kind == "sanitizer" and n == at:
            print("==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010", file=sys.stderr, flush=True)
    command = words[0]
    if command == "state":
        answer = state()
    elif command == "get" and kind == "gate" and n >= at and words[1].startswith("grownUpGate"):
        answer = {"ok": True, "children": [], "visible": True, "fields": {"entered": 1},
                  "text": "Grown-ups: tap one, two, three"}
    elif command == "get":
        children = ["a", "b"] + (["grownUpGate"] if kind == "gate" else [])
        answer = {"ok": True, "children": children if words[1] == "." else [], "visible": False}
    elif command == "events" and kind == "open" and n >= at:
        answer = {"ok": True, "events": [{"t": "openUrl", "url": "https://example.org/app"}]}
    elif command == "net":
        answer = {"ok": True, "pending": 2 if kind == "pending" and n >= at else 0}
    elif command == "ads" and words[1] == "close":
        answer = {"ok": False, "error": "no interstitial is showing"}
    elif kind == "refuse" and n >= at and command in ("tap", "tick"):
        answer = {"ok": False, "error": "something broke"}
    else:
        answer = {"ok": True}
    print(json.dumps(answer), flush=True)

if kind == "exit":
    print("==4242==ERROR: LeakSanitizer: detected memory leaks", file=sys.stderr, flush=True)
    sys.exit(23)
