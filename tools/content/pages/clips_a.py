"""Instruments that play when tapped, the drum and tambourine pads, the singers, the reading pages'
little stories and the surprise clips spread over those pages.

  Scene 3 pages 3-12   each instrument (mpiano … mdr) and the button over it that plays it; page 12
                       puts the piano, the drum kit and the guitar side by side
  Scene 4 pages 9-11   the big drum, the tambourine and the singers, the drum kit pads
  Scene 7 pages 3-12   a picture beside each text that plays when tapped, or plays its story by itself

Every instrument clip moves with its own demo tune: the moments of its notes are read from the sound
bank, so keys go down, strings shake and drum skins bounce on the notes that sound.
"""

import math
import os
import re

import yaml

from emit import ellipse, icon, linear, on, place, polygon, radial, rect, rrect

OUTPUT = "clips_a.yaml"
HEADER = ["The instruments of the instrument pages, the pads and singers of the play pages, the pictures of",
          "the reading pages and the little surprise clips: each one rests on frame 1 until tapped."]

FPS = 24
INVISIBLE = "#01FFFFFF"
PRESSED = "#2E000000"

PAGES_TAKEN = {(3, p) for p in range(3, 13)} | {(4, 9), (4, 10), (4, 11)} | {(7, p) for p in range(3, 13)}

_BANK = None


def bank():
    global _BANK
    if _BANK is None:
        path = os.path.join(os.path.dirname(__file__), "..", "..", "..", "assets", "sounds", "bank.yaml")
        with open(path, encoding="utf-8") as f:
            _BANK = yaml.safe_load(f)
    return _BANK


# ---- when the notes of a sound play ---------------------------------------------------------------

_STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


def key_of(name):
    """MIDI key of a note name (c4 = 60, c#4, bb3) or number, or the name itself for a drum."""
    m = re.match(r"^([a-g])(#|b)?(-?\d+)$", name.lower())
    if m:
        k = _STEPS[m.group(1)] + {"#": 1, "b": -1, None: 0}[m.group(2)]
        return 12 * (int(m.group(3)) + 1) + k
    return int(name) if name.isdigit() else name


def beats(v):
    s = str(v)
    if "/" in s:
        a, b = s.split("/")
        return float(a) / float(b)
    return float(s)


def part_notes(part, tempo):
    """(start seconds, key, length seconds) of every note of a score part."""
    out = []
    notes = part["notes"]
    segments = notes if isinstance(notes, list) else [notes]
    length0 = beats(part.get("length", 1))
    start = beats(part.get("start", 0))
    offset = 0.0
    for _ in range(int(part.get("repeat", 1))):
        cursor = 0.0
        for seg in segments:
            for tok in str(seg).split():
                if tok == "|":
                    continue
                if tok.startswith("@"):
                    cursor = beats(tok[1:])
                    continue
                bits = tok.split(":")
                length = beats(bits[1]) if len(bits) > 1 else length0
                if bits[0] != "r":
                    for p in bits[0].split("+"):
                        out.append(((start + offset + cursor) * 60 / tempo, key_of(p), length * 60 / tempo))
                cursor += length
        offset += cursor
    return out


def notes_of(sound, parts=None):
    """Notes of a sound of the bank as (frame, key, frames), the frame counted in the clip that
    starts the sound on its frame 2; only the parts named in `parts` when given."""
    s = bank()["sounds"][sound]
    tempo = s.get("tempo", 120)
    plist = s["parts"] if "parts" in s else [s]
    out = []
    for p in plist:
        if parts and "parts" in s and p.get("name") not in parts:
            continue
        for t, k, l in part_notes(p, tempo):
            out.append((2 + round(t * FPS), k, max(2, round(l * FPS))))
    return sorted(out, key=lambda n: (n[0], str(n[1])))


def sound_end(sound):
    """The frame on which the last note of the sound ends."""
    return max(f + l for f, _, l in notes_of(sound))


def onsets(notes):
    return sorted({f for f, _, _ in notes})


# ---- movement on the notes ---------------------------------------------------------------------

def pulse(frames, end, rest, hit, decay=3, first=1):
    """Keys that jump to `hit` on each of `frames` and ease back to `rest` over `decay` frames."""
    keys = [{"frame": first, **rest}]
    for i, f in enumerate(frames):
        nxt = frames[i + 1] if i + 1 < len(frames) else end + 1
        if f <= keys[-1]["frame"]:
            continue
        if f - 1 > keys[-1]["frame"]:
            keys.append({"frame": f - 1, **rest})
        keys.append({"frame": f, **hit})
        back = min(f + decay, nxt - 1, end)
        if back > f:
            keys.append({"frame": back, **rest})
    if keys[-1]["frame"] < end:
        keys.append({"frame": end, **rest})
    return keys


def runs(notes, key=None):
    """The frame runs [first, last] during which notes (of `key`, when given) sound, merged."""
    spans = sorted((f, f + l - 1) for f, k, l in notes if key is None or k == key)
    out = []
    for a, b in spans:
        if out and a <= out[-1][1] + 1:
            out[-1][1] = max(out[-1][1], b)
        else:
            out.append([a, b])
    return out


def rising_notes(frames, x, y, end, spread=40, rise=110, gap=6, size=40, colour_every=3):
    """A note icon that floats up from (x, y) and fades on each of `frames` (at most one each `gap`)."""
    out, last = [], -100
    for i, f in enumerate(frames):
        if f - last < gap:
            continue
        last = f
        stop = min(end, f + 30)
        if stop <= f:
            continue
        dx = spread * (((i * 7) % 5) - 2) / 2
        name = "musical-notes" if i % colour_every == 1 else "musical-note"
        out.append({"frames": [f, stop], **icon(name, [-size / 2, -size / 2, size, size]),
                    "colorTransform": tint(NOTE_COLOURS[i % len(NOTE_COLOURS)]),
                    "keys": [{"frame": f, "x": x, "y": y, "alpha": 1, "scaleX": 0.6, "scaleY": 0.6},
                             {"frame": stop, "x": x + dx, "y": y - rise, "alpha": 0, "scaleX": 1.1, "scaleY": 1.1}]})
    return out


NOTE_COLOURS = ("#FF5FA2", "#3D8BFF", "#FF8C42", "#2DB84C", "#8E5CF0")


def tint(colour):
    """A colour transform that paints a picture all in `colour`, keeping its alpha."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return {"rm": 0, "gm": 0, "bm": 0, "am": 1, "ro": r, "go": g, "bo": b, "ao": 0}


def glow(frames, end, r, colour, cx=0, cy=0):
    """A soft light behind a playing instrument that flares on the notes."""
    return {"frames": [2, end], **ellipse(cx - r, cy - r, 2 * r, 2 * r, colour),
            "keys": pulse(frames, end, {"alpha": 0.35, "scaleX": 1, "scaleY": 1},
                          {"alpha": 0.8, "scaleX": 1.06, "scaleY": 1.06}, decay=5, first=2)}


# ---- the instruments, each drawn around its middle ----------------------------------------------

WHITE_KEYS = [60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84]  # c4 … c6
BLACK_KEYS = {61: 0, 63: 1, 66: 3, 68: 4, 70: 5, 73: 7, 75: 8, 78: 10, 80: 11, 82: 12}  # key: white key to its left


def fold(k, lo, hi):
    while k < lo:
        k += 12
    while k > hi:
        k -= 12
    return k


def piano_layers(sound, end):
    notes = notes_of(sound)
    kw, top, h = 16, 12, 62  # key width, keyboard top, white key height
    x0 = -len(WHITE_KEYS) * kw / 2
    layers = [
        glow(onsets(notes), end, 150, "#55FFE082", cy=-10),
        ellipse(-140, 84, 280, 30, "#30000000"),
        rect(-116, 70, 12, 40, "#5B2E12"), rect(104, 70, 12, 40, "#5B2E12"),
        rrect(-132, -112, 264, 132, 18, linear(0, -112, 0, 20, (0, "#9C4A1A"), (1, "#6A2E0C")), stroke=(4, "#4A1E06")),
        rrect(-110, -96, 220, 70, 10, "#7E3A12"),
        rrect(-60, -104, 120, 62, 6, "#FFFDF5", stroke=(3, "#D9C9A0")),
        icon("musical-score", [-34, -102, 58, 58]),
        rrect(-138, 0, 276, 16, 6, "#4A1E06"),
        rrect(x0 - 8, top - 4, len(WHITE_KEYS) * kw + 16, h + 14, 8, "#3A1604"),
    ]
    for i, k in enumerate(WHITE_KEYS):
        layers.append(rrect(x0 + i * kw + 1, top, kw - 2, h, 3, "#FFFFFF", stroke=(1, "#B0B0B0")))
    # a white key that goes down while its note sounds
    for i, k in enumerate(WHITE_KEYS):
        for a, b in runs([(f, fold(kk, 60, 84), l) for f, kk, l in notes if isinstance(kk, int)], k):
            layers.append({"frames": [a, min(b, end)],
                           **rrect(x0 + i * kw + 1, top + 3, kw - 2, h, 3, "#FFD54F", stroke=(1, "#E0A000"))})
    for k, left in BLACK_KEYS.items():
        bx = x0 + (left + 1) * kw - 5
        layers.append(rrect(bx, top, 10, 38, 2, "#22222A"))
        for a, b in runs([(f, fold(kk, 60, 84), l) for f, kk, l in notes if isinstance(kk, int)], k):
            layers.append({"frames": [a, min(b, end)], **rrect(bx, top + 3, 10, 38, 2, "#FF8F00")})
    layers += rising_notes(onsets(notes_of(sound, ["right"])), 0, -60, end)
    return layers


def xylophone_layers(sound, end):
    notes = notes_of(sound, ["tune"])
    bars = [72, 74, 76, 77, 79, 81, 83, 84]
    colours = ["#FF5252", "#FF9F43", "#FECA57", "#1DD1A1", "#48DBFB", "#54A0FF", "#8E5CF0", "#FF6B9A"]
    bw, gap = 26, 6
    x0 = -(len(bars) * bw + (len(bars) - 1) * gap) / 2
    layers = [glow(onsets(notes), end, 150, "#5548DBFB"),
              ellipse(-140, 70, 280, 30, "#30000000"),
              rrect(-140, -44, 280, 14, 7, "#8A5A2B"), rrect(-140, 34, 280, 14, 7, "#8A5A2B"),
              rect(-130, 40, 10, 50, "#6D4322"), rect(120, 40, 10, 50, "#6D4322")]
    centres = {}
    for i, (k, c) in enumerate(zip(bars, colours)):
        hgt = 150 - i * 10
        x = x0 + i * (bw + gap)
        centres[k] = (x + bw / 2, -hgt / 2 + 4)
        layers.append(rrect(x, -hgt / 2, bw, hgt, 9, c, stroke=(2, "#00000033")))
        layers.append(ellipse(x + bw / 2 - 3, -hgt / 2 + 8, 6, 6, "#80FFFFFF"))
        layers.append(ellipse(x + bw / 2 - 3, hgt / 2 - 14, 6, 6, "#80FFFFFF"))
        for a, b in runs([(f, fold(kk, 72, 84), l) for f, kk, l in notes], k):
            layers.append({"frames": [a, min(b, end, a + 8)], **rrect(x - 3, -hgt / 2 - 3, bw + 6, hgt + 6, 11, "#B0FFFFFF")})
    # two mallets, taking the notes in turn: each strikes its bar and lifts while the other plays
    for m, (colour, rest_x, tilt) in enumerate((("#E53935", -136, -24), ("#1E88E5", 136, 24))):
        mine = [(f, fold(k, 72, 84)) for i, (f, k, _) in enumerate(notes) if i % 2 == m]
        keys = [{"frame": 1, "x": rest_x, "y": 40, "rotation": tilt}]
        for f, k in mine:
            cx, cy = centres[k]
            if f - 3 > keys[-1]["frame"]:
                keys.append({"frame": f - 3, "x": cx, "y": cy - 30, "rotation": tilt})
            if f > keys[-1]["frame"]:
                keys.append({"frame": f, "x": cx, "y": cy + 4, "rotation": tilt})
            if f + 3 <= end:
                keys.append({"frame": f + 3, "x": cx, "y": cy - 26, "rotation": tilt})
        if keys[-1]["frame"] < end:
            keys.append({"frame": end, "x": rest_x, "y": 40, "rotation": tilt})
        layers.append({"symbol": f"Art_Mallet{m + 1}", "keys": keys})
    layers += rising_notes(onsets(notes), 0, -90, end)
    return layers


def organ_layers(sound, end):
    chords = notes_of(sound, ["chords"])
    allnotes = notes_of(sound)
    s = 1.3
    layers = [glow(onsets(allnotes), end, 150, "#55B0BEC5", cy=-20),
              ellipse(-140, 92, 280, 28, "#30000000"),
              place("Art_PicOrgan", x=-100 * s, y=-110 * s + 8, scaleX=s, scaleY=s,
                    keys=pulse(onsets(allnotes), end, {"scaleY": s, "y": -110 * s + 8},
                               {"scaleY": s * 1.02, "y": -110 * s + 4}, decay=6))]
    # keys of the organ light while their notes sound (its eight white keys c … c)
    whites = [60, 62, 64, 65, 67, 69, 71, 72]
    for i, k in enumerate(whites):
        for a, b in runs([(f, fold(kk, 60, 72), l) for f, kk, l in chords], k):
            x = -100 * s + (26 + i * 18.5) * s
            layers.append({"frames": [a, min(b, end)], **rect(x, (138 - 110) * s + 8 + 20, 18.5 * s - 2, 10 * s,
                                                              "#C0FFB300")})
    # sound rings from the tops of the pipes
    for j, f in enumerate(onsets(allnotes)):
        stop = min(end, f + 20)
        x = [-65, -39, -10, 19, 48][j % 5]
        layers.append({"frames": [f, stop], **ellipse(-14, -6, 28, 12, "#00FFFFFF", stroke=(3, "#9FA8DA")),
                       "keys": [{"frame": f, "x": x, "y": -120, "alpha": 1, "scaleX": 1, "scaleY": 1},
                                {"frame": stop, "x": x, "y": -150, "alpha": 0, "scaleX": 2, "scaleY": 2}]})
    layers += rising_notes(onsets(chords), 0, -130, end, rise=80)
    return layers


def guitar_layers(sound, end, electric=False):
    notes = notes_of(sound, ["lead"] if electric else None)
    frames = onsets(notes)
    rot = 24
    layers = [glow(frames, end, 150, "#55FFB74D" if not electric else "#55FF5252")]
    if electric:
        layers += amp_layers(notes_of(sound), end)
    layers.append(ellipse(-100, 86, 200, 26, "#30000000"))
    gx, gy, gs = (-20, 20, 0.78) if electric else (0, 26, 0.86)
    body = "Art_ElectricGuitarUpright" if electric else "Art_AcousticGuitarUpright"
    layers.append(place(body, x=gx, y=gy, scaleX=gs, scaleY=gs, rotation=rot))
    # the strings shake while the notes sound
    spans = runs(notes)
    for a, b in spans:
        if a <= end:
            layers.append({"frames": [a, min(b, end)], "symbol": "Art_StringsShaking", "x": gx, "y": gy, "scaleX": gs,
                           "scaleY": gs, "rotation": rot})
    layers += rising_notes(frames, gx - 8, gy - 20, end)
    return layers


def amp_layers(notes, end):
    beats_ = onsets([n for n in notes if n[1] in (36,) or n[1] == "bass"]) or onsets(notes)
    x, y = 96, 30
    return [rrect(x - 44, y - 50, 88, 110, 10, "#37474F", stroke=(3, "#263238")),
            rrect(x - 36, y - 42, 72, 14, 4, "#FFB300"),
            ellipse(x - 30, y - 20, 60, 60, "#1C2529"),
            {**ellipse(-22, -22, 44, 44, radial(0, 0, 22, (0, "#607D8B"), (1, "#263238"))), "x": x, "y": y + 10,
             "keys": pulse(onsets(notes), end, {"scaleX": 1, "scaleY": 1}, {"scaleX": 1.18, "scaleY": 1.18}, decay=3)},
            {"frames": [2, end], **icon("high-voltage", [-20, -20, 40, 40]), "x": x + 40, "y": y - 70,
             "keys": pulse(beats_, end, {"alpha": 0.2}, {"alpha": 1}, decay=4, first=2)}]


def violin_layers(sound, end):
    notes = notes_of(sound, ["tune"])
    frames = onsets(notes)
    layers = [glow(frames, end, 150, "#55D7A46F"),
              ellipse(-100, 86, 200, 26, "#30000000"),
              icon("violin", [-110, -110, 220, 220],
                   keys=pulse(frames, end, {"rotation": 0}, {"rotation": -2}, decay=4))]
    # the bow slides one way on a note and back on the next
    keys = [{"frame": 1, "x": 10, "y": -10}]
    ends = [(-40, 30), (40, -50)]
    for i, (f, _, l) in enumerate(notes):
        a, b = ends[i % 2], ends[(i + 1) % 2]
        if f > keys[-1]["frame"]:
            keys.append({"frame": f, "x": a[0], "y": a[1]})
        stop = min(end, f + l)
        if stop > keys[-1]["frame"]:
            keys.append({"frame": stop, "x": b[0], "y": b[1]})
    if keys[-1]["frame"] < end:
        keys.append({"frame": end, "x": 10, "y": -10})
    layers.append({"symbol": "Art_Bow", "keys": keys})
    layers += rising_notes(frames, -30, -60, end)
    return layers


def trumpet_layers(sound, end):
    notes = notes_of(sound, ["tune"])
    frames = onsets(notes)
    layers = [glow(frames, end, 150, "#55FFD54F"),
              ellipse(-100, 86, 200, 26, "#30000000"),
              icon("trumpet", [-110, -110, 220, 220],
                   keys=pulse(frames, end, {"rotation": 0, "scaleX": 1, "scaleY": 1},
                              {"rotation": -4, "scaleX": 1.04, "scaleY": 1.04}, decay=3))]
    for j, f in enumerate(frames):  # a puff of sound out of the bell on every note
        stop = min(end, f + 12)
        layers.append({"frames": [f, stop], **ellipse(-16, -24, 32, 48, "#00FFFFFF", stroke=(4, "#FFB300")),
                       "keys": [{"frame": f, "x": 70, "y": -70, "alpha": 1, "scaleX": 0.6, "scaleY": 0.6},
                                {"frame": stop, "x": 100, "y": -100, "alpha": 0, "scaleX": 1.6, "scaleY": 1.6}]})
    layers += rising_notes(frames, 80, -80, end)
    return layers


def tambourine_layers(sound, end):
    notes = notes_of(sound)
    frames = onsets(notes)
    keys = [{"frame": 1, "rotation": 0}]
    for i, f in enumerate(frames):
        if f > keys[-1]["frame"]:
            keys.append({"frame": f, "rotation": 10 if i % 2 == 0 else -10})
    if keys[-1]["frame"] < end:
        keys.append({"frame": end, "rotation": 0})
    layers = [glow(frames, end, 150, "#55FF6B9A"),
              ellipse(-100, 90, 200, 26, "#30000000"),
              place("Art_TambourineMiddle", keys=keys)]
    for j, f in enumerate(frames):
        stop = min(end, f + 10)
        x, y = [(-100, -60), (100, -50), (-90, 60), (96, 70)][j % 4]
        layers.append({"frames": [f, stop], **icon("sparkles", [-16, -16, 32, 32]),
                       "keys": [{"frame": f, "x": x, "y": y, "alpha": 1, "scaleX": 0.6, "scaleY": 0.6},
                                {"frame": stop, "x": x * 1.2, "y": y * 1.2, "alpha": 0, "scaleX": 1.3, "scaleY": 1.3}]})
    return layers


def drum_layers(sound, end):
    notes = notes_of(sound)
    frames = onsets(notes)
    layers = [glow(frames, end, 150, "#55FF7043"),
              ellipse(-110, 84, 220, 30, "#30000000"),
              place("Art_DrumBody")]
    layers.append(place("Art_DrumSkin", y=-40,
                        keys=pulse(frames, end, {"scaleY": 1, "y": -40}, {"scaleY": 0.8, "y": -34}, decay=3)))
    for m, (sx, r0) in enumerate(((-60, -50), (60, 50))):
        mine = [f for i, f in enumerate(frames) if i % 2 == m]
        keys = pulse(mine, end, {"rotation": r0}, {"rotation": r0 + (30 if m == 0 else -30)}, decay=4)
        layers.append(place("Art_DrumStick", x=sx, y=-70, scaleX=1 if m == 0 else -1, keys=keys))
    layers += rising_notes(frames, 0, -80, end, gap=10)
    return layers


def drumkit_layers(sound, end):
    notes = notes_of(sound)
    frames = onsets(notes)

    def of(*names):
        return onsets([n for n in notes if n[1] in names])
    layers = [glow(frames, end, 160, "#55FF7043"),
              ellipse(-140, 86, 280, 30, "#30000000"),
              # cymbal on its stand, left
              rect(-114, -60, 4, 150, "#6B7785"),
              polygon([[-130, 96], [-112, 70], [-94, 96]], "#6B7785"),
              place("Art_Cymbal", x=-112, y=-62,
                    keys=pulse(of("cymbal", "crash", "hat"), end, {"rotation": 0}, {"rotation": -14}, decay=8)),
              # two toms on top of the bass drum
              place("Art_Tom", x=-44, y=-62, scaleX=0.9, scaleY=0.9,
                    keys=pulse(of("tom_high", "tom_mid"), end, {"y": -62}, {"y": -56}, decay=3)),
              place("Art_Tom", x=44, y=-62, scaleX=0.9, scaleY=0.9,
                    keys=pulse(of("tom_low"), end, {"y": -62}, {"y": -56}, decay=3)),
              place("Art_BassDrum", x=0, y=30,
                    keys=pulse(of("bass"), end, {"scaleX": 1, "scaleY": 1}, {"scaleX": 1.07, "scaleY": 1.07}, decay=4)),
              place("Art_Tom", x=112, y=40, scaleX=1.1, scaleY=1.3,
                    keys=pulse(of("tom_floor"), end, {"y": 40}, {"y": 46}, decay=3))]
    layers += rising_notes(frames, 0, -100, end, gap=10)
    return layers


# key, class of the button, instance name of the clip, sound, drawing
INSTRUMENTS = [
    ("piano", "Symbol4pi_298", "mpiano", "demo_piano", piano_layers),
    ("guitar", "_Group__311", "mguitar", "demo_guitar", guitar_layers),
    ("eguitar", "Symbol25_380", "mGuitarE", "demo_eguitar", lambda s, e: guitar_layers(s, e, electric=True)),
    ("violin", "Symbol6_418", "mviolin", "demo_violin", violin_layers),
    ("trumpet", "Symbol111_341", "mtrumpet", "demo_trumpet", trumpet_layers),
    ("xylophone", "Symbolxulo1_314", "mxylophone", "demo_xylophone", xylophone_layers),
    ("tambourine", "Symbol8_400", "mtambourine", "demo_tambourine", tambourine_layers),
    ("organ", "Symbol40_397", "morg", "demo_organ", organ_layers),
    ("drum", "Symbol2d_388", "mdrum", "demo_drum", drum_layers),
    ("drumkit", "Symbol4_414", "mdr", "demo_drum2", drumkit_layers),
]


def instrument_clip_name(key):
    return f"Resting_Instrument_{key}"


def instrument_symbols():
    out = ["the parts that move"]
    out += parts_symbols()
    out.append("the instruments: frame 1 at rest, from frame 2 the demo tune and the moving picture")
    for key, cls, inst, sound, draw in INSTRUMENTS:
        end = sound_end(sound) + 10
        out.append({"name": instrument_clip_name(key), "frames": end, "sounds": {2: [sound]}, "layers": draw(sound, end)})
    out.append("the buttons over the instruments: the whole instrument takes the tap")
    out.append({"name": "Art_TapHint", "frames": 36, "layers": [
        ellipse(-30, -30, 60, 60, "#F2FFFFFF", stroke=(4, "#FF8C42"),
                keys=[{"frame": 1, "scaleX": 1, "scaleY": 1}, {"frame": 18, "scaleX": 1.08, "scaleY": 1.08},
                      {"frame": 36, "scaleX": 1, "scaleY": 1}]),
        icon("backhand-index-pointing-up", [-22, -22, 44, 44],
             keys=[{"frame": 1, "y": 2}, {"frame": 18, "y": -4}, {"frame": 36, "y": 2}])]})
    out.append({"name": "Art_InstrumentTap", "frames": 1, "layers": [
        rect(-140, -130, 280, 256, INVISIBLE),
        place("Art_TapHint", x=112, y=86)]})
    # the drum kit's cymbal stands out to the left
    out.append({"name": "Art_InstrumentTapWide", "frames": 1, "layers": [
        rect(-170, -130, 310, 256, INVISIBLE),
        place("Art_TapHint", x=112, y=86)]})
    for key, cls, inst, sound, draw in INSTRUMENTS:
        tap = "Art_InstrumentTapWide" if key == "drumkit" else "Art_InstrumentTap"
        out.append({"name": cls, "layers": [place(tap, "a")]})
    return out


def parts_symbols():
    s = []
    s.append({"name": "Art_Mallet1", "layers": [rrect(-3, -76, 6, 70, 3, "#C08A52"),
                                               ellipse(-11, -11, 22, 22, "#E53935", stroke=(2, "#FFFFFF"))]})
    s.append({"name": "Art_Mallet2", "layers": [rrect(-3, -76, 6, 70, 3, "#C08A52"),
                                               ellipse(-11, -11, 22, 22, "#1E88E5", stroke=(2, "#FFFFFF"))]})
    # two shapes of a plucked string, one a frame: the clip keeps swapping them while it plays
    s.append({"name": "Art_StringsShaking", "frames": 2, "layers": [
        {"frames": [k, k], "shape": {"path": f"M {x} -150 Q {x + (2.5 if (k + i) % 2 else -2.5)} -37 {x} 76",
                                      "fill": "#00FFFFFF", "stroke": {"width": 1.4, "color": "#FFFFFF"}}}
        for k in (1, 2) for i, x in enumerate((-6, -3.6, -1.2, 1.2, 3.6, 6))]})
    s.append({"name": "Art_ElectricGuitarUpright", "layers": [
        rect(-8, -150, 16, 120, "#3E2723"),
        *[rect(-8, -150 + 16 * i, 16, 2, "#BDBDBD") for i in range(1, 7)],
        rrect(-14, -192, 28, 46, 8, "#212121"),
        *[ellipse(-24 if i < 3 else 14, -188 + 14 * (i % 3), 10, 10, "#E0E0E0") for i in range(6)],
        {"shape": {"path": "M -20 -36 Q -62 -40 -58 10 Q -70 40 -50 70 Q -20 96 0 84 Q 24 96 52 72 "
                           "Q 72 44 56 14 Q 66 -24 34 -30 Q 20 -6 0 -12 Q -12 -8 -20 -36 Z",
                   "fill": linear(-60, 0, 60, 0, (0, "#D32F2F"), (0.5, "#FF5252"), (1, "#C62828")),
                   "stroke": {"width": 3, "color": "#7F0000"}}},
        rrect(-30, 0, 60, 12, 3, "#212121"), rrect(-30, 26, 60, 12, 3, "#212121"),
        rrect(-26, 56, 52, 10, 4, "#9E9E9E"),
        ellipse(36, 40, 12, 12, "#FFD54F"), ellipse(30, 58, 12, 12, "#FFD54F"),
        *[rect(x, -150, 1, 216, "#FFFFFF") for x in (-6, -3.6, -1.2, 1.2, 3.6, 6)]]})
    s.append({"name": "Art_Bow", "layers": [
        {"shape": {"rect": [-4, -110, 7, 220], "fill": "#6D4C41"}, "rotation": -55},
        {"shape": {"rect": [4, -104, 2, 208], "fill": "#F5F5F5"}, "rotation": -55},
        {"shape": {"rect": [-7, 92, 12, 22], "fill": "#3E2723"}, "rotation": -55}]})
    s.append({"name": "Art_TambourineMiddle", "layers": [place("Art_PicTambourine", x=-110, y=-110, scaleX=1.1,
                                                              scaleY=1.1)]})
    s.append({"name": "Art_DrumBody", "layers": [
        rrect(-96, -40, 192, 120, 14, linear(-96, 0, 96, 0, (0, "#C62828"), (0.5, "#EF5350"), (1, "#B71C1C"))),
        *[{"shape": {"path": f"M {-96 + 32 * i} -30 L {-80 + 32 * i} 70 L {-64 + 32 * i} -30",
                     "fill": "#00FFFFFF", "stroke": {"width": 4, "color": "#FFD54F"}}} for i in range(6)],
        ellipse(-98, 60, 196, 40, "#B71C1C"),
        rrect(-100, 58, 200, 14, 7, "#FFD54F"), rrect(-100, -48, 200, 14, 7, "#FFD54F")]})
    s.append({"name": "Art_DrumSkin", "layers": [
        ellipse(-98, -26, 196, 52, "#E0D6C0"),
        ellipse(-90, -22, 180, 44, radial(-20, -8, 100, (0, "#FFFFFF"), (1, "#F3E9D2")))]})
    s.append({"name": "Art_DrumStick", "layers": [
        rrect(-4, -90, 8, 96, 4, "#C08A52"), ellipse(-9, -100, 18, 18, "#EBC28E")]})
    s.append({"name": "Art_Cymbal", "layers": [
        ellipse(-52, -10, 104, 20, linear(-52, 0, 52, 0, (0, "#FFE082"), (0.5, "#FFC107"), (1, "#FFE082")),
                stroke=(2, "#B8860B")),
        ellipse(-8, -6, 16, 8, "#B8860B")]})
    s.append({"name": "Art_Tom", "layers": [
        rrect(-38, -14, 76, 40, 8, "#3F51B5"),
        ellipse(-38, 14, 76, 24, "#303F9F"),
        ellipse(-38, -26, 76, 26, "#FFFDF5", stroke=(3, "#283593"))]})
    s.append({"name": "Art_BassDrum", "layers": [
        ellipse(-66, -66, 132, 132, "#E53935", stroke=(5, "#B71C1C")),
        ellipse(-52, -52, 104, 104, "#FFFDF5", stroke=(3, "#E0D6C0")),
        icon("glowing-star", [-30, -30, 60, 60])]})
    return s


# ---- Scene 3 --------------------------------------------------------------------------------------

STAGE_AT = (400, 236)


def scene3_layers():
    out = []
    for p, (key, cls, inst, _, _) in enumerate(INSTRUMENTS, start=3):
        if p == 12:
            continue
        out.append(on(3, p, p, ellipse(250, 300, 300, 70, "#40FFF3C0")))
        out.append(on(3, p, p, place(instrument_clip_name(key), inst, x=STAGE_AT[0], y=STAGE_AT[1])))
        out.append(on(3, p, p, place(cls, f"play_{key}", x=STAGE_AT[0], y=STAGE_AT[1])))
    # page 12: the drum kit between the piano and the guitar; a tap on one cuts the others' sound
    band = [("piano", 172, 250, 0.66), ("drumkit", 410, 236, 0.84), ("guitar", 632, 250, 0.7)]
    for key, x, y, s in band:
        out.append(on(3, 12, 12, ellipse(x - 110 * s / 0.7, y + 60, 220 * s / 0.7, 50, "#40FFF3C0")))
    for key, x, y, s in band:
        _, cls, inst, _, _ = next(i for i in INSTRUMENTS if i[0] == key)
        out.append(on(3, 12, 12, place(instrument_clip_name(key), inst, x=x, y=y, scaleX=s, scaleY=s)))
    for key, x, y, s in band:
        _, cls, inst, _, _ = next(i for i in INSTRUMENTS if i[0] == key)
        out.append(on(3, 12, 12, place(cls, f"play_{key}", x=x, y=y, scaleX=s, scaleY=s)))
    return out


def darker(colour, by=48):
    return "#" + "".join(f"{max(0, int(colour[i:i + 2], 16) - by):02X}" for i in (1, 3, 5))


# ---- Scene 4: the pads and the singers ----------------------------------------------------------

def ripples(first, last, r, colour, cx=0, cy=0, count=2):
    out = []
    for i in range(count):
        f = first + i * 4
        if f >= last:
            break
        out.append({"frames": [f, last], **ellipse(-r, -r * 0.4, 2 * r, 0.8 * r, "#00FFFFFF", stroke=(5, colour)),
                    "keys": [{"frame": f, "x": cx, "y": cy, "scaleX": 0.8, "scaleY": 0.8, "alpha": 1},
                             {"frame": last, "x": cx, "y": cy, "scaleX": 1.6, "scaleY": 1.6, "alpha": 0}]})
    return out


def pad_symbols():
    out = ["Scene 4 page 9: the big drum pad"]
    out.append({"name": "Art_PadHitDrum", "layers": [rect(-144, -144, 288, 256, INVISIBLE)]})
    out.append({"name": "Symbol10copy_154", "frames": 16, "sounds": {2: ["drum_tom_low"]}, "layers": [
        ellipse(-120, 80, 240, 36, "#30000000"),
        *ripples(2, 16, 110, "#FFFFFFFF", cy=-40),
        place("Art_DrumBody", keys=[{"frame": 1, "y": 0}, {"frame": 2, "y": 4}, {"frame": 6, "y": 0}, {"frame": 16, "y": 0}]),
        place("Art_DrumSkin", y=-40, keys=[{"frame": 1, "y": -40, "scaleY": 1}, {"frame": 2, "y": -32, "scaleY": 0.7},
                                           {"frame": 5, "y": -44, "scaleY": 1.1}, {"frame": 8, "y": -40, "scaleY": 1},
                                           {"frame": 16, "y": -40, "scaleY": 1}]),
        place("Art_DrumStick", x=-60, y=-70, keys=[{"frame": 1, "rotation": -50}, {"frame": 2, "rotation": -20},
                                                   {"frame": 8, "rotation": -60}, {"frame": 16, "rotation": -50}]),
        place("Art_DrumStick", x=60, y=-70, scaleX=-1, keys=[{"frame": 1, "rotation": 50}, {"frame": 2, "rotation": 20},
                                                             {"frame": 8, "rotation": 60}, {"frame": 16, "rotation": 50}]),
        {"frames": [2, 12], **icon("collision", [-40, -40, 80, 80]),
         "keys": [{"frame": 2, "x": 0, "y": -90, "scaleX": 0.5, "scaleY": 0.5, "alpha": 1},
                  {"frame": 12, "x": 0, "y": -120, "scaleX": 1.3, "scaleY": 1.3, "alpha": 0}]},
        place("Art_PadHitDrum", "a")]})

    out.append("Scene 4 page 10: the tambourine pad and its burst of ribbons")
    tam = [place("Art_PicTambourine", x=-90, y=-90, scaleX=0.9, scaleY=0.9)]
    out.append({"name": "Art_TambourineButton", "kind": "button",
                "up": tam, "down": [{**tam[0], "y": -86}], "hit": [ellipse(-90, -100, 180, 216, INVISIBLE)]})
    shake = [{"frame": 1, "rotation": 0}] + [{"frame": f, "rotation": (12 if i % 2 == 0 else -12)}
                                             for i, f in enumerate(range(2, 14, 2))] + [{"frame": 16, "rotation": 0}]
    out.append({"name": "Symbol4_402", "frames": 16, "sounds": {2: ["tambourine_shake"]}, "layers": [
        ellipse(-90, 100, 180, 28, "#30000000"),
        place("Art_TambourineButton", "a", keys=shake)]})
    ribbons = []
    colours = ["#FF6B9A", "#54A0FF", "#FECA57", "#1DD1A1", "#8E5CF0", "#FF9F43"]
    for i, c in enumerate(colours):
        ang = math.radians(i * 60 + 30)
        dx, dy = math.cos(ang) * 150, math.sin(ang) * 120
        ribbons.append({"frames": [2, 24], **icon("sparkles" if i % 2 else "musical-note", [-18, -18, 36, 36]),
                        "keys": [{"frame": 2, "x": dx * 0.4, "y": dy * 0.4, "alpha": 1, "rotation": 0},
                                 {"frame": 24, "x": dx, "y": dy, "alpha": 0, "rotation": 40 if i % 2 else -40}]})
        ribbons.append({"frames": [2, 24], "shape": {"path": "M 0 0 Q 20 -14 40 0 Q 60 14 80 0", "fill": "#00FFFFFF",
                                                      "stroke": {"width": 6, "color": c}},
                        "keys": [{"frame": 2, "x": 0, "y": 0, "rotation": i * 60 + 30, "scaleX": 0.6, "alpha": 1},
                                 {"frame": 24, "x": 0, "y": 0, "rotation": i * 60 + 60, "scaleX": 1.8, "alpha": 0}]})
    out.append({"name": "Resting_TambourineBurst", "frames": 24, "layers": ribbons})

    out.append("Scene 4 page 10: the microphone that makes the two singers sing")
    mic = [ellipse(-46, -46, 92, 92, radial(-10, -14, 60, (0, "#FFFFFF"), (1, "#FFE1EE")), stroke=(4, "#F0569C")),
           icon("microphone", [-34, -36, 68, 68])]
    out.append({"name": "Art_MicButton", "kind": "button", "up": mic, "down": [{**l, "y": 3} for l in mic],
                "hit": [ellipse(-50, -50, 100, 100, INVISIBLE)]})
    out.append({"name": "sprite10_193", "frames": 24, "sounds": {2: ["stara2"]}, "layers": [
        {"frames": [2, 24], **ellipse(-62, -62, 124, 124, "#66F0569C"),
         "keys": [{"frame": 2, "scaleX": 0.8, "scaleY": 0.8, "alpha": 1}, {"frame": 24, "scaleX": 1.5, "scaleY": 1.5, "alpha": 0}]},
        place("Art_MicButton", "a", keys=[{"frame": 1, "scaleX": 1, "scaleY": 1}, {"frame": 4, "scaleX": 1.15, "scaleY": 1.15},
                                          {"frame": 12, "scaleX": 1, "scaleY": 1}, {"frame": 24, "scaleX": 1, "scaleY": 1}])]})
    for who, face, robe, sound in (("speek1", "woman-singer", "#FF7043", "sing_girl"),
                                   ("speek2", "man-singer", "#42A5F5", "sing_boy")):
        voice = notes_of(sound, ["voice"])
        end = sound_end(sound) + 6
        keys = pulse(onsets(voice), end, {"y": 0, "rotation": 0}, {"y": -8, "rotation": 4 if who == "speek1" else -4},
                     decay=5)
        out.append({"name": f"Resting_Singer_{who}", "frames": end, "sounds": {2: [sound]}, "layers": [
            {"frames": [2, end], **ellipse(-80, -110, 160, 160, "#40FFFFFF")},
            ellipse(-70, 30, 140, 40, darker(robe)),
            ellipse(-70, 22, 140, 40, robe, stroke=(3, "#FFFFFF")),
            icon(face, [-70, -110, 140, 140], keys=keys),
            *rising_notes(onsets(voice), 40 if who == "speek1" else -40, -100, end, spread=50, rise=90, gap=4)]})

    out.append("Scene 4 page 11: the drum kit pads and the drummer")
    snare = [rrect(-70, -20, 140, 60, 14, linear(-70, 0, 70, 0, (0, "#90A4AE"), (0.5, "#ECEFF1"), (1, "#90A4AE")),
                   stroke=(3, "#546E7A")),
             ellipse(-72, -44, 144, 48, "#FFFDF5", stroke=(4, "#546E7A")),
             ellipse(-50, -34, 100, 28, "#F3E9D2")]
    out.append({"name": "Art_SnareButton", "kind": "button", "up": snare,
                "down": [{**l, "y": 4} for l in snare], "hit": [rect(-78, -56, 156, 112, INVISIBLE)]})
    out.append({"name": "Symbol4__390", "frames": 14, "sounds": {2: ["drum_snare"]}, "layers": [
        ellipse(-76, 36, 152, 24, "#30000000"),
        *ripples(2, 14, 80, "#FF42A5F5", cy=-22),
        place("Art_SnareButton", "a", keys=[{"frame": 1, "scaleY": 1}, {"frame": 2, "scaleY": 0.9},
                                            {"frame": 6, "scaleY": 1.04}, {"frame": 10, "scaleY": 1}, {"frame": 14, "scaleY": 1}])]})
    out.append({"name": "Art_CymbalHit", "layers": [rect(-90, -60, 180, 170, INVISIBLE)]})
    out.append({"name": "Symbol5d_187", "frames": 20, "sounds": {2: ["drum_cymbal"]}, "layers": [
        rect(-3, 0, 6, 100, "#6B7785"),
        polygon([[-30, 104], [0, 70], [30, 104]], "#6B7785"),
        {"frames": [2, 20], **icon("sparkles", [-30, -30, 60, 60]),
         "keys": [{"frame": 2, "x": 60, "y": -30, "alpha": 1}, {"frame": 20, "x": 90, "y": -60, "alpha": 0}]},
        {"frames": [2, 20], **icon("sparkles", [-24, -24, 48, 48]),
         "keys": [{"frame": 2, "x": -60, "y": -20, "alpha": 1}, {"frame": 20, "x": -90, "y": -50, "alpha": 0}]},
        place("Art_Cymbal", x=0, y=0, scaleX=1.5, scaleY=1.5,
              keys=[{"frame": 1, "rotation": 0}, {"frame": 2, "rotation": -16}, {"frame": 6, "rotation": 10},
                    {"frame": 10, "rotation": -6}, {"frame": 14, "rotation": 3}, {"frame": 20, "rotation": 0}]),
        place("Art_CymbalHit", "a")]})
    bounce = [{"frame": 1, "y": 0, "rotation": 0}, {"frame": 2, "y": -14, "rotation": -6}, {"frame": 6, "y": 0, "rotation": 4},
              {"frame": 10, "y": -8, "rotation": -3}, {"frame": 14, "y": 0, "rotation": 0}, {"frame": 20, "y": 0, "rotation": 0}]
    out.append({"name": "Resting_Drummer", "frames": 20, "layers": [
        ellipse(-110, 70, 220, 30, "#30000000"),
        {"frames": [2, 14], **icon("collision", [-30, -30, 60, 60]),
         "keys": [{"frame": 2, "x": 0, "y": -120, "scaleX": 0.5, "scaleY": 0.5, "alpha": 1},
                  {"frame": 14, "x": 0, "y": -150, "scaleX": 1.4, "scaleY": 1.4, "alpha": 0}]},
        icon("monkey", [-70, -150, 140, 140], keys=bounce),
        place("Art_Tom", x=-60, y=-10, scaleX=0.8, scaleY=0.8,
              keys=[{"frame": 1, "y": -10}, {"frame": 2, "y": -4}, {"frame": 6, "y": -10}, {"frame": 20, "y": -10}]),
        place("Art_Tom", x=60, y=-10, scaleX=0.8, scaleY=0.8,
              keys=[{"frame": 1, "y": -10}, {"frame": 4, "y": -4}, {"frame": 8, "y": -10}, {"frame": 20, "y": -10}]),
        place("Art_BassDrum", x=0, y=40, scaleX=0.7, scaleY=0.7,
              keys=[{"frame": 1, "scaleX": 0.7, "scaleY": 0.7}, {"frame": 2, "scaleX": 0.78, "scaleY": 0.78},
                    {"frame": 6, "scaleX": 0.7, "scaleY": 0.7}, {"frame": 20, "scaleX": 0.7, "scaleY": 0.7}]),
        place("Art_DrumStick", x=-40, y=-60, scaleX=0.8, scaleY=0.8,
              keys=[{"frame": 1, "rotation": -40}, {"frame": 2, "rotation": -80}, {"frame": 6, "rotation": -30},
                    {"frame": 10, "rotation": -70}, {"frame": 14, "rotation": -40}, {"frame": 20, "rotation": -40}]),
        place("Art_DrumStick", x=40, y=-60, scaleX=-0.8, scaleY=0.8,
              keys=[{"frame": 1, "rotation": 40}, {"frame": 4, "rotation": 80}, {"frame": 8, "rotation": 30},
                    {"frame": 12, "rotation": 70}, {"frame": 16, "rotation": 40}, {"frame": 20, "rotation": 40}])]})
    return out


def scene4_layers():
    out = []
    # page 9: the big drum
    out.append(on(4, 9, 9, ellipse(244, 94, 312, 312, "#30000000")))
    out.append(on(4, 9, 9, ellipse(244, 88, 312, 312, radial(360, 180, 220, (0, "#FFFFFF"), (1, "#DDEBFF")),
                                   stroke=(6, "#3D8BFF"))))
    out.append(on(4, 9, 9, place("Art_NoteBurst", "n")))
    out.append(on(4, 9, 9, place("Symbol10copy_154", "bigDrum", x=400, y=260)))
    # page 10: the tambourine, the singers and their microphone
    out.append(on(4, 10, 10, place("Art_NoteBurst", "n")))
    out.append(on(4, 10, 10, rrect(40, 100, 300, 310, 40, "#80FFFFFF", stroke=(5, "#3D8BFF"))))
    out.append(on(4, 10, 10, rrect(380, 100, 380, 310, 40, "#80FFFFFF", stroke=(5, "#F0569C"))))
    out.append(on(4, 10, 10, place("Resting_TambourineBurst", "tam", x=190, y=255)))
    out.append(on(4, 10, 10, place("Symbol4_402", "tambourine", x=190, y=255)))
    out.append(on(4, 10, 10, place("Resting_Singer_speek1", "speek1", x=480, y=330)))
    out.append(on(4, 10, 10, place("Resting_Singer_speek2", "speek2", x=660, y=330)))
    out.append(on(4, 10, 10, place("sprite10_193", "mic", x=570, y=160)))
    # page 11: the drummer between the snare and the cymbal
    out.append(on(4, 11, 11, place("Art_NoteBurst", "n")))
    out.append(on(4, 11, 11, ellipse(250, 110, 300, 280, "#40FFFFFF")))
    out.append(on(4, 11, 11, place("Resting_Drummer", "dr", x=400, y=280)))
    out.append(on(4, 11, 11, place("Symbol4__390", "snare", x=160, y=330)))
    out.append(on(4, 11, 11, place("Symbol5d_187", "cymbal", x=640, y=250)))
    return out


# ---- the surprises: clips that move only themselves -----------------------------------------------

def surprise_symbols():
    out = ["a stage lamp that lights and stays lit (Scene 3, the piano)"]
    lamp = [rect(-2, -138, 4, 58, "#5D4037"),
            {"shape": {"path": "M -34 -40 L 34 -40 L 22 -84 L -22 -84 Z",
                       "fill": linear(-34, 0, 34, 0, (0, "#455A64"), (0.5, "#78909C"), (1, "#455A64"))}}]
    out.append({"name": "Art_LampHit", "layers": [rect(-50, -140, 100, 140, INVISIBLE)]})
    out.append({"name": "Symbol101_571", "frames": 2, "sounds": {2: ["lamp_on"]}, "layers": [
        {"frames": [2, 2], **polygon([[-30, -30], [30, -30], [90, 200], [-90, 200]], "#55FFF59D")},
        {"frames": [2, 2], **ellipse(-60, -70, 120, 80, "#80FFF176")},
        *lamp,
        {"frames": [1, 1], **ellipse(-16, -52, 32, 30, "#B0BEC5", stroke=(2, "#78909C"))},
        {"frames": [2, 2], **ellipse(-16, -52, 32, 30, radial(0, -40, 20, (0, "#FFFFFF"), (1, "#FFEB3B")),
                                     stroke=(2, "#FBC02D"))},
        {"frames": [2, 2], **icon("sparkles", [30, -80, 40, 40])},
        {"frames": [2, 2], **icon("sparkles", [-70, -30, 34, 34])},
        place("Art_LampHit", "a")]})

    out.append("a music box that opens and plays (Scene 3, the guitar)")
    box = [rrect(-50, -10, 100, 56, 8, linear(0, -10, 0, 46, (0, "#AB47BC"), (1, "#6A1B9A")), stroke=(3, "#4A148C")),
           rrect(-40, 8, 80, 8, 4, "#FFD54F"), ellipse(-6, 22, 12, 12, "#FFD54F")]
    spin = [{"frame": 3, "scaleX": 1}, {"frame": 8, "scaleX": -1}, {"frame": 13, "scaleX": 1}, {"frame": 18, "scaleX": -1},
            {"frame": 23, "scaleX": 1}, {"frame": 30, "scaleX": 1}]
    out.append({"name": "Art_MusicBoxHit", "layers": [rect(-60, -110, 120, 160, INVISIBLE)]})
    out.append({"name": "Symbolb4copy_2021", "frames": 30, "sounds": {2: ["music_box_open"]}, "layers": [
        ellipse(-56, 36, 112, 20, "#30000000"),
        *box,
        {"frames": [1, 1], **rrect(-54, -24, 108, 18, 6, "#8E24AA", stroke=(3, "#4A148C"))},
        {"frames": [2, 30], **rrect(-54, -24, 108, 18, 6, "#8E24AA", stroke=(3, "#4A148C")), "x": -30, "y": -40,
         "rotation": -40},
        {"frames": [2, 2], **icon("woman-dancing", [-30, -90, 60, 80])},
        {"frames": [3, 30], **icon("woman-dancing", [-30, -90, 60, 80]), "keys": spin},
        {"frames": [2, 30], **icon("musical-notes", [20, -100, 36, 36])},
        {"frames": [2, 30], **icon("musical-note", [-60, -80, 30, 30])},
        place("Art_MusicBoxHit", "a")]})

    out.append("a turtle that walks slowly across the bottom of the page (Scene 3, the electric guitar)")
    walk = [{"frame": 1, "x": 110, "y": 440}, {"frame": 2, "x": 110, "y": 440}, {"frame": 286, "x": 690, "y": 440}]
    out.append({"name": "Art_TurtleHit", "layers": [rect(-50, -40, 100, 72, INVISIBLE)]})
    turtle_notes = []
    for i, f in enumerate(range(6, 270, 40)):
        x = 110 + (690 - 110) * (f - 2) / 284
        turtle_notes.append({"frames": [f, f + 30], **icon("musical-note", [-14, -14, 28, 28]),
                             "keys": [{"frame": f, "x": x, "y": 400, "alpha": 1}, {"frame": f + 30, "x": x + 10, "y": 350, "alpha": 0}]})
    out.append({"name": "Symbol17_1988", "frames": 290, "sounds": {2: ["story_turtle_walk"]}, "layers": [
        *turtle_notes,
        {"symbol": "Art_TurtleStill", "keys": walk},
        {"name": "a", "symbol": "Art_TurtleHit", "keys": walk}]})
    out.append({"name": "Art_TurtleStill", "layers": [ellipse(-40, 18, 80, 14, "#30000000"),
                                                      icon("turtle", [-44, -44, 88, 88])]})

    out.append("a flower that grows and opens, and stays (Scene 3, the tambourine)")
    out.append({"name": "Art_FlowerHit", "layers": [rect(-50, -170, 100, 210, INVISIBLE)]})
    grow = [{"frame": 1, "scaleX": 0.2, "scaleY": 0.2, "y": -40}, {"frame": 2, "scaleX": 0.2, "scaleY": 0.2, "y": -40},
            {"frame": 30, "scaleX": 1.05, "scaleY": 1.05, "y": -150}, {"frame": 34, "scaleX": 1, "scaleY": 1, "y": -146},
            {"frame": 40, "scaleX": 1, "scaleY": 1, "y": -146}]
    stem = [{"frame": 2, "scaleY": 0.05}, {"frame": 30, "scaleY": 1}, {"frame": 40, "scaleY": 1}]
    out.append({"name": "Symbol42_2041", "frames": 40, "sounds": {2: ["flower_grow"]}, "layers": [
        {"frames": [2, 40], **rect(-3, -120, 6, 120, "#43A047"), "keys": stem},
        {"frames": [1, 1], **icon("seedling", [-24, -56, 48, 48])},
        {"frames": [2, 40], **icon("sunflower", [-40, -40, 80, 80]), "keys": grow[1:]},
        {"frames": [24, 40], **icon("sparkles", [30, -190, 36, 36])},
        rrect(-34, -20, 68, 54, 10, linear(0, -20, 0, 34, (0, "#E57373"), (1, "#C62828")), stroke=(3, "#8E2424")),
        rrect(-40, -26, 80, 14, 6, "#D84343"),
        place("Art_FlowerHit", "a")]})

    out.append("a rocket of notes that flies up and bursts (Scene 4, the drum)")
    fly = [{"frame": 1, "x": 0, "y": 0, "rotation": -45}, {"frame": 2, "x": 0, "y": 6, "rotation": -45},
           {"frame": 6, "x": 0, "y": 0, "rotation": -45}, {"frame": 26, "x": 60, "y": -300, "rotation": -35}]
    trail = [{"frames": [f, f + 14], **icon("musical-note" if i % 2 else "musical-notes", [-14, -14, 28, 28]),
              "keys": [{"frame": f, "x": 3 * (f - 6), "y": -15 * (f - 6) + 40, "alpha": 1},
                       {"frame": f + 14, "x": 3 * (f - 6) + (12 if i % 2 else -12), "y": -15 * (f - 6) + 70, "alpha": 0}]}
             for i, f in enumerate(range(8, 26, 3))]
    out.append({"name": "Art_RocketHit", "layers": [rect(-60, -72, 120, 124, INVISIBLE)]})
    out.append({"name": "Symbol11_219", "frames": 60, "sounds": {2: ["rocket_notes"]}, "layers": [
        ellipse(-40, 30, 80, 18, "#30000000"),
        rrect(-36, 30, 72, 12, 6, "#78909C"),
        *trail,
        {"frames": [1, 26], **icon("rocket", [-40, -60, 80, 80]), "keys": fly},
        {"frames": [27, 60], **icon("rocket", [-40, -60, 80, 80]), "rotation": -45,
         "keys": [{"frame": 27, "y": 40, "alpha": 0}, {"frame": 40, "y": 40, "alpha": 0}, {"frame": 60, "y": 0, "alpha": 1}]},
        {"frames": [26, 44], **icon("fireworks", [-60, -60, 120, 120]),
         "keys": [{"frame": 26, "x": 60, "y": -290, "scaleX": 0.3, "scaleY": 0.3, "alpha": 1},
                  {"frame": 44, "x": 60, "y": -290, "scaleX": 1.4, "scaleY": 1.4, "alpha": 0}]},
        place("Art_RocketHit", "a")]})

    out.append("a present that opens and stays open (Scene 4, the drum)")
    out.append({"name": "Art_GiftHit", "layers": [rect(-56, -80, 112, 130, INVISIBLE)]})
    out.append({"name": "Symbolb4copy3_2099", "frames": 2, "sounds": {2: ["gift_open"]}, "layers": [
        ellipse(-50, 36, 100, 18, "#30000000"),
        {"frames": [1, 1], **icon("wrapped-gift", [-50, -60, 100, 100])},
        {"frames": [2, 2], **icon("teddy-bear", [-40, -86, 80, 80])},
        {"frames": [2, 2], **rrect(-44, -6, 88, 52, 6, "#E53935", stroke=(3, "#B71C1C"))},
        {"frames": [2, 2], **rect(-8, -6, 16, 52, "#FFD54F")},
        {"frames": [2, 2], **rrect(-50, -20, 100, 20, 6, "#EF5350", stroke=(3, "#B71C1C")), "x": 46, "y": -40,
         "rotation": 30},
        {"frames": [2, 2], **icon("sparkles", [-70, -90, 40, 40])},
        {"frames": [2, 2], **icon("party-popper", [30, -100, 44, 44])},
        place("Art_GiftHit", "a")]})

    out.append("a balloon that blows up and floats, and stays up (Scene 4, the tambourine)")
    up = [{"frame": 1, "x": 0, "y": 0, "scaleX": 0.8, "scaleY": 0.72}, {"frame": 2, "x": 0, "y": 0, "scaleX": 0.8, "scaleY": 0.72},
          {"frame": 40, "x": 0, "y": -10, "scaleX": 1.2, "scaleY": 1.2}, {"frame": 71, "x": 14, "y": -150, "scaleX": 1.2, "scaleY": 1.2},
          {"frame": 80, "x": 14, "y": -150, "scaleX": 1.2, "scaleY": 1.2}]
    # the hit area grows with the balloon, so that the little one keeps clear of the tambourine
    hit = [{k: v for k, v in key.items()} for key in up]
    out.append({"name": "Art_BalloonHit", "layers": [rect(-45, -100, 90, 172, INVISIBLE)]})  # its string too
    out.append({"name": "Art_Balloon", "layers": [
        {"shape": {"path": "M 0 -4 Q 8 20 -4 40 Q -12 56 4 70", "fill": "#00FFFFFF", "stroke": {"width": 2, "color": "#8D6E63"}}},
        icon("balloon", [-44, -96, 88, 100])]})
    out.append({"name": "Symbol25copy_2071", "frames": 80, "sounds": {2: ["balloon_up"]}, "layers": [
        place("Art_Balloon", keys=up),
        {"frames": [2, 40], **icon("dashing-away", [-20, -20, 40, 40]),
         "keys": [{"frame": 2, "x": -50, "y": 10, "alpha": 1}, {"frame": 40, "x": -70, "y": 0, "alpha": 0}]},
        {"frames": [60, 80], **icon("sparkles", [30, -190, 34, 34])},
        {"name": "a", "symbol": "Art_BalloonHit", "keys": hit}]})

    out.append("an owl that hushes every sound, then hoots (Scene 4, the drum kit)")
    out.append({"name": "Art_OwlHit", "layers": [rect(-62, -60, 124, 104, INVISIBLE)]})
    owl = [{"frame": 1, "y": 0, "rotation": 0}, {"frame": 2, "y": 0, "rotation": 0}, {"frame": 14, "y": -8, "rotation": -8},
           {"frame": 26, "y": 0, "rotation": 8}, {"frame": 38, "y": -8, "rotation": -8}, {"frame": 50, "y": 0, "rotation": 8},
           {"frame": 62, "y": -6, "rotation": 0}, {"frame": 72, "y": 0, "rotation": 0}]
    out.append({"name": "sprite45_136", "frames": 72, "sounds": {2: ["owl_hoot"]}, "layers": [
        rrect(-60, 36, 120, 10, 5, "#8D6E63"),
        icon("owl", [-48, -60, 96, 96], keys=owl),
        {"frames": [2, 20], **icon("shushing-face", [-20, -20, 40, 40]),
         "keys": [{"frame": 2, "x": 54, "y": -60, "alpha": 1}, {"frame": 20, "x": 64, "y": -80, "alpha": 0}]},
        *rising_notes([24, 40, 56], -40, -50, 72, spread=20, rise=60, size=28),
        place("Art_OwlHit", "a")]})

    out.append("a little bird that sings high (Scene 7, singing together)")
    bird = [icon("bird", [-46, -46, 92, 92])]
    out.append({"name": "Art_BirdButton", "kind": "button", "up": bird, "down": [{**bird[0], "y": 3}],
                "hit": [rect(-50, -50, 100, 100, INVISIBLE)]})
    song = notes_of("bird_song", ["tweet"])
    end = sound_end("bird_song") + 6
    out.append({"name": "Symbol68_1968", "frames": end, "sounds": {2: ["bird_song"]}, "layers": [
        rrect(-70, 44, 140, 12, 6, "#8D6E63"),
        icon("cherry-blossom", [50, 20, 34, 34]),
        place("Art_BirdButton", "a", keys=pulse(onsets(song), end, {"y": 0, "rotation": 0}, {"y": -6, "rotation": -6}, decay=2)),
        *rising_notes(onsets(song), 30, -40, end, spread=30, rise=70, gap=8, size=26)]})
    return out


def surprise_layers(scene):
    places = {3: [(3, "Symbol101_571", "lamp", 690, 230), (4, "Symbolb4copy_2021", "musicBox", 160, 330),
                  (5, "Symbol17_1988", "turtle", 0, 0), (9, "Symbol42_2041", "flower", 670, 330)],
              4: [(9, "Symbol11_219", "rocket", 110, 380), (9, "Symbolb4copy3_2099", "gift", 690, 380),
                  (10, "Symbol25copy_2071", "balloon", 66, 356), (11, "sprite45_136", "owl", 720, 146)],
              7: [(12, "Symbol68_1968", "bird", 655, 262)]}
    return [on(scene, p, p, place(cls, name, x=x, y=y)) for p, cls, name, x, y in places.get(scene, [])]


# ---- Scene 7: the pictures beside the texts ---------------------------------------------------------

READ_BOX = (655, 211)  # centre of the picture box beside the text


def read_symbols():
    out = ["the button over a reading page's picture"]
    badge = [ellipse(-28, -28, 56, 56, "#F2FFFFFF", stroke=(4, "#14B8A6")),
             icon("backhand-index-pointing-up", [-20, -20, 40, 40])]
    out.append({"name": "Art_ReadPlayButton", "kind": "button",
                "up": [rect(-118, -118, 236, 236, INVISIBLE), *[{**l, "x": 88, "y": 88} for l in badge]],
                "down": [rrect(-118, -118, 236, 236, 22, PRESSED), *[{**l, "x": 88, "y": 91} for l in badge]],
                "hit": [rect(-118, -118, 236, 236, INVISIBLE)]})
    for cls in ("Symbol8_447", "Symbol17_473", "Symbol19_488", "Symbol17778_504", "Symbol44_521"):
        out.append({"name": cls, "layers": [place("Art_ReadPlayButton", "a")]})
    out.append({"name": "Symbol4_1970", "frames": 2, "layers": [
        place("Art_ReadPlayButton", "a"),
        {"frames": [2, 2], **ellipse(60, 60, 56, 56, "#FFFFC93C", stroke=(4, "#FFFFFF"))},
        {"frames": [2, 2], **icon("glowing-star", [66, 66, 44, 44])}]})

    out.append("the pictures that play: instruments, drawn as on the instrument pages")
    for name, sound, draw in (("piano", "story_piano", piano_layers), ("guitar", "story_guitar", guitar_layers),
                              ("violin", "demo_violin", violin_layers), ("drum", "story_drum", drum_layers),
                              ("xylophone", "story_xylophone", xylophone_layers),
                              ("tambourine", "story_tambourine", tambourine_layers),
                              ("trumpet", "story_trumpet", trumpet_layers)):
        end = sound_end(sound) + 10
        out.append({"name": f"Resting_Read_{name}", "frames": end, "sounds": {2: [sound]}, "layers": draw(sound, end)})
    sax = notes_of("story_sax", ["tune"])
    end = sound_end("story_sax") + 10
    out.append({"name": "Resting_Read_saxophone", "frames": end, "sounds": {2: ["story_sax"]}, "layers": [
        glow(onsets(sax), end, 130, "#55FFC93C"),
        icon("saxophone", [-100, -100, 200, 200], keys=pulse(onsets(sax), end, {"rotation": 0, "scaleX": 1, "scaleY": 1},
                                                             {"rotation": 5, "scaleX": 1.05, "scaleY": 1.05}, decay=4)),
        *rising_notes(onsets(sax), 40, 60, end, rise=120)]})

    out.append("the flute page: a hand points at a bird in a tree, who plays the flute")
    out.append({"name": "Art_HandPointer", "frames": 30, "layers": [
        rect(-118, -118, 236, 236, INVISIBLE),
        ellipse(58, 58, 56, 56, "#F2FFFFFF", stroke=(4, "#14B8A6")),
        icon("backhand-index-pointing-up", [64, 64, 44, 44],
             keys=[{"frame": 1, "x": 0, "y": 0}, {"frame": 15, "x": -4, "y": -6}, {"frame": 30, "x": 0, "y": 0}])]})
    out.append({"name": "hand1_449", "layers": [place("Art_HandPointer", "a")]})
    flute = notes_of("demo_flute", ["tune"])
    end = sound_end("demo_flute") + 10
    out.append({"name": "Resting_BirdFlute", "frames": end, "sounds": {2: ["demo_flute"]}, "layers": [
        {"frames": [2, end], **ellipse(-70, -70, 140, 140, "#40FFF59D")},
        icon("flute", [-30, -20, 110, 110], rotation=10,
             keys=pulse(onsets(flute), end, {"y": 0}, {"y": -4}, decay=3)),
        icon("bird", [-60, -70, 90, 90], keys=pulse(onsets(flute), end, {"y": 0, "rotation": 0}, {"y": -6, "rotation": -5}, decay=3)),
        *rising_notes(onsets(flute), 50, -40, end, rise=80, gap=5, size=28)]})
    out.append({"name": "Art_Branch", "layers": [place("Resting_BirdFlute", "a000", x=10, y=-30)]})
    out.append({"name": "Art_BirdTree", "layers": [
        rrect(-100, 60, 34, 70, 8, "#8D6E63"),
        ellipse(-140, -40, 130, 120, "#66BB6A"), ellipse(-124, -85, 116, 100, "#81C784"),
        {"shape": {"path": "M -80 70 Q -10 40 90 50 L 90 62 Q -10 56 -80 86 Z", "fill": "#795548"}},
        icon("cherry-blossom", [-120, -80, 30, 30]), icon("cherry-blossom", [-70, -40, 26, 26]),
        place("Art_Branch", "goodM", x=20, y=40)]})

    out.append("the trumpet page's story: a child walks up, buzzes with her lips, and the trumpet plays")
    walk = [{"frame": 1, "x": 80, "y": 60, "rotation": 0}, {"frame": 2, "x": 80, "y": 60, "rotation": 0}]
    for i, f in enumerate(range(6, 42, 4)):
        walk.append({"frame": f, "x": 80 - 28 * (f - 2) / 40, "y": 60 - (6 if i % 2 == 0 else 0), "rotation": 0})
    walk.append({"frame": 42, "x": 52, "y": 60, "rotation": 0})
    for i, f in enumerate(range(96, 200, 8)):
        walk.append({"frame": f, "x": 52, "y": 60 - (14 if i % 2 == 0 else 0), "rotation": (-8 if i % 2 == 0 else 8)})
    walk += [{"frame": 204, "x": 52, "y": 60, "rotation": 0}, {"frame": 300, "x": 52, "y": 60, "rotation": 0}]
    buzz = {"shape": {"path": "M 0 0 L 8 -8 L 16 0 L 24 -8 L 32 0 L 40 -8", "fill": "#00FFFFFF",
                      "stroke": {"width": 4, "color": "#FF7043"}}}
    out.append({"name": "Symbol680copy_2103", "frames": 300, "sounds": {42: ["lips_buzz"]}, "layers": [
        {"frames": [42, 89], **rrect(-10, -30, 70, 44, 18, "#FFFFFF", stroke=(3, "#FF7043")), "x": -10, "y": -30},
        {"frames": [42, 89], **buzz, "keys": [{"frame": 42, "x": 5, "y": -20}, {"frame": 50, "x": 7, "y": -24},
                                               {"frame": 58, "x": 5, "y": -20}, {"frame": 66, "x": 7, "y": -24},
                                               {"frame": 89, "x": 5, "y": -20}]},
        {**icon("girl", [-40, -80, 80, 80]), "keys": walk},
        {"frames": [200, 300], **icon("sparkles", [10, -40, 36, 36])},
        {"frames": [200, 300], **icon("clapping-hands", [60, -10, 44, 44])}]})
    out.append("the saxophone page's story: a cat tiptoes in, and the saxophone plays its tune")
    cat = [{"frame": 1, "x": 120, "y": 70, "rotation": 0}, {"frame": 2, "x": 120, "y": 70, "rotation": 0}]
    for i, f in enumerate(range(8, 100, 8)):
        cat.append({"frame": f, "x": 120 - 60 * (f - 2) / 98, "y": 70 - (8 if i % 2 == 0 else 0), "rotation": 0})
    cat.append({"frame": 100, "x": 60, "y": 70, "rotation": 0})
    for i, f in enumerate(range(116, 250, 10)):
        cat.append({"frame": f, "x": 60, "y": 70 - (12 if i % 2 == 0 else 0), "rotation": (-10 if i % 2 == 0 else 10)})
    cat += [{"frame": 254, "x": 60, "y": 70, "rotation": 0}, {"frame": 300, "x": 60, "y": 70, "rotation": 0}]
    out.append({"name": "action67copy3_749", "frames": 300, "sounds": {2: ["story_sax_steps"]}, "layers": [
        {**icon("cat", [-36, -70, 72, 72]), "keys": cat},
        {"frames": [254, 300], **icon("sparkles", [30, -30, 34, 34])}]})
    out.append({"name": "Art_StoryStarterTrumpet", "frames": 12})
    out.append({"name": "Art_StoryStarterSaxophone", "frames": 12})
    return out


def scene7_layers():
    cx, cy = READ_BOX
    out = []

    def at(p, *layers):
        out.extend(on(7, p, p, layer) for layer in layers)
    for p, name, cls, target in ((3, "piano", "Symbol8_447", "abc1"), (4, "guitar", "Symbol17_473", "abc2"),
                                 (5, "violin", "Symbol19_488", "abc3"), (7, "drum", "Symbol17778_504", "abc4"),
                                 (8, "xylophone", "Symbol44_521", "abc5")):
        at(p, place(f"Resting_Read_{name}", target, x=cx, y=cy + 6, scaleX=0.72, scaleY=0.72),
           place(cls, f"play_{name}", x=cx, y=cy))
    at(6, place("Resting_Read_trumpet", "sa", x=cx - 30, y=cy - 10, scaleX=0.62, scaleY=0.62),
       place("Symbol680copy_2103", "story", x=cx, y=cy),
       place("Art_StoryStarterTrumpet", "starter"))
    at(9, place("Art_BirdTree", "aaa", x=cx + 30, y=cy - 30),
       place("hand1_449", "hand", x=cx, y=cy))
    at(10, place("Resting_Read_tambourine", "ab", x=cx, y=cy, scaleX=0.72, scaleY=0.72),
       place("Symbol4_1970", "latch", x=cx, y=cy))
    at(11, place("Resting_Read_saxophone", "sa", x=cx - 30, y=cy - 10, scaleX=0.8, scaleY=0.8),
       place("action67copy3_749", "story", x=cx, y=cy),
       place("Art_StoryStarterSaxophone", "starter"))
    at(12, icon("woman-singer", [cx - 100, cy - 116, 96, 96]), icon("man-singer", [cx + 6, cy - 116, 96, 96]))
    return out


# ---- the module's interface ------------------------------------------------------------------------

def symbols():
    return instrument_symbols() + pad_symbols() + surprise_symbols() + read_symbols()


def root_layers(scene):
    if scene == 3:
        return ["clips_a: the instruments that play"] + scene3_layers() + surprise_layers(3)
    if scene == 4:
        return ["clips_a: the pads and the singers"] + scene4_layers() + surprise_layers(4)
    if scene == 7:
        return ["clips_a: the pictures that play beside the texts"] + scene7_layers() + surprise_layers(7)
    return []
