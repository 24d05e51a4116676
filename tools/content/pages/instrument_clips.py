"""The instruments of Scene 3's pages 3 to 12, each played by the button over it: a tap starts its
demo tune, and the clip moves with it (the moments of its notes come from the sound bank through
scores.py), so keys go down, strings shake and drum skins bounce on the notes that sound. Page 12
puts the piano, the drum kit and the guitar side by side.
"""

from drawing import INVISIBLE
from emit import ellipse, icon, linear, on, place, polygon, radial, rect, rrect
from motion import glow, onsets, pulse, rising_notes, runs
from scores import notes_of, sound_end

OUTPUT = "instrument_clips.yaml"
HEADER = ["The instruments of the instrument pages and the buttons over them that play them: each one",
          "rests on frame 1 until tapped."]

PAGES_TAKEN = {(3, p) for p in range(3, 13)}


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


def symbols():
    return instrument_symbols()


def root_layers(scene):
    if scene == 3:
        return ["instrument_clips: the instruments that play"] + scene3_layers()
    return []
