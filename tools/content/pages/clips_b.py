"""The instruments of the "Play" section that a child plays with the fingers, and its band.

Pages 3 to 8 of Scene 4 each hold one instrument keyboard: a rainbow piano of 17 keys, a xylophone
of 8 bars, 6 hand bells, a pan flute of 4 pipes, a marimba of 3 bars and a big triangle. Every key
is a plain button that sounds its own note on a press and is drawn pressed while held; the notes of
each instrument are chosen so that any run of taps sounds well (the white keys of the piano and the
xylophone, the pentatonic bells, the notes of one chord on the others). The note animation `n`
stands on every one of these pages.

Page 12 is the band: twelve animal musicians s1 ... s12, each playing the same little tune on its
own instrument, and a "shh" button beside them that silences the band.
"""

from emit import ellipse, icon, linear, on, place, polygon, radial, rect, rrect

OUTPUT = "clips_b.yaml"
HEADER = ["The instrument keyboards of the play pages 3 to 8 and the band of page 12, written by",
          "tools/content/pages/clips_b.py: change the script and run generate.py again."]

PAGES_TAKEN = {(4, p) for p in (3, 4, 5, 6, 7, 8, 12)}

INVISIBLE = "#01FFFFFF"
RAINBOW = ["#F44336", "#FF9800", "#FFC107", "#4CAF50", "#00BCD4", "#2196F3", "#673AB7", "#E91E63"]
NOTE_COLOUR = {"c": 0, "d": 1, "e": 2, "f": 3, "g": 4, "a": 5, "b": 6}


def lighter(colour, amount=0.45):
    """`colour` (#RRGGBB) mixed with white."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = [round(c + (255 - c) * amount) for c in (r, g, b)]
    return "#" + "".join(f"{c:02X}" for c in mix)


def darker(colour, amount=0.3):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#" + "".join(f"{round(c * (1 - amount)):02X}" for c in (r, g, b))


def keys_of(keyboard, count):
    return [place(f"Art_{keyboard}Key{k}", f"aaa{k:02d}") for k in range(1, count + 1)]


# ---- the rainbow piano: 17 white keys c4 ... e6 ---------------------------------------------------
PIANO_NOTES = "c4 d4 e4 f4 g4 a4 b4 c5 d5 e5 f5 g5 a5 b5 c6 d6 e6".split()
PIANO_X0, PIANO_STEP, PIANO_W = 27, 44, 42
PIANO_TOP, PIANO_H = 160, 270


def piano_symbols():
    out = ["the rainbow piano: a lacquered case and 17 keys, each with the colour of its note"]
    for k, note in enumerate(PIANO_NOTES, start=1):
        x = PIANO_X0 + (k - 1) * PIANO_STEP
        c = RAINBOW[NOTE_COLOUR[note[0]]]
        y, w, h = PIANO_TOP, PIANO_W, PIANO_H

        def face(dy, fill, dot):
            return [rrect(x, y + dy, w, h - dy, 8, fill, stroke=(2, "#9AA3B5")),
                    rect(x + 3, y + dy, w - 6, 14, "#22000000"),
                    ellipse(x + 7, y + h - 50, w - 14, w - 14, dot, stroke=(2, "#FFFFFF"))]
        out.append({"name": f"Art_PianoKey{k}", "kind": "button", "sound": f"piano_{note}",
                    "up": [rrect(x, y + 6, w, h, 8, "#5A6275")] + face(0, linear(0, y, 0, y + h, (0, "#FFFFFF"),
                                                                                    (1, "#EEF1F7")), c),
                    "down": [rrect(x, y + 6, w, h, 8, "#5A6275")] +
                            face(6, linear(0, y, 0, y + h, (0, "#DCE3F0"), (1, lighter(c, 0.6))), lighter(c, 0.2)) +
                            [ellipse(x + 2, y + h - 55, w - 4, w - 4, "#00FFFFFF", stroke=(3, c))],
                    "hit": [rect(x - 1, y, w + 2, h + 6, INVISIBLE)]})
    out.append({"name": "Symbol2pi_280", "layers": [
        rrect(12, 106, 776, 352, 26, "#40000000"),
        rrect(12, 98, 776, 352, 26, linear(0, 98, 0, 450, (0, "#E53950"), (1, "#A3172B")), stroke=(4, "#FFFFFF")),
        rrect(24, 108, 752, 40, 14, "#5C0A18"),
        *[icon("sparkles" if i % 2 else "musical-notes", [64 + i * 166, 112, 32, 32]) for i in range(5)],
        rect(24, 154, 752, 282, "#262B38"),
        *keys_of("Piano", 17),
    ]})
    return out


# ---- the xylophone: 8 bars c5 ... c6 --------------------------------------------------------------
XYLO_NOTES = "c5 d5 e5 f5 g5 a5 b5 c6".split()
XYLO_X0, XYLO_STEP, XYLO_W = 58, 88, 70
XYLO_MID = 280


def xylophone_symbols():
    out = ["the xylophone: eight rainbow bars on two wooden rails, the longest sounding lowest"]
    for k, note in enumerate(XYLO_NOTES, start=1):
        x = XYLO_X0 + (k - 1) * XYLO_STEP
        h = 320 - (k - 1) * 16
        y = XYLO_MID - h / 2
        c = RAINBOW[k - 1]

        def bar(dy, fill):
            return [rrect(x, y + dy, XYLO_W, h, 16, fill, stroke=(3, darker(c, 0.25))),
                    rrect(x + 10, y + dy + 10, 14, h - 20, 7, "#40FFFFFF"),
                    ellipse(x + XYLO_W / 2 - 7, y + dy + 34, 14, 14, "#C0C0C8", stroke=(2, "#808090")),
                    ellipse(x + XYLO_W / 2 - 7, y + dy + h - 48, 14, 14, "#C0C0C8", stroke=(2, "#808090"))]
        out.append({"name": f"Art_XyloKey{k}", "kind": "button", "sound": f"xylophone_{note}",
                    "up": [rrect(x + 3, y + 8, XYLO_W, h, 16, "#40000000")] +
                          bar(0, linear(x, 0, x + XYLO_W, 0, (0, c), (1, darker(c, 0.12)))),
                    "down": [rrect(x + 3, y + 8, XYLO_W, h, 16, "#30000000")] +
                            bar(5, linear(x, 0, x + XYLO_W, 0, (0, lighter(c, 0.35)), (1, c))) +
                            [rrect(x - 6, y - 1, XYLO_W + 12, h + 12, 20, "#00FFFFFF", stroke=(4, "#FFF59D"))],
                    "hit": [rect(x - 8, y - 4, XYLO_W + 16, h + 14, INVISIBLE)]})
    rail = linear(0, 0, 0, 30, (0, "#C98B4F"), (1, "#8E5A2B"))
    out.append({"name": "Symbolxylo3_331", "layers": [
        polygon([[30, 150], [770, 196], [770, 226], [30, 180]], "#30000000"),
        polygon([[30, 144], [770, 188], [770, 216], [30, 172]], rail),
        polygon([[30, 382], [770, 358], [770, 386], [30, 410]], "#30000000"),
        polygon([[30, 376], [770, 350], [770, 378], [30, 404]], rail),
        *keys_of("Xylo", 8),
        # two mallets resting at the front
        {"shape": {"path": "M 612 448 L 744 420", "stroke": {"width": 8, "color": "#B07A45"}}},
        ellipse(736, 404, 30, 30, radial(748, 414, 18, (0, "#FF8A80"), (1, "#D32F2F"))),
        {"shape": {"path": "M 600 462 L 736 448", "stroke": {"width": 8, "color": "#B07A45"}}},
        ellipse(728, 432, 30, 30, radial(740, 442, 18, (0, "#82B1FF"), (1, "#1565C0"))),
    ]})
    return out


# ---- the hand bells: 6 bells c5 d5 e5 g5 a5 c6 ------------------------------------------------------
BELL_NOTES = "c5 d5 e5 g5 a5 c6".split()
BELL_COLOURS = ["#F44336", "#FF9800", "#FFC107", "#4CAF50", "#2196F3", "#9C27B0"]
BELL_STEP = 124


def bell_body(scale, colour):
    """A hand bell hanging from its handle at (0, 0): handle, body, rim, clapper."""
    s = scale
    body = (f"M {-52 * s} {150 * s} Q {-38 * s} {138 * s} {-36 * s} {104 * s} L {-32 * s} {56 * s} "
            f"Q {-28 * s} {22 * s} 0 {20 * s} Q {28 * s} {22 * s} {32 * s} {56 * s} L {36 * s} {104 * s} "
            f"Q {38 * s} {138 * s} {52 * s} {150 * s} Z")
    return [
        {"shape": {"path": f"M {-10 * s} 0 L {10 * s} 0 L {8 * s} {26 * s} L {-8 * s} {26 * s} Z",
                   "fill": "#8D6E63"}},
        ellipse(-13 * s, 18 * s, 26 * s, 20 * s, "#6D4C41"),
        ellipse(-12 * s, 140 * s, 24 * s, 24 * s, "#5D4037"),
        {"shape": {"path": body, "fill": linear(-46 * s, 0, 46 * s, 0, (0, lighter(colour, 0.35)), (0.5, colour),
                                                (1, darker(colour, 0.25))),
                   "stroke": {"width": 3, "color": darker(colour, 0.35)}}},
        rrect(-52 * s, 142 * s, 104 * s, 16 * s, 8 * s, darker(colour, 0.15)),
        ellipse(-24 * s, 56 * s, 12 * s, 40 * s, "#50FFFFFF"),
    ]


def bell_symbols():
    out = ["the hand bells: six bells hanging from a beam; a pressed bell swings and rings"]
    for k, note in enumerate(BELL_NOTES, start=1):
        cx = 90 + (k - 1) * BELL_STEP
        top = 156
        c = BELL_COLOURS[k - 1]
        rings = [ellipse(cx - 62, top + 6, 124, 190, "#00FFFFFF", stroke=(4, "#C0FFD54F"))]
        out.append({"name": f"Art_Bell{k}", "layers": bell_body(1.08, c)})
        out.append({"name": f"Art_BellKey{k}", "kind": "button", "sound": f"bells_{note}",
                    "up": [place(f"Art_Bell{k}", x=cx, y=top)],
                    "down": rings + [place(f"Art_Bell{k}", x=cx, y=top, rotation=-14)],
                    "hit": [rect(cx - 60, top - 10, 120, 220, INVISIBLE)]})
    out.append({"name": "Symbol20_358", "layers": [
        rrect(26, 126, 748, 28, 12, "#30000000"),
        rrect(26, 120, 748, 28, 12, linear(0, 120, 0, 148, (0, "#C98B4F"), (1, "#8E5A2B")), stroke=(2, "#6D4321")),
        *[rect(88 + i * BELL_STEP, 146, 4, 8, "#6D4321") for i in range(6)],
        ellipse(150, 390, 500, 60, "#18000000"),
        *keys_of("Bell", 6),
    ]})
    return out


# ---- the pan flute: 4 pipes c5 e5 g5 c6 ---------------------------------------------------------------
PANFLUTE_NOTES = "c5 e5 g5 c6".split()
PIPE_X0, PIPE_STEP, PIPE_W = 214, 96, 84


def pipe_layers(x, top, h, dy, light):
    wood = linear(x, 0, x + PIPE_W, 0, (0, "#E9C27A" if not light else "#F8E2A8"), (0.5, "#D4A24C"),
                  (1, "#A8772C"))
    return [rrect(x, top + dy, PIPE_W, h, 16, wood, stroke=(3, "#7A5217")),
            ellipse(x + 10, top + dy + 4, PIPE_W - 20, 22, "#4E3208", stroke=(2, "#7A5217")),
            rect(x + 2, top + dy + h * 0.55, PIPE_W - 4, 6, "#8A6220"),
            rrect(x + 12, top + dy + 34, 12, h - 60, 6, "#40FFFFFF")]


def panflute_symbols():
    out = ["the pan flute: four bamboo pipes tied together, the longest sounding lowest"]
    for k, note in enumerate(PANFLUTE_NOTES, start=1):
        x = PIPE_X0 + (k - 1) * PIPE_STEP
        top = 118
        h = 320 - (k - 1) * 50
        wind = [{"shape": {"path": f"M {x + 20} {top - 4} Q {x + 30} {top - 26} {x + 44} {top - 10} "
                                   f"Q {x + 56} {top + 2} {x + 66} {top - 22}",
                           "stroke": {"width": 4, "color": "#90CAF9"}}}]
        out.append({"name": f"Art_PipeKey{k}", "kind": "button", "sound": f"panflute_{note}",
                    "up": pipe_layers(x, top, h, 0, False),
                    "down": wind + pipe_layers(x, top, h, 4, True),
                    "hit": [rect(x - 6, top - 30, PIPE_W + 12, h + 36, INVISIBLE)]})
    out.append({"name": "Symbol19_353", "layers": [
        rrect(PIPE_X0 + 8, 128, 4 * PIPE_STEP - 12, 320, 18, "#26000000"),
        # the cord that ties the pipes runs behind them, so that a tap on a pipe is always the pipe's
        rrect(PIPE_X0 - 14, 292, 4 * PIPE_STEP + 16, 34, 10, linear(0, 292, 0, 326, (0, "#E57373"), (1, "#C62828")),
              stroke=(3, "#8E1B1B")),
        *[ellipse(PIPE_X0 + 30 + i * 78, 300, 18, 18, "#FFD54F", stroke=(2, "#FFFFFF")) for i in range(5)],
        *keys_of("Pipe", 4),
        icon("bird", [60, 250, 110, 110]),
        icon("sparkles", [640, 150, 60, 60]),
    ]})
    out.append({"name": "Art_PicPanFlute", "layers": [
        *[rrect(30 + i * 36, 20, 32, 160 - i * 28, 10, "#D4A24C", stroke=(3, "#7A5217")) for i in range(4)],
        rrect(20, 100, 154, 20, 6, "#C62828"),
        icon("musical-note", [150, 10, 48, 48]),
    ]})
    return out


# ---- the marimba: 3 bars c5 e5 g5 -------------------------------------------------------------------
MARIMBA_NOTES = "c5 e5 g5".split()
MBAR_X0, MBAR_STEP, MBAR_W = 125, 200, 150


def marimba_symbols():
    out = ["the marimba: three broad rosewood bars over brass tubes"]
    for k, note in enumerate(MARIMBA_NOTES, start=1):
        x = MBAR_X0 + (k - 1) * MBAR_STEP
        h = 210 - (k - 1) * 22
        y = 250 - h / 2

        def bar(dy, hi):
            return [rrect(x, y + dy, MBAR_W, h, 18,
                          linear(0, y, 0, y + h, (0, "#B5653A" if not hi else "#D9895A"), (1, "#7A3518")),
                          stroke=(3, "#4E1F0B")),
                    rrect(x + 14, y + dy + 12, MBAR_W - 28, 14, 7, "#30FFFFFF"),
                    ellipse(x + MBAR_W / 2 - 8, y + dy + 30, 16, 16, "#D7CCC8", stroke=(2, "#6D4C41")),
                    ellipse(x + MBAR_W / 2 - 8, y + dy + h - 46, 16, 16, "#D7CCC8", stroke=(2, "#6D4C41"))]
        glow = [rrect(x - 8, y - 4, MBAR_W + 16, h + 16, 24, "#00FFFFFF", stroke=(5, "#FFE082"))]
        out.append({"name": f"Art_MarimbaKey{k}", "kind": "button", "sound": f"marimba_{note}",
                    "up": [rrect(x + 4, y + 8, MBAR_W, h, 18, "#40000000")] + bar(0, False),
                    "down": [rrect(x + 4, y + 8, MBAR_W, h, 18, "#30000000")] + bar(5, True) + glow,
                    "hit": [rect(x - 10, y - 6, MBAR_W + 20, h + 20, INVISIBLE)]})
    tubes = []
    for k in range(3):
        x = MBAR_X0 + k * MBAR_STEP + MBAR_W / 2
        h = 210 - k * 22
        bottom = 250 + h / 2 - 30
        brass = linear(x - 40, 0, x + 40, 0, (0, "#FFE082"), (0.5, "#FFB300"), (1, "#B07800"))
        tubes.append(rrect(x - 40, bottom, 80, 112 - k * 20, 30, brass, stroke=(3, "#8D6E00")))
        tubes.append(ellipse(x - 40, bottom + 94 - k * 20, 80, 20, "#8D6E00"))
    out.append({"name": "Symbol17_370", "layers": [
        *tubes,
        rect(70, 330, 660, 14, "#6D4C41"),
        rrect(60, 120, 680, 26, 10, linear(0, 120, 0, 146, (0, "#8D6E63"), (1, "#5D4037"))),
        *keys_of("Marimba", 3),
        {"shape": {"path": "M 90 440 L 200 408", "stroke": {"width": 7, "color": "#A1887F"}}},
        ellipse(190, 392, 30, 30, radial(204, 402, 18, (0, "#FFF59D"), (1, "#F9A825"))),
        {"shape": {"path": "M 710 440 L 600 408", "stroke": {"width": 7, "color": "#A1887F"}}},
        ellipse(580, 392, 30, 30, radial(594, 402, 18, (0, "#FFF59D"), (1, "#F9A825"))),
    ]})
    return out


# ---- the triangle: one key ---------------------------------------------------------------------------
TRI = [[400, 150], [530, 390], [270, 390]]


def triangle_layers(dy, shine):
    x0, y0 = 0, dy
    path = (f"M {TRI[0][0]} {TRI[0][1] + y0} L {TRI[1][0]} {TRI[1][1] + y0} L {TRI[2][0] + 26} {TRI[2][1] + y0} "
            f"M {TRI[2][0]} {TRI[2][1] + y0 - 20} L {TRI[0][0] - 8} {TRI[0][1] + y0 + 16}")
    out = [{"shape": {"path": path, "stroke": {"width": 22, "color": "#7E8A97"}}},
           {"shape": {"path": path, "stroke": {"width": 14, "color": "#CFD8DC" if not shine else "#FFFFFF"}}},
           {"shape": {"path": f"M {TRI[0][0]} {110 + y0} L {TRI[0][0]} {TRI[0][1] + y0}",
                      "stroke": {"width": 4, "color": "#C62828"}}},
           ellipse(TRI[0][0] - 12, 98 + y0, 24, 24, "#C62828")]
    if shine:
        out += [ellipse(246 + i * 10 - 40 * i, 130 - 30 * i, 308 + 60 * i, 300 + 60 * i, "#00FFFFFF",
                        stroke=(4 - i, "#90FFD54F")) for i in range(3)]
        out += [icon("sparkles", [560, 150, 60, 60]), icon("sparkles", [190, 210, 48, 48])]
    x0 = x0  # the triangle stands where it hangs
    return out


def triangle_symbols():
    out = ["the triangle: one big steel triangle hanging from a red cord; a press rings it"]
    out.append({"name": "Art_TriangleKey1", "kind": "button", "sound": "triangle_ting",
                "up": triangle_layers(0, False),
                "down": triangle_layers(4, True),
                "hit": [rect(240, 96, 320, 320, INVISIBLE)]})
    out.append({"name": "Symbol18_350", "layers": [
        ellipse(240, 96, 320, 330, radial(400, 260, 170, (0, "#FFFFFF"), (1, "#DDEBFF"))),
        ellipse(240, 96, 320, 330, "#00FFFFFF", stroke=(6, "#3D8BFF")),
        *keys_of("Triangle", 1),
        # the beater, held ready beside it
        {"shape": {"path": "M 610 210 L 520 300", "stroke": {"width": 9, "color": "#90A4AE"}}},
        ellipse(600, 190, 34, 34, "#546E7A"),
        icon("sparkles", [120, 150, 64, 64]),
        icon("glowing-star", [630, 330, 60, 60]),
    ]})
    out.append({"name": "Art_PicTriangle", "layers": [
        {"shape": {"path": "M 100 30 L 180 176 L 40 176 M 20 160 L 94 40", "stroke": {"width": 14, "color": "#7E8A97"}}},
        {"shape": {"path": "M 100 30 L 180 176 L 40 176 M 20 160 L 94 40", "stroke": {"width": 8, "color": "#E0E6EA"}}},
        {"shape": {"path": "M 150 40 L 196 4", "stroke": {"width": 8, "color": "#90A4AE"}}},
        icon("sparkles", [140, 90, 50, 50]),
    ]})
    return out


# ---- the band ------------------------------------------------------------------------------------------
# Twelve animal musicians, each the same tune on its own instrument: (animal, picture of the
# instrument (an icon, or a drawn symbol), sound, card colour).
BAND = [
    ("bear", "musical-keyboard", "band_piano", "#FFCDD2"),
    ("cat-face", "violin", "band_violin", "#FFE0B2"),
    ("fox", "trumpet", "band_trumpet", "#FFF9C4"),
    ("frog", "banjo", "band_banjo", "#DCEDC8"),
    ("koala", "accordion", "band_accordion", "#B2EBF2"),
    ("lion", "saxophone", "band_saxophone", "#BBDEFB"),
    ("monkey-face", "Art_PicXylophone", "band_xylophone", "#D1C4E9"),
    ("owl", "flute", "band_flute", "#F8BBD0"),
    ("panda", "guitar", "band_guitar", "#C8E6C9"),
    ("penguin", "bell", "band_glockenspiel", "#B3E5FC"),
    ("rabbit-face", "Art_PicMarimba", "band_marimba", "#FFECB3"),
    ("tiger-face", "long-drum", "band_steel_drums", "#E1BEE7"),
]
CELL_W, CELL_H = 108, 164
RESET_R = 36


def band_cells():
    """Top-left corners of the twelve musicians' cards: two rows of six."""
    return [(18 + (i % 6) * 114, 98 + (i // 6) * 178) for i in range(12)]


def instrument_picture(name, box):
    x, y, size = box
    if name.startswith("Art_"):
        return place(name, x=x, y=y, scaleX=size / 200, scaleY=size / 200)
    return icon(name, [x, y, size, size])


def band_symbols(band_players, band_reset):
    out = ["the band: twelve musicians that take the tune from one another, and the shh button"]
    out.append({"name": "Art_BandHit", "layers": [rect(0, 0, CELL_W, CELL_H, INVISIBLE)]})
    for k, ((animal, inst, sound, colour), cls) in enumerate(zip(BAND, band_players), start=1):
        loop = 24
        bob = [{"frame": 1, "y": 0, "rotation": 0}, {"frame": 6, "y": -8, "rotation": -5},
               {"frame": 12, "y": 0, "rotation": 0}, {"frame": 18, "y": -8, "rotation": 5},
               {"frame": 24, "y": 0, "rotation": 0}]
        sway = [{"frame": 1, "rotation": 0}, {"frame": 12, "rotation": 8}, {"frame": 24, "rotation": 0}]
        notes = []
        for j, start in enumerate((1, 13)):
            x0 = 20 if j == 0 else 74
            notes.append({"frames": [start, start + 11], **icon("musical-note" if j == 0 else "musical-notes",
                                                                 [-13, -13, 26, 26]),
                          "keys": [{"frame": start, "x": x0, "y": 70, "alpha": 1},
                                   {"frame": start + 11, "x": x0 + (8 if j == 0 else -8), "y": 10, "alpha": 0}]})
        out.append({"name": f"Art_BandPlaying{k}", "frames": loop, "layers": [
            {**place(f"Art_BandAnimal{k}"), "keys": bob},
            {**place(f"Art_BandInstrument{k}"), "keys": sway},
            *notes,
        ]})
        out.append({"name": f"Art_BandAnimal{k}", "layers": [icon(animal, [14, 14, 80, 80])]})
        out.append({"name": f"Art_BandInstrument{k}", "layers": [instrument_picture(inst, (30, 92, 62))]})
        out.append({"name": cls, "frames": 3, "sounds": {3: [sound]}, "layers": [
            {"frames": [1, 2], **rrect(0, 5, CELL_W, CELL_H, 20, "#30000000")},
            {"frames": [1, 2], **rrect(0, 0, CELL_W, CELL_H, 20, colour, stroke=(4, "#FFFFFF"))},
            {"frames": [3, 3], **ellipse(-5, -12, CELL_W + 10, CELL_H + 26, "#50FFF176")},
            {"frames": [3, 3], **rrect(0, 5, CELL_W, CELL_H, 20, "#30000000")},
            {"frames": [3, 3], **rrect(0, 0, CELL_W, CELL_H, 20,
                                        radial(CELL_W / 2, 40, 130, (0, "#FFFFFF"), (1, colour)),
                                        stroke=(5, "#FFB300"))},
            {"frames": [1, 2], **place(f"Art_BandAnimal{k}")},
            {"frames": [1, 2], **place(f"Art_BandInstrument{k}")},
            {"frames": [1, 2], **ellipse(CELL_W - 34, CELL_H - 34, 28, 28, "#FFFFFF", stroke=(2, "#FFB300"))},
            {"frames": [1, 2], **polygon([[CELL_W - 25, CELL_H - 27], [CELL_W - 25, CELL_H - 13],
                                          [CELL_W - 13, CELL_H - 20]], "#FFB300")},
            {"frames": [3, 3], **place(f"Art_BandPlaying{k}")},
            {"frames": [3, 3], **ellipse(CELL_W - 38, CELL_H - 38, 34, 34, "#FFFFFF", stroke=(2, "#FFB300"))},
            {"frames": [3, 3], **icon("speaker-high-volume", [CELL_W - 34, CELL_H - 34, 26, 26])},
            place("Art_BandHit", "a"),
        ]})
    # the shh button: at rest a finger on the lips; pressed, rings of quiet spread and fade
    r = RESET_R
    out.append({"name": "Art_ResetHit", "layers": [ellipse(-r - 8, -r - 8, 2 * r + 16, 2 * r + 16, INVISIBLE)]})
    rings = []
    for j, start in enumerate((2, 10)):
        rings.append({"frames": [start, start + 18], **ellipse(-r, -r, 2 * r, 2 * r, "#00FFFFFF",
                                                                stroke=(5, "#7E57C2")),
                      "keys": [{"frame": start, "scaleX": 1, "scaleY": 1, "alpha": 0.9},
                               {"frame": start + 18, "scaleX": 1.7, "scaleY": 1.7, "alpha": 0}]})
    out.append({"name": band_reset, "frames": 30, "layers": [
        *rings,
        ellipse(-r, -r + 6, 2 * r, 2 * r, "#40000000"),
        {**ellipse(-r, -r, 2 * r, 2 * r, radial(-12, -16, 70, (0, "#EDE7F6"), (1, "#9575CD")), stroke=(5, "#FFFFFF")),
         "keys": [{"frame": 1, "scaleX": 1, "scaleY": 1}, {"frame": 6, "scaleX": 0.9, "scaleY": 0.9},
                  {"frame": 14, "scaleX": 1.05, "scaleY": 1.05}, {"frame": 30, "scaleX": 1, "scaleY": 1}]},
        {"frames": [1, 1], **icon("shushing-face", [-34, -34, 68, 68])},
        {"frames": [2, 30], **icon("shushing-face", [-34, -34, 68, 68]),
         "keys": [{"frame": 2, "rotation": 0}, {"frame": 8, "rotation": -10}, {"frame": 16, "rotation": 10},
                  {"frame": 24, "rotation": 0}]},
        {"frames": [6, 28], **icon("zzz", [20, -70, 40, 40]),
         "keys": [{"frame": 6, "y": 0, "alpha": 1}, {"frame": 28, "y": -24, "alpha": 0}]},
        place("Art_ResetHit", "a"),
    ]})
    return out


def band_layers(band_players, band_reset):
    layers = [rrect(10, 92, 690, 364, 26, "#20FFFFFF", stroke=(3, "#FFFFFF")),
              rrect(708, 92, 84, 364, 26, "#20FFFFFF", stroke=(3, "#FFFFFF"))]
    for k, ((x, y), cls) in enumerate(zip(band_cells(), band_players), start=1):
        layers.append(place(cls, f"s{k}", x=x, y=y))
    layers.append(place(band_reset, "reset", x=750, y=274))
    return layers


# ---- the module's interface -----------------------------------------------------------------------------

KEYBOARDS = {3: ("Symbol2pi_280", "piano"), 4: ("Symbolxylo3_331", "xylophone"), 5: ("Symbol20_358", "bells"),
             6: ("Symbol19_353", "panflute"), 7: ("Symbol17_370", "marimba"), 8: ("Symbol18_350", "triangle")}


def _generate():
    import generate  # the content generator's tables (its own main() does not run on import)
    return generate


def symbols():
    g = _generate()
    return (piano_symbols() + xylophone_symbols() + bell_symbols() + panflute_symbols() + marimba_symbols()
            + triangle_symbols() + band_symbols(g.BAND_PLAYERS, g.BAND_RESET))


def root_layers(scene):
    if scene != 4:
        return []
    g = _generate()
    out = []
    for p, (cls, name) in KEYBOARDS.items():
        out.append(on(4, p, p, place(cls, name)))
        out.append(on(4, p, p, place("Art_NoteBurst", "n")))
    out += [on(4, 12, 12, layer) for layer in band_layers(g.BAND_PLAYERS, g.BAND_RESET)]
    return out
